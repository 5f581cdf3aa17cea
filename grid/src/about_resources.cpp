// The about box's template, in dialog units, and its picture: one drawing, whose alpha gives the
// mask.
#include "vumo/about.h"
#include "vumo/main_window.h"
#include "win32/resources.h"

// Fills a dialog template for the about box and registers it, then registers two bitmaps made from
// the same drawing. Both bitmaps must keep the same size, since the paint code blits them at one
// offset, the mask with AND and then the picture with OR. The frame's id is how that code finds
// where to paint, while the plain labels share -1. The caption's close button sends IDCANCEL,
// which AboutDlgProc accepts, so OK is the single button.
void registerAboutResources() {
    win32::DialogTemplate t;
    // 0x90C800C4
    t.style =
        WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_3DLOOK;
    t.x = 133;
    t.y = 46;
    t.cx = 169;
    t.cy = 109;
    t.title = "About Vumo";
    t.fontName = "MS Sans Serif";
    t.pointSize = 8;
    const DWORD child = WS_CHILD | WS_VISIBLE;
    t.items = {
        {"Button", "OK", IDOK, 104, 90, 50, 14, child | BS_DEFPUSHBUTTON | WS_TABSTOP},
        {"Static", "Vumo", -1, 126, 38, 28, 8, child | SS_RIGHT | WS_GROUP},
        {"Static", "by Mara Lindqvist", -1, 74, 62, 80, 10, child | SS_RIGHT | WS_GROUP},
        {"Static", "(c) 1996 Quendar Software", -1, 74, 74, 80, 12, child | SS_RIGHT | WS_GROUP},
        {"Static", "Version 1.2", -1, 93, 48, 61, 10, child | SS_RIGHT | WS_GROUP},
        {"Static", "#4000", IDI_APP, 134, 12, 18, 20, child | SS_ICON | WS_BORDER},
        {"Static", "", IDC_ABOUT_FRAME, 14, 12, 52, 82, child | SS_BLACKFRAME},
    };
    win32::registerDialog(IDD_ABOUT, t);

    win32::registerBitmap(IDB_ABOUT_MASK, ":/vumo/about.svg", ABOUT_PICTURE_WIDTH,
                          ABOUT_PICTURE_HEIGHT, win32::BitmapKind::MaskFromAlpha);
    win32::registerBitmap(IDB_ABOUT_PICTURE, ":/vumo/about.svg", ABOUT_PICTURE_WIDTH,
                          ABOUT_PICTURE_HEIGHT, win32::BitmapKind::Picture);
}
