// Placeholder bodies so the layer links while its parts are built; each is replaced by the real one.
#include "win32/windows.h"
#include "win32/resources.h"
#include "win32/testing.h"

#include <cstdarg>
#include <cstdio>

ATOM WINAPI RegisterClassExA(const WNDCLASSEXA*) { return 0; }
BOOL WINAPI UnregisterClassA(LPCSTR, HINSTANCE) { return 0; }
HWND WINAPI CreateWindowExA(DWORD, LPCSTR, LPCSTR, DWORD, int, int, int, int, HWND, HMENU, HINSTANCE, LPVOID) { return 0; }
BOOL WINAPI DestroyWindow(HWND) { return 0; }
BOOL WINAPI IsWindow(HWND) { return 0; }
BOOL WINAPI ShowWindow(HWND, int) { return 0; }
BOOL WINAPI IsWindowVisible(HWND) { return 0; }
BOOL WINAPI UpdateWindow(HWND) { return 0; }
BOOL WINAPI EnableWindow(HWND, BOOL) { return 0; }
BOOL WINAPI IsWindowEnabled(HWND) { return 0; }
BOOL WINAPI MoveWindow(HWND, int, int, int, int, BOOL) { return 0; }
BOOL WINAPI GetWindowRect(HWND, LPRECT) { return 0; }
BOOL WINAPI GetClientRect(HWND, LPRECT) { return 0; }
BOOL WINAPI ClientToScreen(HWND, LPPOINT) { return 0; }
BOOL WINAPI ScreenToClient(HWND, LPPOINT) { return 0; }
HWND WINAPI GetParent(HWND) { return 0; }
HWND WINAPI GetDlgItem(HWND, int) { return 0; }
int WINAPI GetDlgCtrlID(HWND) { return 0; }
HWND WINAPI SetFocus(HWND) { return 0; }
HWND WINAPI GetFocus(void) { return 0; }
HWND WINAPI GetActiveWindow(void) { return 0; }
BOOL WINAPI SetWindowTextA(HWND, LPCSTR) { return 0; }
int WINAPI GetWindowTextA(HWND, LPSTR, int) { return 0; }
int WINAPI GetWindowTextLengthA(HWND) { return 0; }
DWORD WINAPI GetClassLongA(HWND, int) { return 0; }
DWORD WINAPI SetClassLongA(HWND, int, LONG) { return 0; }
ULONG_PTR WINAPI GetClassLongPtrA(HWND, int) { return 0; }
ULONG_PTR WINAPI SetClassLongPtrA(HWND, int, LONG_PTR) { return 0; }
LONG WINAPI GetWindowLongA(HWND, int) { return 0; }
LONG WINAPI SetWindowLongA(HWND, int, LONG) { return 0; }
LONG_PTR WINAPI GetWindowLongPtrA(HWND, int) { return 0; }
LONG_PTR WINAPI SetWindowLongPtrA(HWND, int, LONG_PTR) { return 0; }
LRESULT WINAPI SendMessageA(HWND, UINT, WPARAM, LPARAM) { return 0; }
BOOL WINAPI PostMessageA(HWND, UINT, WPARAM, LPARAM) { return 0; }
BOOL WINAPI GetMessageA(LPMSG, HWND, UINT, UINT) { return 0; }
BOOL WINAPI PeekMessageA(LPMSG, HWND, UINT, UINT, UINT) { return 0; }
BOOL WINAPI TranslateMessage(const MSG*) { return 0; }
LRESULT WINAPI DispatchMessageA(const MSG*) { return 0; }
void WINAPI PostQuitMessage(int) {}
LRESULT WINAPI DefWindowProcA(HWND, UINT, WPARAM, LPARAM) { return 0; }
LRESULT WINAPI CallWindowProcA(WNDPROC, HWND, UINT, WPARAM, LPARAM) { return 0; }
BOOL WINAPI WaitMessage(void) { return 0; }
BOOL WINAPI InvalidateRect(HWND, const RECT*, BOOL) { return 0; }
BOOL WINAPI ValidateRect(HWND, const RECT*) { return 0; }
BOOL WINAPI GetUpdateRect(HWND, LPRECT, BOOL) { return 0; }
HDC WINAPI BeginPaint(HWND, LPPAINTSTRUCT) { return 0; }
BOOL WINAPI EndPaint(HWND, const PAINTSTRUCT*) { return 0; }
HDC WINAPI GetDC(HWND) { return 0; }
int WINAPI ReleaseDC(HWND, HDC) { return 0; }
int WINAPI FillRect(HDC, const RECT*, HBRUSH) { return 0; }
int WINAPI FrameRect(HDC, const RECT*, HBRUSH) { return 0; }
BOOL WINAPI SetRect(LPRECT, int, int, int, int) { return 0; }
BOOL WINAPI SetRectEmpty(LPRECT) { return 0; }
BOOL WINAPI IsRectEmpty(const RECT*) { return 0; }
BOOL WINAPI PtInRect(const RECT*, POINT) { return 0; }
BOOL WINAPI IntersectRect(LPRECT, const RECT*, const RECT*) { return 0; }
BOOL WINAPI UnionRect(LPRECT, const RECT*, const RECT*) { return 0; }
BOOL WINAPI OffsetRect(LPRECT, int, int) { return 0; }
BOOL WINAPI InflateRect(LPRECT, int, int) { return 0; }
HBRUSH WINAPI GetSysColorBrush(int) { return 0; }
DWORD WINAPI GetSysColor(int) { return 0; }
UINT_PTR WINAPI SetTimer(HWND, UINT_PTR, UINT, TIMERPROC) { return 0; }
BOOL WINAPI KillTimer(HWND, UINT_PTR) { return 0; }
HICON WINAPI LoadIconA(HINSTANCE, LPCSTR) { return 0; }
HCURSOR WINAPI LoadCursorA(HINSTANCE, LPCSTR) { return 0; }
HMENU WINAPI LoadMenuA(HINSTANCE, LPCSTR) { return 0; }
HBITMAP WINAPI LoadBitmapA(HINSTANCE, LPCSTR) { return 0; }
int WINAPI LoadStringA(HINSTANCE, UINT, LPSTR, int) { return 0; }
BOOL WINAPI DestroyMenu(HMENU) { return 0; }
HMENU WINAPI GetMenu(HWND) { return 0; }
BOOL WINAPI DestroyIcon(HICON) { return 0; }
HMODULE WINAPI GetModuleHandleA(LPCSTR) { return 0; }
int WINAPI MessageBoxA(HWND, LPCSTR, LPCSTR, UINT) { return 0; }
BOOL WINAPI MessageBeep(UINT) { return 0; }
BOOL WINAPI WinHelpA(HWND, LPCSTR, UINT, ULONG_PTR) { return 0; }
int WINAPI wsprintfA(LPSTR buffer, LPCSTR format, ...) {
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(buffer, 1025, format, args);
    va_end(args);
    return n > 1024 ? 1024 : n;
}
INT_PTR WINAPI DialogBoxParamA(HINSTANCE, LPCSTR, HWND, DLGPROC, LPARAM) { return 0; }
BOOL WINAPI EndDialog(HWND, INT_PTR) { return 0; }
LRESULT WINAPI SendDlgItemMessageA(HWND, int, UINT, WPARAM, LPARAM) { return 0; }
BOOL WINAPI SetDlgItemInt(HWND, int, UINT, BOOL) { return 0; }
UINT WINAPI GetDlgItemInt(HWND, int, BOOL*, BOOL) { return 0; }
BOOL WINAPI SetDlgItemTextA(HWND, int, LPCSTR) { return 0; }
UINT WINAPI GetDlgItemTextA(HWND, int, LPSTR, int) { return 0; }
BOOL WINAPI CheckDlgButton(HWND, int, UINT) { return 0; }
UINT WINAPI IsDlgButtonChecked(HWND, int) { return 0; }
BOOL WINAPI CheckRadioButton(HWND, int, int, int) { return 0; }
LRESULT WINAPI DefDlgProcA(HWND, UINT, WPARAM, LPARAM) { return 0; }
BOOL WINAPI IsDialogMessageA(HWND, LPMSG) { return 0; }
BOOL WINAPI MapDialogRect(HWND, LPRECT) { return 0; }
LONG WINAPI GetDialogBaseUnits(void) { return 0; }
int WINAPI GetDeviceCaps(HDC, int) { return 0; }
HDC WINAPI CreateCompatibleDC(HDC) { return 0; }
BOOL WINAPI DeleteDC(HDC) { return 0; }
HBITMAP WINAPI CreateCompatibleBitmap(HDC, int, int) { return 0; }
HBITMAP WINAPI CreateBitmap(int, int, UINT, UINT, const void*) { return 0; }
HBRUSH WINAPI CreateSolidBrush(COLORREF) { return 0; }
HPEN WINAPI CreatePen(int, int, COLORREF) { return 0; }
HGDIOBJ WINAPI GetStockObject(int) { return 0; }
HGDIOBJ WINAPI SelectObject(HDC, HGDIOBJ) { return 0; }
BOOL WINAPI DeleteObject(HGDIOBJ) { return 0; }
BOOL WINAPI MoveToEx(HDC, int, int, LPPOINT) { return 0; }
BOOL WINAPI LineTo(HDC, int, int) { return 0; }
BOOL WINAPI Ellipse(HDC, int, int, int, int) { return 0; }
BOOL WINAPI Rectangle(HDC, int, int, int, int) { return 0; }
BOOL WINAPI BitBlt(HDC, int, int, int, int, HDC, int, int, DWORD) { return 0; }
BOOL WINAPI PatBlt(HDC, int, int, int, int, DWORD) { return 0; }
COLORREF WINAPI SetPixel(HDC, int, int, COLORREF) { return 0; }
COLORREF WINAPI GetPixel(HDC, int, int) { return 0; }
COLORREF WINAPI SetTextColor(HDC, COLORREF) { return 0; }
COLORREF WINAPI GetTextColor(HDC) { return 0; }
COLORREF WINAPI SetBkColor(HDC, COLORREF) { return 0; }
COLORREF WINAPI GetBkColor(HDC) { return 0; }
int WINAPI SetBkMode(HDC, int) { return 0; }
void WINAPI Sleep(DWORD) {}
DWORD WINAPI GetCurrentDirectoryA(DWORD, LPSTR) { return 0; }
DWORD WINAPI GetTickCount(void) { return 0; }
BOOL WINAPI sndPlaySoundA(LPCSTR, UINT) { return 0; }
void WINAPI InitCommonControls(void) {}
BOOL WINAPI InitCommonControlsEx(const INITCOMMONCONTROLSEX*) { return 0; }
HWND WINAPI CreateStatusWindowA(LONG, LPCSTR, HWND, UINT) { return 0; }
void WINAPI MenuHelp(UINT, WPARAM, LPARAM, HMENU, HINSTANCE, HWND, UINT*) {}

namespace win32 {
void registerMenu(int, std::vector<MenuItemTemplate>) {}
void registerString(UINT, std::string) {}
void registerIcon(int, std::string, int, int) {}
void registerBitmap(int, std::string, int, int, BitmapKind) {}
void registerBitmapPixels(int, int, int, int, std::vector<std::uint32_t>) {}
void registerDialog(int, DialogTemplate) {}
} // namespace win32

namespace win32::testing {
void reset() {}
int pumpMessages() { return 0; }
void advance(int) {}
int quitCode() { return 0; }
void mouseDown(HWND, int, int, UINT) {}
void mouseMove(HWND, int, int, UINT) {}
void mouseUp(HWND, int, int, UINT) {}
void click(HWND, int, int) {}
void keyPress(HWND, UINT) {}
void closeBox(HWND) {}
void menuCommand(HWND, UINT) {}
void menuHighlight(HWND, UINT) {}
void menuClosed(HWND) {}
void resizeClient(HWND, int, int) {}
COLORREF windowPixel(HWND, int, int) { return 0; }
std::vector<COLORREF> windowPixels(HWND) { return {}; }
COLORREF bitmapPixel(HBITMAP, int, int) { return 0; }
SIZE bitmapSize(HBITMAP) { return {}; }
int bitmapBitsPerPixel(HBITMAP) { return 0; }
bool saveWindowPng(HWND, const std::string&) { return 0; }
void setColorDepth(int) {}
const std::vector<HelpRequest>& helpRequests() { static std::vector<HelpRequest> v; return v; }
void clearHelpRequests() {}
int liveGdiObjects() { return 0; }
int liveWindows() { return 0; }
std::vector<int> statusParts(HWND) { return {}; }
std::vector<std::string> statusTexts(HWND) { return {}; }
bool statusIsSimple(HWND) { return 0; }
std::string statusSimpleText(HWND) { return {}; }
void setDialogHook(std::function<void(HWND dialog)>) {}
HWND focusedWindow() { return 0; }
std::string windowText(HWND) { return {}; }
RECT windowRectInParent(HWND) { return {}; }
DWORD windowStyle(HWND) { return 0; }
std::string windowClass(HWND) { return {}; }
} // namespace win32::testing
