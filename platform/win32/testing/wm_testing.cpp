// Test hooks of the window manager: pumping, input, pixels and window facts.
#include "wm.h"

#include "host/host.h"
#include "host/testing.h"
#include "win32/testing.h"

#include <algorithm>

using namespace win32::core;

namespace win32::testing {

// Hands simulated input to the window manager's host entry points, then pumps messages before
// returning, so a test can check the outcome at once. The readers further down pump nothing and
// show the state as it stands. Window handles are looked up anew on each call, and readers give an
// empty, zero or CLR_INVALID result when no window is found.
int pumpMessages() {
    return pumpPending();
}

void advance(int ms) {
    host::testing::advance(ms);
    pumpMessages();
}

// lastQuit starts at -1, which keeps "no quit yet" apart from an exit code of 0.
int quitCode() {
    return st().lastQuit;
}

namespace {
void mouse(HWND hwnd, UINT msg, int x, int y, UINT keys) {
    Window* w = window(hwnd);
    if (!w)
        return;
    const std::uint32_t top = topLevelOf(w->id);
    POINT o = clientOriginOnScreen(w);
    // Input enters at the top-level window, so the point is shifted by the distance between the
    // client origins: with the child's at (110, 70) and the top-level's at (100, 50), (5, 5)
    // becomes (15, 25).
    POINT t = clientOriginOnScreen(window(top));
    hostMouse(top, msg, clampCoordinate(x) + o.x - t.x, clampCoordinate(y) + o.y - t.y, keys);
    pumpMessages();
}
} // namespace

void mouseDown(HWND w, int x, int y, UINT keys) {
    mouse(w, WM_LBUTTONDOWN, x, y, keys | MK_LBUTTON);
}
void mouseMove(HWND w, int x, int y, UINT keys) {
    mouse(w, WM_MOUSEMOVE, x, y, keys);
}
void mouseUp(HWND w, int x, int y, UINT keys) {
    mouse(w, WM_LBUTTONUP, x, y, keys & ~MK_LBUTTON);
}
// The press is pumped before the release is sent; if its handler destroys the window, the release
// finds none and does nothing.
void click(HWND w, int x, int y) {
    mouseDown(w, x, y);
    mouseUp(w, x, y);
}

void keyPress(HWND hwnd, UINT vk, bool alt) {
    Window* w = window(hwnd);
    if (!w)
        return;
    const std::uint32_t top = topLevelOf(w->id);
    hostKey(top, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, vk);
    // Unlike in click, press and release are both handed over before the single pump.
    hostKey(top, alt ? WM_SYSKEYUP : WM_KEYUP, vk);
    pumpMessages();
}

void closeBox(HWND hwnd) {
    hostClose(handleId(hwnd));
    pumpMessages();
}

void menuCommand(HWND hwnd, UINT id) {
    hostMenuCommand(handleId(hwnd), id);
    pumpMessages();
}

void menuHighlight(HWND hwnd, UINT id) {
    Window* w = window(hwnd);
    if (!w)
        return;
    hostMenuSelect(w->id, id, MF_HILITE | MF_MOUSESELECT, w->menu);
    pumpMessages();
}

void menuClosed(HWND hwnd) {
    // Flags of 0xFFFF with a null menu are how WM_MENUSELECT reports a closed menu.
    hostMenuSelect(handleId(hwnd), 0, 0xFFFF, nullptr);
    pumpMessages();
}

void resizeClient(HWND hwnd, int width, int height) {
    hostResized(handleId(hwnd), width, height);
    pumpMessages();
}

COLORREF windowPixel(HWND hwnd, int x, int y) {
    Window* w = window(hwnd);
    if (!w || x < 0 || y < 0 || x >= w->surface.width || y >= w->surface.height)
        return CLR_INVALID;
    return toColorRef(w->surface.row(y)[x]);
}

// Only top-level windows have a composed picture, so a child gives an empty list; windowPixels
// reads any window's own surface.
std::vector<COLORREF> composedPixels(HWND hwnd) {
    Window* w = window(hwnd);
    if (!w || w->parent != 0)
        return {};
    const Surface& s = composed(w->id);
    std::vector<COLORREF> out(s.pixels.size());
    std::transform(s.pixels.begin(), s.pixels.end(), out.begin(), toColorRef);
    return out;
}

std::vector<COLORREF> windowPixels(HWND hwnd) {
    Window* w = window(hwnd);
    if (!w)
        return {};
    std::vector<COLORREF> out(w->surface.pixels.size());
    std::transform(w->surface.pixels.begin(), w->surface.pixels.end(), out.begin(), toColorRef);
    return out;
}

int liveWindows() {
    return static_cast<int>(st().windows.size());
}

HWND focusedWindow() {
    return GetFocus();
}

std::string windowText(HWND hwnd) {
    Window* w = window(hwnd);
    return w ? w->text : std::string();
}

RECT windowRectInParent(HWND hwnd) {
    Window* w = window(hwnd);
    return w ? w->rect : RECT{};
}

DWORD windowStyle(HWND hwnd) {
    Window* w = window(hwnd);
    return w ? w->style : 0;
}

std::string windowClass(HWND hwnd) {
    Window* w = window(hwnd);
    return w ? w->className : std::string();
}

} // namespace win32::testing
