// The layer's own tables: windows, classes, the message queue, timers and GDI objects. Plain C++;
// the Qt side reaches them only through the Presenter below.
#pragma once

#include "raster.h"
#include "win32/windows.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace win32::core {

// ---- handles
// A handle's value is kind << 24 | serial. Serials are never reused, so a stale handle stays stale.
// Pens, brushes, bitmaps and DCs share one space: SelectObject and DeleteObject take any of them.
enum Kind : std::uint32_t {
    KindWindow = 1,
    KindGdi = 2,
    KindMenu = 3,
    KindIcon = 4,
    KindInstance = 5,
};
inline std::uint32_t handleId(const void* h) {
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(h));
}
template <class H> H makeHandle(std::uint32_t id) {
    return reinterpret_cast<H>(static_cast<std::uintptr_t>(id));
}
inline Kind kindOf(std::uint32_t id) {
    return static_cast<Kind>(id >> 24);
}
std::uint32_t newId(Kind kind);

// ---- extents
// A window's size and position keep to what a 16-bit coordinate of its messages can carry.
constexpr int kMaxWindowSide = 32767;
inline int clampExtent(int v) {
    return v < 0 ? 0 : v > kMaxWindowSide ? kMaxWindowSide : v;
}
inline int clampCoordinate(int v) {
    return v < -kMaxWindowSide ? -kMaxWindowSide : v > kMaxWindowSide ? kMaxWindowSide : v;
}
// ---- classes and windows
struct WindowClass {
    std::string name;
    UINT style = 0;
    WNDPROC proc = nullptr;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HICON smallIcon = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    std::string menuName; // when the menu is named by text
    int menuId = 0;       // when it is named by number
    bool system = false;  // built into the layer; survives testing::reset()
};

// Per-control state of the layer's own controls.
struct ControlData {
    virtual ~ControlData() = default;
};

struct Window {
    std::uint32_t id = 0;
    std::string className;
    WNDPROC proc = nullptr;
    DLGPROC dlgProc = nullptr; // dialogs: the program's dialog procedure
    std::string text;
    DWORD style = 0;
    DWORD exStyle = 0;
    std::uint32_t parent = 0;            // 0 for a top-level window
    std::uint32_t owner = 0;             // top-level windows: the owner (dialogs)
    std::vector<std::uint32_t> children; // z-order, topmost first (creation order)
    int controlId = 0;
    HINSTANCE instance = nullptr;
    HMENU menu = nullptr;
    RECT rect{}; // window rectangle: in the parent's client coordinates, or screen for top-level
    int clientWidth = 0;
    int clientHeight = 0;
    int clientLeft = 0; // client origin within the window rectangle
    int clientTop = 0;
    Surface surface;
    Region update;
    bool updateErase = false;
    bool visible = false;
    bool enabled = true;
    bool sizeSent = false;
    bool destroying = false;
    bool minimized = false;
    bool maximized = false;
    std::map<int, LONG_PTR> longs; // GWL_USERDATA, DWLP_MSGRESULT, ...
    std::unique_ptr<ControlData> control;
    int hostWindow = 0; // top-level: the host's window id
    HICON icon = nullptr;
    bool mouseTransparent = false; // group boxes and statics let clicks through to what lies below
    bool composeFirst = false;     // group boxes are drawn beneath their siblings, and where
                                   // their surface holds kSeeThrough what lies below shows
};
constexpr std::uint32_t kSeeThrough = 0x00FE01FE;

Window* window(HWND hwnd);
Window* window(std::uint32_t id);
HWND handleOf(const Window* w);
const WindowClass* classOf(const Window* w);
std::uint32_t topLevelOf(std::uint32_t id);
bool isVisibleOnScreen(const Window* w); // it and every ancestor visible
// The screen position of a window's client origin.
POINT clientOriginOnScreen(const Window* w);
std::vector<std::uint32_t> allWindows(); // creation order
// The deepest visible, enabled child under a client point of w (w itself when none).
std::uint32_t childAt(std::uint32_t id, int x, int y, int* localX, int* localY);

void registerSystemClass(const char* name, WNDPROC proc, UINT style, HBRUSH background);

// Whole-area invalidation used by the layer's own controls after a state change.
void invalidate(HWND hwnd, bool erase);
// The window's surface changed within r (client coordinates). The change is composed and shown
// when the host next paints, or at once by flushSurfaces().
void surfaceChanged(std::uint32_t id, const RECT& r);
// What a DC of window w may draw on: clip (its whole client area when null) less the parts that
// its children cover when it has WS_CLIPCHILDREN, and that siblings above it cover when it has
// WS_CLIPSIBLINGS. Those pixels are never shown while they stay covered, and the window is
// invalidated where they come into view. Returns false when nothing is taken away (out untouched).
bool clippedDrawArea(const Window* w, const Region* clip, Region* out);
// Composes and shows every change still waiting: before the thread blocks outside the event loop.
void flushSurfaces();
// Fills a rectangle of a window's surface with a brush (erase, controls).
void fillWithBrush(Window* w, const RECT& r, HBRUSH brush);

// ---- the queue
// Takes the next message (posted, then quit, then paint, then timer). Returns false when none.
bool nextMessage(MSG* msg, HWND filter, UINT minMsg, UINT maxMsg, bool remove);
// Dispatches everything pending except WM_QUIT; returns the number dispatched.
int pumpAll();
bool hasPendingWork();
void postInput(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
int& quitCodeRef();
// Lets the host deliver what it holds (input, due timers), then dispatches everything pending.
// Returns the number of messages dispatched.
int pumpPending();
// A filter every pump applies before dispatching: returns true when it handled the message (the
// dialog manager's keyboard handling).
void setPreTranslate(std::function<bool(MSG&)> filter);

// ---- GDI objects
enum class GdiType { Pen, Brush, Bitmap, Dc, Font };
struct GdiObject {
    GdiType type;
    bool stock = false;
    // pen, brush
    int penStyle = PS_SOLID;
    int penWidth = 1;
    COLORREF color = 0;
    bool hollow = false;
    // bitmap
    Surface bits;
    std::uint32_t selectedInto = 0;
    // dc
    bool memory = false;
    std::uint32_t windowId = 0; // window DC
    std::uint32_t pen = 0, brush = 0, bitmap = 0, font = 0;
    COLORREF textColor = 0;
    COLORREF bkColor = 0xFFFFFF;
    int bkMode = OPAQUE;
    POINT position{0, 0};
    bool paintDc = false;
    Region clip; // paint DCs: the update region
    bool clipped = false;
};
GdiObject* gdi(const void* handle, GdiType type);
GdiObject* gdiAny(const void* handle);
std::uint32_t stockObject(int index);
// The surface a DC draws on, or null (a memory DC still holding its 1x1 default bitmap has one).
Surface* targetOf(GdiObject* dc);
HDC windowDc(std::uint32_t windowId, bool paint, const Region* clip);
void releaseWindowDcs(std::uint32_t windowId);
void destroyAllGdi();
int liveGdiCount();

// ---- the presenter: how windows reach the screen
class Presenter {
  public:
    virtual ~Presenter() = default;
    virtual int createTopLevel(std::uint32_t windowId) = 0;
    virtual void destroyTopLevel(int hostId) = 0;
    virtual void show(int hostId, int cmdShow) = 0;
    virtual void hide(int hostId) = 0;
    virtual void setTitle(int hostId, const std::string& text) = 0;
    virtual void setClientSize(int hostId, int width, int height) = 0;
    virtual void setPosition(int hostId, int x, int y) = 0;
    virtual void setEnabled(int hostId, bool enabled) = 0;
    virtual void setMenu(int hostId, HMENU menu) = 0;
    virtual void setIcon(int hostId, HICON icon) = 0;
    // The composed client pixels changed in r: show them now (the program may block right after).
    virtual void repaint(int hostId, const RECT& r) = 0;
    // The same, on the event loop's next turn.
    virtual void update(int hostId, const RECT& r) = 0;
    virtual int menuBarHeight(int hostId) = 0;
    virtual void startSizeGrip(int hostId) = 0;
};
void setPresenter(Presenter* presenter);
void installPresenter(); // the host's windows; done by the first window made
bool& shiftHeld();       // Shift state of the last key from the host
Presenter* presenter();
// The composed client picture of a top-level window (its surface with its children over it).
const Surface& composed(std::uint32_t topLevelId);

// Calls from the Qt side.
void hostMouse(std::uint32_t topLevelId, UINT msg, int x, int y, UINT keys);
void hostKey(std::uint32_t topLevelId, UINT msg, UINT vk);
void hostClose(std::uint32_t topLevelId);
void hostResized(std::uint32_t topLevelId, int width, int height);
void hostMoved(std::uint32_t topLevelId, int x, int y);
void hostMenuCommand(std::uint32_t topLevelId, UINT id);
void hostMenuSelect(std::uint32_t topLevelId, UINT id, UINT flags, HMENU menu);

// ---- menus (resources)
struct MenuItem {
    std::string text;
    UINT id = 0;
    bool separator = false;
    HMENU popup = nullptr;
};
struct Menu {
    std::vector<MenuItem> items;
};
Menu* menu(HMENU h);

// ---- kernel, help
// Programs write Windows paths; the host takes either separator.
std::string hostPath(const char* path);
// Every WinHelpA call, in order, with whether its file could be read.
struct HelpRecord {
    std::string file;
    UINT command = 0;
    ULONG_PTR data = 0;
    bool fileReadable = false;
    std::string text; // what the viewer shows: the file's text or its own message
};
std::vector<HelpRecord>& helpLog();

// ---- resets for tests
void resetWindows();
void resetTimers();

} // namespace win32::core
