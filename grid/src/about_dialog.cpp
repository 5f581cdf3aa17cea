// The about box: its procedure paints the picture through its mask into the black frame at every
// paint of the dialog, then lets the dialog manager paint the rest.
#include "vumo/about.h"
#include "vumo/main_window.h"

static void paintAboutPicture(HWND dialog) {
    HWND frame = GetDlgItem(dialog, IDC_ABOUT_FRAME);
    RECT r;
    GetClientRect(frame, &r);
    int w = r.right - r.left;
    int h = r.bottom - r.top;
    HDC dc = GetDC(frame);
    HDC mem = CreateCompatibleDC(dc);
    HBITMAP picture = LoadBitmapA(g_hInstance, MAKEINTRESOURCEA(IDB_ABOUT_PICTURE));
    HBITMAP mask = LoadBitmapA(g_hInstance, MAKEINTRESOURCEA(IDB_ABOUT_MASK));
    // The odd spare pixel, if any, falls to the right and below.
    int x = (w - ABOUT_PICTURE_WIDTH) / 2;
    int y = (h - ABOUT_PICTURE_HEIGHT) / 2;
    // The mask clears where the picture shows; the picture, black elsewhere, is then ORed in.
    HGDIOBJ old = SelectObject(mem, mask);
    BitBlt(dc, x, y, ABOUT_PICTURE_WIDTH, ABOUT_PICTURE_HEIGHT, mem, 0, 0, SRCAND);
    SelectObject(mem, picture);
    BitBlt(dc, x, y, ABOUT_PICTURE_WIDTH, ABOUT_PICTURE_HEIGHT, mem, 0, 0, SRCPAINT);
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(picture);
    DeleteObject(mask);
    ReleaseDC(frame, dc);
}

INT_PTR CALLBACK AboutDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        return TRUE; // focus to the first tab stop, OK
    case WM_PAINT:
        paintAboutPicture(dialog);
        return FALSE; // the dialog manager paints the rest
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, 0);
            return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}

void aboutCommand(HWND mainWnd) {
    DialogBoxParamA(g_hInstance, MAKEINTRESOURCEA(IDD_ABOUT), mainWnd, AboutDlgProc, 0);
}
