// Hooks for tests only; the games never call them. The clock, message-box answers, beeps and sounds
// are host's (host/testing.h); these reach the windows, surfaces and bitmaps of the layer.
#pragma once

#include "win32/windows.h"

#include <functional>
#include <string>
#include <vector>

namespace win32::testing {

// Switches host to the virtual clock (host::testing::useVirtualClock) and destroys every window,
// timer, object and registered class left by an earlier test. Resources stay registered.
void reset();

// Dispatches every posted message, pending paint and due timer until nothing is left (WM_QUIT stays
// queued). Returns how many messages were dispatched.
int pumpMessages();
// Moves the virtual clock on by ms, then pumps.
void advance(int ms);
// The exit code of the last PostQuitMessage, or -1 when none was posted since reset().
int quitCode();

// Input, posted as the platform would post it and then pumped. x, y are client coordinates of
// window (a child under that point gets the message, as a click would). Keys: MK_* flags held.
void mouseDown(HWND window, int x, int y, UINT keys = 0);
void mouseMove(HWND window, int x, int y, UINT keys = 0);
void mouseUp(HWND window, int x, int y, UINT keys = 0);
void click(HWND window, int x, int y);
void keyPress(HWND window, UINT virtualKey, bool alt = false);
void closeBox(HWND topLevel);
void menuCommand(HWND topLevel, UINT commandId);
void menuHighlight(HWND topLevel, UINT commandId); // WM_MENUSELECT as the pointer rests on it
void menuClosed(HWND topLevel);
void resizeClient(HWND topLevel, int width, int height);

// Pixels, as COLORREF values (0x00BBGGRR), of a window's retained surface and of a bitmap.
COLORREF windowPixel(HWND window, int x, int y);
std::vector<COLORREF> windowPixels(HWND window); // row by row, client size
// What the host shows for a top-level window: its surface with its children composed over it.
std::vector<COLORREF> composedPixels(HWND topLevel);
COLORREF bitmapPixel(HBITMAP bitmap, int x, int y);
SIZE bitmapSize(HBITMAP bitmap);
int bitmapBitsPerPixel(HBITMAP bitmap);
// Writes the window's surface as a PNG file, for looking at a test's picture.
bool saveWindowPng(HWND window, const std::string& path);

// What GetDeviceCaps(BITSPIXEL) reports (host::testing::setScreenBitsPerPixel); 0 restores.
void setColorDepth(int bits);

struct HelpRequest {
    std::string file;
    UINT command = 0;
    ULONG_PTR data = 0;
    bool fileReadable = false;
    std::string text; // what the viewer shows: the file's text or its own message
};
const std::vector<HelpRequest>& helpRequests();
void clearHelpRequests();

// Live objects, for leak checks: GDI objects (pens, brushes, bitmaps, DCs made by the program) and
// windows.
int liveGdiObjects();
int liveWindows();

// Status bar contents: part right edges and texts (the simple text while simple mode is on).
std::vector<int> statusParts(HWND status);
std::vector<std::string> statusTexts(HWND status);
bool statusIsSimple(HWND status);
std::string statusSimpleText(HWND status);

// Dialogs: hook called once a modal dialog is open and initialised (after WM_INITDIALOG) and again
// on every round of its loop, until it ends; it may click controls, press keys or call EndDialog.
// With no hook a dialog ends at once with IDCANCEL, as though Esc was pressed.
void setDialogHook(std::function<void(HWND dialog)> hook);
HWND focusedWindow();
std::string windowText(HWND window);
RECT windowRectInParent(HWND window); // position within its parent's client area
DWORD windowStyle(HWND window);
std::string windowClass(HWND window);

} // namespace win32::testing
