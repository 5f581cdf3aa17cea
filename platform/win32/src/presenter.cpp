// Puts top-level windows on the screen through host's windows, and turns their input into messages.
#include "core.h"
#include "resources_internal.h"

#include "host/window.h"

namespace win32::core {
namespace {

// Ties each top-level window to a host window and carries traffic both ways between them.
// createTopLevel fills a set of hooks through which host events reach hostMouse, hostKey and the
// other host functions, which post or send messages or update the window. The remaining methods go
// the other way, passing a host id and converted arguments on to host. installPresenter has to run
// before the window code can reach the screen, since it registers the single instance with
// setPresenter.
class HostPresenter : public Presenter {
  public:
    int createTopLevel(std::uint32_t windowId) override {
        Window* w = window(windowId);
        int owner = 0;
        if (w && w->owner) {
            if (Window* o = window(w->owner))
                owner = o->hostWindow;
        }
        // The hooks hold the window's id, not its pointer, and look it up at each event, so an
        // event that arrives after the window is gone finds nothing instead of a dangling pointer.
        host::WindowHooks hooks;
        // composed() first brings in pending changes, so the drawing that surfaceChanged queued is
        // put together here, when the host asks for pixels.
        hooks.pixels = [windowId] {
            const Surface& s = composed(windowId);
            return host::PixelView{s.pixels.data(), s.width, s.height};
        };
        hooks.mouse = [windowId](host::MouseKind kind, int button, int x, int y, unsigned keys) {
            UINT msg = WM_MOUSEMOVE;
            const bool right = button == 2, middle = button == 16;
            switch (kind) {
            case host::MouseKind::Press:
                msg = right ? WM_RBUTTONDOWN : middle ? WM_MBUTTONDOWN : WM_LBUTTONDOWN;
                break;
            // A double click gives the same button-down message as a press.
            case host::MouseKind::DoubleClick:
                msg = right ? WM_RBUTTONDOWN : middle ? WM_MBUTTONDOWN : WM_LBUTTONDOWN;
                break;
            case host::MouseKind::Release:
                msg = right ? WM_RBUTTONUP : middle ? WM_MBUTTONUP : WM_LBUTTONUP;
                break;
            case host::MouseKind::Move:
                break;
            }
            hostMouse(windowId, msg, x, y, keys);
        };
        hooks.key = [windowId](bool down, int vk, bool shift, bool alt) {
            // Stored before the message is posted, so shiftHeld() already reflects this key event
            // when the message is dispatched.
            shiftHeld() = shift;
            const UINT msg =
                alt ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
            hostKey(windowId, msg, static_cast<UINT>(vk));
        };
        hooks.close = [windowId] { hostClose(windowId); };
        hooks.resized = [windowId](int width, int height) { hostResized(windowId, width, height); };
        hooks.moved = [windowId](int x, int y) { hostMoved(windowId, x, y); };
        hooks.state = [windowId](bool maximised, bool minimised) {
            if (Window* w = window(windowId)) {
                w->maximized = maximised;
                w->minimized = minimised;
            }
        };
        hooks.command = [windowId](unsigned id) { hostMenuCommand(windowId, id); };
        hooks.highlight = [windowId](unsigned id, bool popup) {
            Window* w = window(windowId);
            if (!w)
                return;
            // Starts as the menu bar, which stays the answer for a popup item or for an id found
            // in no popup directly under the bar.
            HMENU m = w->menu;
            UINT flags = MF_HILITE | MF_MOUSESELECT;
            if (popup) {
                flags |= MF_POPUP;
            } else if (Menu* bar = menu(w->menu)) {
                // The handle of the popup that holds the command.
                for (const MenuItem& i : bar->items)
                    if (Menu* pm = menu(i.popup))
                        for (const MenuItem& c : pm->items)
                            if (c.id == id)
                                m = i.popup;
            }
            hostMenuSelect(windowId, id, flags, m);
        };
        // Flags of 0xFFFF with a null menu are how Win32 says in WM_MENUSELECT that the menu has
        // closed.
        hooks.menuClosed = [windowId] { hostMenuSelect(windowId, 0, 0xFFFF, nullptr); };
        const int id = host::createWindow(std::move(hooks), owner);
        if (w) {
            host::setWindowResizable(id, (w->style & WS_THICKFRAME) != 0);
            host::setWindowButtons(id, (w->style & WS_SYSMENU) != 0,
                                   (w->style & WS_MINIMIZEBOX) != 0,
                                   (w->style & WS_MAXIMIZEBOX) != 0);
        }
        return id;
    }
    void destroyTopLevel(int hostId) override { host::destroyWindow(hostId); }
    void show(int hostId, int cmdShow) override {
        // Mode 1 is maximised and 2 minimised; other show commands leave 0.
        int mode = 0;
        if (cmdShow == SW_SHOWMAXIMIZED)
            mode = 1;
        else if (cmdShow == SW_SHOWMINIMIZED || cmdShow == SW_MINIMIZE ||
                 cmdShow == SW_SHOWMINNOACTIVE)
            mode = 2;
        host::showWindow(hostId, mode);
    }
    void hide(int hostId) override { host::hideWindow(hostId); }
    void setTitle(int hostId, const std::string& text) override {
        host::setWindowTitle(hostId, text);
    }
    void setClientSize(int hostId, int width, int height) override {
        host::setWindowClientSize(hostId, width, height);
    }
    void setPosition(int hostId, int x, int y) override { host::setWindowPosition(hostId, x, y); }
    void setEnabled(int hostId, bool enabled) override { host::setWindowEnabled(hostId, enabled); }
    void setMenu(int hostId, HMENU m) override { host::setWindowMenu(hostId, res::menuEntries(m)); }
    void setIcon(int hostId, HICON icon) override {
        std::vector<std::uint32_t> px;
        int w = 0, h = 0;
        if (res::iconPixels(icon, &px, &w, &h))
            host::setWindowIcon(hostId, px.data(), w, h);
    }
    // Host takes a position and a size, so {10, 20, 110, 70} goes on as 10, 20, 100, 50. Callers
    // compose the area before this call, while update() is used for areas still waiting to be
    // composed.
    void repaint(int hostId, const RECT& r) override {
        host::repaintWindow(hostId, r.left, r.top, r.right - r.left, r.bottom - r.top);
    }
    void update(int hostId, const RECT& r) override {
        host::updateWindow(hostId, r.left, r.top, r.right - r.left, r.bottom - r.top);
    }
    int menuBarHeight(int hostId) override { return host::windowMenuBarHeight(hostId); }
    void startSizeGrip(int hostId) override { host::startWindowResize(hostId); }
};

struct Install {
    // Members are built before the constructor body runs, so presenter is complete when its
    // address is handed over, although it is declared below.
    Install() { setPresenter(&presenter); }
    HostPresenter presenter;
};

} // namespace

bool& shiftHeld() {
    static bool held = false;
    return held;
}

void installPresenter() {
    // A local static is built once, so repeated calls, such as those from ensureDispatcher,
    // register nothing new, and the presenter lives until the program ends.
    static Install install;
}

} // namespace win32::core
