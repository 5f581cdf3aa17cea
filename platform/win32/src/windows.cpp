// Windows: create and destroy, parent and owner, rectangles, show, focus, capture and text.
#include "wm.h"

#include "host/host.h"

#include <algorithm>
#include <cstring>

namespace win32::core {

namespace {

// Keeps the window tree in the shared state and implements the calls that build, move, show and
// destroy it. Handles are turned into ids and looked up in one map, so a stale handle finds
// nothing. Creating, placing, showing and destroying a window update its rectangles and surface,
// then pass the changed areas on for painting and composing, while a presenter, if set, mirrors
// top-level windows on the host. A window procedure may destroy its own window during a message,
// so functions that go on using a window afterwards keep its id and look the pointer up again.
std::uint32_t surfaceFill(const Window* w) {
    const WindowClass* c = classOf(w);
    if (c && c->background) {
        if (GdiObject* b = gdi(c->background, GdiType::Brush); b && !b->hollow)
            return toPixel(b->color);
    }
    return 0xFFFFFF;
}

// A child's border counts on both sides, so 100 wide with a border of 1 leaves 98. A top-level
// window has an inset only at the left and top, where the menu bar lies: 300 high with a 20 high
// bar leaves 280. Sizes never go below zero.
void computeClient(Window* w) {
    const int width = w->rect.right - w->rect.left;
    const int height = w->rect.bottom - w->rect.top;
    if (w->parent != 0) {
        w->clientWidth = std::max(width - 2 * w->clientLeft, 0);
        w->clientHeight = std::max(height - 2 * w->clientTop, 0);
    } else {
        w->clientWidth = std::max(width - w->clientLeft, 0);
        w->clientHeight = std::max(height - w->clientTop, 0);
    }
}

void sendSizeAndMove(Window* w) {
    // Set before the calls, so a move or show made from inside WM_SIZE doesn't take the first size
    // as still owed.
    w->sizeSent = true;
    const std::uint32_t id = w->id;
    WPARAM kind = w->minimized ? SIZE_MINIMIZED : w->maximized ? SIZE_MAXIMIZED : SIZE_RESTORED;
    callProc(w, WM_SIZE, kind, MAKELPARAM(w->clientWidth, w->clientHeight));
    w = window(id);
    if (!w)
        return;
    callProc(w, WM_MOVE, 0, MAKELPARAM(w->rect.left + w->clientLeft, w->rect.top + w->clientTop));
}

} // namespace

// Climbs parent links only, so an owned dialog is not a descendant of its owner. An id of 0 or a
// broken chain gives false.
bool isDescendantOrSelf(std::uint32_t id, std::uint32_t ancestor) {
    while (id != 0) {
        if (id == ancestor)
            return true;
        Window* w = window(id);
        if (!w)
            return false;
        id = w->parent;
    }
    return false;
}

// Must follow computeClient, whose sizes it reads. The fill is the class brush's colour, or white
// when there is no brush or a hollow one.
void resizeSurface(Window* w) {
    w->surface.resize(std::max(w->clientWidth, 0), std::max(w->clientHeight, 0), surfaceFill(w));
}

RECT clientRectOf(const Window* w) {
    return RECT{0, 0, w->clientWidth, w->clientHeight};
}

// Coordinates are relative to the parent's client area for a child and to the screen for a
// top-level window. The rectangle, client size and surface are all updated before WM_SIZE or
// WM_MOVE goes out, so the procedure sees the new state. With fromHost set, the presenter is not
// told, since the change came from there.
void placeWindow(Window* w, int x, int y, int width, int height, bool repaint, bool fromHost) {
    const std::uint32_t id = w->id;
    x = clampCoordinate(x);
    y = clampCoordinate(y);
    width = clampExtent(width);
    height = clampExtent(height);
    const RECT oldRect = w->rect;
    const int oldCw = w->clientWidth, oldCh = w->clientHeight;
    // What siblings above kept a clipped window from drawing: it comes into view when it moves.
    Region kept;
    // Worked out before the rectangle changes, because it describes the old place: the client area
    // less what could be drawn.
    if (w->parent != 0 && (w->style & WS_CLIPSIBLINGS)) {
        Region drawn;
        if (clippedDrawArea(w, nullptr, &drawn)) {
            kept.add(clientRectOf(w));
            for (const RECT& r : drawn.rects)
                kept.subtract(r);
        }
    }
    w->rect = RECT{x, y, x + width, y + height};
    computeClient(w);
    const bool sized = oldCw != w->clientWidth || oldCh != w->clientHeight;
    const bool moved = oldRect.left != w->rect.left || oldRect.top != w->rect.top;
    if (sized) {
        resizeSurface(w);
        const WindowClass* c = classOf(w);
        // These class styles ask for a full repaint when the width or height changes, as layouts
        // that centre or stretch need.
        const bool all = c && (((c->style & CS_HREDRAW) && oldCw != w->clientWidth) ||
                               ((c->style & CS_VREDRAW) && oldCh != w->clientHeight));
        if (all || repaint) {
            InvalidateRect(handleOf(w), nullptr, TRUE);
        } else {
            // Only what the growth uncovered needs painting.
            const RECT right{oldCw, 0, w->clientWidth, w->clientHeight};
            // Growing from 100x80 to 120x90 invalidates 100..120 by 0..90 and 0..120 by 80..90;
            // the corner they share is in both. When a side shrinks, its strip is inverted and
            // covers nothing.
            const RECT below{0, oldCh, w->clientWidth, w->clientHeight};
            InvalidateRect(handleOf(w), &right, TRUE);
            InvalidateRect(handleOf(w), &below, TRUE);
        }
    }
    if (w->parent == 0 && !fromHost && st().presenter && w->hostWindow) {
        if (sized)
            st().presenter->setClientSize(w->hostWindow, w->clientWidth, w->clientHeight);
        if (moved)
            st().presenter->setPosition(w->hostWindow, x, y);
    }
    if (sized || moved)
        for (const RECT& r : kept.rects)
            InvalidateRect(handleOf(w), &r, TRUE);
    if (w->parent != 0 && w->visible && (sized || moved)) {
        // The parent shows through where the child was; recompose both places.
        Window* p = window(w->parent);
        if (p) {
            // Both rectangles are in the parent's client coordinates; toTopClient converts them
            // for the top-level surface and yields its id.
            RECT before = oldRect, after = w->rect;
            std::uint32_t top = 0;
            RECT a = toTopClient(p, before, &top);
            compose(top, a);
            RECT b = toTopClient(p, after, &top);
            compose(top, b);
            if (repaint)
                InvalidateRect(handleOf(p), &before, TRUE);
            else
                uncovered(p, w->id, before);
        }
    } else if (w->parent == 0 && sized) {
        compose(w->id, clientRectOf(w));
    }
    w = window(id);
    if (!w)
        return;
    // A hidden top-level window that has had no WM_SIZE yet gets none here; ShowWindow sends it on
    // first showing. sendSizeAndMove covers the move too, so the other branch is for a pure move.
    if (sized || !w->sizeSent) {
        if (w->parent != 0 || w->visible || w->sizeSent)
            sendSizeAndMove(w);
    } else if (moved) {
        callProc(w, WM_MOVE, 0,
                 MAKELPARAM(w->rect.left + w->clientLeft, w->rect.top + w->clientTop));
    }
}

// Works in a fixed order: WM_DESTROY to the window, then its children, then the windows it owns,
// then WM_NCDESTROY, and only then is its state removed. A procedure handling WM_DESTROY can
// therefore still reach its child controls.
void destroyTree(std::uint32_t id) {
    Window* w = window(id);
    if (!w || w->destroying)
        return;
    // Set before any message, so a DestroyWindow call from inside a handler doesn't start over.
    w->destroying = true;
    WmState& s = st();
    // Focus and capture are dropped silently: a dying window gets no WM_KILLFOCUS.
    if (s.focus != 0 && isDescendantOrSelf(s.focus, id))
        s.focus = 0;
    if (s.capture != 0 && isDescendantOrSelf(s.capture, id))
        s.capture = 0;
    callProc(w, WM_DESTROY, 0, 0);
    w = window(id);
    if (!w)
        return;
    // A copy, because each destroyed child erases itself from the parent's list.
    const std::vector<std::uint32_t> kids = w->children;
    for (std::uint32_t k : kids)
        destroyTree(k);
    // Owned top-level windows (dialogs) go with their owner.
    for (std::uint32_t other : allWindows()) {
        // The loop runs over a copy of the order list, so ids destroyed by an earlier round may
        // still come up and are skipped here.
        Window* o = window(other);
        if (o && o->owner == id && o->parent == 0)
            destroyTree(other);
    }
    w = window(id);
    if (!w)
        return;
    callProc(w, WM_NCDESTROY, 0, 0);
    w = window(id);
    if (!w)
        return;
    // Its timers stop; its DCs stop drawing.
    for (auto it = s.timers.begin(); it != s.timers.end();) {
        if (it->window == id) {
            host::removeTimer(it->hostId);
            it = s.timers.erase(it);
        } else {
            ++it;
        }
    }
    releaseWindowDcs(id);
    // Copied out because erasing the map entry below frees the window.
    const std::uint32_t parentId = w->parent;
    const RECT oldRect = w->rect;
    const bool wasVisible = w->visible;
    if (w->hostWindow && s.presenter)
        s.presenter->destroyTopLevel(w->hostWindow);
    if (Window* p = window(parentId)) {
        p->children.erase(std::remove(p->children.begin(), p->children.end(), id),
                          p->children.end());
    }
    s.composed.erase(id);
    s.pending.erase(id);
    s.windows.erase(id);
    s.order.erase(std::remove(s.order.begin(), s.order.end(), id), s.order.end());
    // Done after the erase, so the parent is recomposed without the lost window. A parent that is
    // itself being destroyed is skipped, as its area will go too.
    if (Window* p = window(parentId); p && wasVisible && !p->destroying) {
        uncovered(p, id, oldRect);
        std::uint32_t top = 0;
        RECT r = toTopClient(p, oldRect, &top);
        compose(top, r);
    }
}

// ---- ids, lookups
std::uint32_t newId(Kind kind) {
    // The kind is in the top byte and a serial of its own in the low 24 bits: the third id of kind
    // 2 is 0x02000003. Serials start at 1, and a kind must be below 8 to index the table.
    static std::uint32_t serial[8] = {};
    return (static_cast<std::uint32_t>(kind) << 24) | (++serial[kind] & 0xFFFFFF);
}

// The kind check turns away ids of other objects before the lookup. The map owns the window, so
// the pointer is good only until the window is destroyed.
Window* window(std::uint32_t id) {
    if (kindOf(id) != KindWindow)
        return nullptr;
    auto it = st().windows.find(id);
    return it == st().windows.end() ? nullptr : it->second.get();
}
Window* window(HWND hwnd) {
    return window(handleId(hwnd));
}
HWND handleOf(const Window* w) {
    return w ? makeHandle<HWND>(w->id) : nullptr;
}

// Follows parents, not owners, so an owned dialog is its own top level. Gives 0 if the id or a
// link in the chain is dead.
std::uint32_t topLevelOf(std::uint32_t id) {
    Window* w = window(id);
    while (w && w->parent != 0) {
        id = w->parent;
        w = window(id);
    }
    return w ? id : 0;
}

// A window counts as visible only if its whole parent chain is; a broken chain counts as hidden.
bool isVisibleOnScreen(const Window* w) {
    while (w) {
        if (!w->visible)
            return false;
        if (w->parent == 0)
            return true;
        w = window(w->parent);
    }
    return false;
}

// Adds up each level's position and inset on the way to the top. A child at 10 with a border of 1,
// in a top-level window at 100 with no left inset, has its client area start at 1 + 10 + 100 =
// 111. The window must not be null.
POINT clientOriginOnScreen(const Window* w) {
    POINT p{w->clientLeft, w->clientTop};
    while (w) {
        p.x += w->rect.left;
        p.y += w->rect.top;
        if (w->parent == 0)
            break;
        w = window(w->parent);
        if (!w)
            break;
        p.x += w->clientLeft;
        p.y += w->clientTop;
    }
    return p;
}

// Returns a copy in creation order, so a caller may create or destroy windows while walking it.
std::vector<std::uint32_t> allWindows() {
    return st().order;
}

// Goes down one level per round until no child contains the point, turning it into that child's
// client coordinates: (15, 15) over a child at (10, 10) with a border of 1 becomes (4, 4). Where
// siblings overlap, the first in the list wins, and a hit on a border gives a coordinate outside
// the client area. The starting id must be a live window.
std::uint32_t childAt(std::uint32_t id, int x, int y, int* localX, int* localY) {
    Window* w = window(id);
    for (;;) {
        bool found = false;
        for (std::uint32_t k : w->children) {
            Window* c = window(k);
            if (!c || !c->visible || c->mouseTransparent)
                continue;
            if (x >= c->rect.left && x < c->rect.right && y >= c->rect.top && y < c->rect.bottom) {
                x -= c->rect.left + c->clientLeft;
                y -= c->rect.top + c->clientTop;
                w = c;
                found = true;
                break;
            }
        }
        if (!found)
            break;
    }
    *localX = x;
    *localY = y;
    return w->id;
}

// Keeps the bare pointer and never deletes it. With null, new windows get no host window, but the
// rest of the bookkeeping still runs.
void setPresenter(Presenter* p) {
    st().presenter = p;
}
Presenter* presenter() {
    return st().presenter;
}

void resetWindows() {
    WmState& s = st();
    // Collected first, because destroyTree changes the order list.
    std::vector<std::uint32_t> tops;
    for (std::uint32_t id : s.order)
        if (Window* w = window(id); w && w->parent == 0)
            tops.push_back(id);
    for (std::uint32_t id : tops)
        destroyTree(id);
    s.windows.clear();
    s.order.clear();
    s.composed.clear();
    s.pending.clear();
    // Cleared after the windows are destroyed, since their WM_DESTROY handlers may still post
    // messages or a quit.
    s.posted.clear();
    s.quitPosted = false;
    s.lastQuit = -1;
    s.focus = s.capture = 0;
    for (auto it = s.classes.begin(); it != s.classes.end();) {
        if (it->second.system)
            ++it;
        else
            it = s.classes.erase(it);
    }
}

} // namespace win32::core

using namespace win32::core;

// Builds the window, registers it, then sends WM_GETMINMAXINFO (top-level only), WM_NCCREATE and
// WM_CREATE, and for a child its first size and move. The window is in the map before the first
// message, so its handle already works inside the procedure. Each message is followed by a new
// lookup, and null is returned if the window is gone.
HWND WINAPI CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x,
                            int y, int width, int height, HWND parent, HMENU menuHandle,
                            HINSTANCE instance, LPVOID param) {
    ensureDispatcher();
    if (!className || IS_INTRESOURCE(className))
        return nullptr;
    WmState& s = st();
    // Looking up the lowered name makes class names case-insensitive. Classes given by atom were
    // turned away above.
    auto cit = s.classes.find(lower(className));
    if (cit == s.classes.end())
        return nullptr;
    const WindowClass cls = cit->second;
    Window* parentWindow = nullptr;
    if (parent) {
        parentWindow = window(parent);
        if (!parentWindow)
            return nullptr; // a stale parent is refused
    }
    const bool child = (style & WS_CHILD) != 0;
    if (child && !parentWindow)
        return nullptr;

    auto owned = std::make_unique<Window>();
    Window* w = owned.get();
    w->id = newId(KindWindow);
    w->className = cls.name;
    w->proc = cls.proc;
    w->text = windowName ? windowName : "";
    w->style = style;
    w->exStyle = exStyle;
    w->instance = instance;
    w->icon = cls.icon;
    if (child) {
        w->parent = parentWindow->id;
        // For a child, the menu argument carries the control id that GetDlgItem looks for.
        w->controlId = static_cast<int>(reinterpret_cast<std::uintptr_t>(menuHandle));
        if (style & WS_BORDER)
            w->clientLeft = w->clientTop = 1;
    } else {
        // The owner is raised to a top-level window: passing a button as parent makes the window
        // around that button the owner.
        w->owner = parentWindow ? topLevelOf(parentWindow->id) : 0;
        HMENU m = menuHandle;
        // The class menu is used only when the caller passes none, and a numeric id goes before a
        // name.
        if (!m && (cls.menuId != 0 || !cls.menuName.empty())) {
            m = cls.menuId != 0
                    ? LoadMenuA(cls.instance ? cls.instance : instance,
                                MAKEINTRESOURCEA(cls.menuId))
                    : LoadMenuA(cls.instance ? cls.instance : instance, cls.menuName.c_str());
        }
        w->menu = m;
    }
    const std::uint32_t id = w->id;
    s.windows[id] = std::move(owned);
    s.order.push_back(id);
    // An owned top-level window is no child of its owner: it is neither drawn into nor found
    // among the owner's children.
    if (child)
        parentWindow->children.push_back(id);

    if (!child) {
        const host::Size screen = host::screenSize();
        if (s.presenter)
            w->hostWindow = s.presenter->createTopLevel(id);
        if (w->menu && s.presenter && w->hostWindow)
            s.presenter->setMenu(w->hostWindow, w->menu);
        // Needed before computeClient, which takes the menu bar's height off the client area.
        // Without a host window the bar counts as 20 high.
        if (w->menu)
            w->clientTop =
                s.presenter && w->hostWindow ? s.presenter->menuBarHeight(w->hostWindow) : 20;
        if (x == CW_USEDEFAULT) {
            static int cascade = 0;
            // Default positions step from 40 by 24 up to 208, then start again at the ninth
            // window. Only x is tested, so a y passed along with a default x is ignored.
            x = 40 + (cascade % 8) * 24;
            y = 40 + (cascade % 8) * 24;
            ++cascade;
        }
        // A default width replaces the height as well: a screen of 800x600 gives 600x450.
        if (width == CW_USEDEFAULT) {
            width = screen.width * 3 / 4;
            height = screen.height * 3 / 4;
        }
    } else {
        if (x == CW_USEDEFAULT)
            x = y = 0;
        if (width == CW_USEDEFAULT)
            width = height = 0;
    }
    x = clampCoordinate(x);
    y = clampCoordinate(y);
    w->rect = RECT{x, y, x + clampExtent(width), y + clampExtent(height)};
    computeClient(w);
    resizeSurface(w);
    if (w->hostWindow && s.presenter) {
        s.presenter->setTitle(w->hostWindow, w->text);
        s.presenter->setIcon(w->hostWindow, cls.smallIcon ? cls.smallIcon : cls.icon);
        s.presenter->setPosition(w->hostWindow, x, y);
        s.presenter->setClientSize(w->hostWindow, w->clientWidth, w->clientHeight);
    }

    // The procedure sees x and y with defaults resolved and clamped; width and height have their
    // defaults filled in but are not clamped.
    CREATESTRUCTA cs{
        param,      instance,  menuHandle, parent, height, width, y, x, static_cast<LONG>(style),
        windowName, className, exStyle};
    if (!child) {
        // This message comes before WM_NCCREATE, so a procedure may get it before its own data for
        // the window exists.
        MINMAXINFO mmi{};
        callProc(w, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
        if (!(w = window(id)))
            return nullptr;
    }
    // A 0 here, or -1 from WM_CREATE, cancels the creation. The window is already registered, so
    // it goes through the normal destroy path and still gets WM_DESTROY.
    if (callProc(w, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs)) == 0) {
        DestroyWindow(makeHandle<HWND>(id));
        return nullptr;
    }
    if (!(w = window(id)))
        return nullptr;
    if (callProc(w, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(makeHandle<HWND>(id));
        return nullptr;
    }
    if (!(w = window(id)))
        return nullptr;
    // A top-level window waits for its first size until ShowWindow.
    if (child) {
        sendSizeAndMove(w);
        if (!(w = window(id)))
            return nullptr;
    }
    if (style & WS_VISIBLE) {
        // Cleared so that the style doesn't claim visibility while WM_SHOWWINDOW runs; ShowWindow
        // sets it again.
        w->style &= ~WS_VISIBLE;
        ShowWindow(makeHandle<HWND>(id), SW_SHOW);
    }
    return window(id) ? makeHandle<HWND>(id) : nullptr;
}

BOOL WINAPI DestroyWindow(HWND hwnd) {
    Window* w = window(hwnd);
    if (!w)
        return FALSE;
    // A nested call during destruction reports success and leaves the work to the outer one.
    if (w->destroying)
        return TRUE;
    destroyTree(w->id);
    return TRUE;
}

BOOL WINAPI IsWindow(HWND hwnd) {
    return window(hwnd) != nullptr;
}

// Returns whether the window was visible before, not whether the call worked.
BOOL WINAPI ShowWindow(HWND hwnd, int cmdShow) {
    Window* w = window(hwnd);
    if (!w)
        return FALSE;
    const std::uint32_t id = w->id;
    const BOOL wasVisible = w->visible;
    const bool show = cmdShow != SW_HIDE;
    // Nothing to do if the visibility already matches, except that maximise, minimise and restore
    // must still reach the presenter, and a window still owed its first size goes on to get it.
    if (show == static_cast<bool>(wasVisible) && w->sizeSent && cmdShow != SW_SHOWMAXIMIZED &&
        cmdShow != SW_MINIMIZE && cmdShow != SW_RESTORE)
        return wasVisible;
    if (show != static_cast<bool>(wasVisible)) {
        // Sent before the flag changes, so a handler that asks still sees the old visibility.
        callProc(w, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
        if (!(w = window(id)))
            return wasVisible;
    }
    w->visible = show;
    if (show)
        w->style |= WS_VISIBLE;
    else
        w->style &= ~WS_VISIBLE;
    if (w->parent == 0 && w->hostWindow && st().presenter) {
        if (show)
            st().presenter->show(w->hostWindow, cmdShow);
        else
            st().presenter->hide(w->hostWindow);
        if (!(w = window(id)))
            return wasVisible;
    }
    if (show && !w->sizeSent) {
        sendSizeAndMove(w);
        if (!(w = window(id)))
            return wasVisible;
    }
    if (show) {
        InvalidateRect(hwnd, nullptr, TRUE);
        // All of it comes on screen, its frame and its children too.
        if (Window* p = window(w->parent))
            surfaceChanged(p->id, w->rect);
        else if (w->parent == 0)
            compose(w->id, clientRectOf(w));
    } else if (w->parent != 0) {
        Window* p = window(w->parent);
        if (p) {
            // Only a child that was showing leaves something to repaint behind it.
            if (wasVisible)
                uncovered(p, w->id, w->rect);
            std::uint32_t top = 0;
            RECT r = toTopClient(p, w->rect, &top);
            compose(top, r);
        }
    }
    return wasVisible;
}

BOOL WINAPI IsWindowVisible(HWND hwnd) {
    Window* w = window(hwnd);
    return w && isVisibleOnScreen(w);
}

BOOL WINAPI UpdateWindow(HWND hwnd) {
    Window* w = window(hwnd);
    if (!w)
        return FALSE;
    // The paint message is sent directly, not queued. If the procedure leaves the area
    // unvalidated, the update region is dropped, or the same paint would stay due for ever.
    if (paintDue(w)) {
        SendMessageA(hwnd, WM_PAINT, 0, 0);
        if ((w = window(hwnd)) && paintDue(w))
            w->update = Region{};
    }
    return TRUE;
}

BOOL WINAPI EnableWindow(HWND hwnd, BOOL enable) {
    Window* w = window(hwnd);
    if (!w)
        return FALSE;
    // The result is the earlier disabled state, so 0 can mean that the window was enabled as well
    // as that the handle was bad.
    const BOOL wasDisabled = !w->enabled;
    const bool now = enable != FALSE;
    if (w->enabled == now)
        return wasDisabled;
    // Flag and style change before WM_ENABLE goes out, so a control that redraws in response
    // already sees its new state.
    w->enabled = now;
    if (now)
        w->style &= ~WS_DISABLED;
    else
        w->style |= WS_DISABLED;
    if (w->parent == 0 && w->hostWindow && st().presenter)
        st().presenter->setEnabled(w->hostWindow, now);
    SendMessageA(hwnd, WM_ENABLE, now ? TRUE : FALSE, 0);
    return wasDisabled;
}

BOOL WINAPI IsWindowEnabled(HWND hwnd) {
    Window* w = window(hwnd);
    return w && w->enabled;
}

BOOL WINAPI MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    Window* w = window(hwnd);
    if (!w)
        return FALSE;
    // The false at the end marks the move as coming from the program, so the presenter is told of
    // it.
    placeWindow(w, x, y, width, height, repaint != FALSE, false);
    return TRUE;
}

BOOL WINAPI GetWindowRect(HWND hwnd, LPRECT rect) {
    Window* w = window(hwnd);
    if (!w || !rect)
        return FALSE;
    if (w->parent == 0) {
        *rect = w->rect;
        return TRUE;
    }
    POINT o = clientOriginOnScreen(w);
    // Steps back from the client area to the outer corner: a client origin of 111 with a border of
    // 1 gives 110. A top-level rectangle is already in screen coordinates.
    o.x -= w->clientLeft;
    o.y -= w->clientTop;
    *rect =
        RECT{o.x, o.y, o.x + (w->rect.right - w->rect.left), o.y + (w->rect.bottom - w->rect.top)};
    return TRUE;
}

BOOL WINAPI GetClientRect(HWND hwnd, LPRECT rect) {
    Window* w = window(hwnd);
    if (!w || !rect)
        return FALSE;
    *rect = clientRectOf(w);
    return TRUE;
}

BOOL WINAPI ClientToScreen(HWND hwnd, LPPOINT p) {
    Window* w = window(hwnd);
    if (!w || !p)
        return FALSE;
    POINT o = clientOriginOnScreen(w);
    p->x += o.x;
    p->y += o.y;
    return TRUE;
}

BOOL WINAPI ScreenToClient(HWND hwnd, LPPOINT p) {
    Window* w = window(hwnd);
    if (!w || !p)
        return FALSE;
    POINT o = clientOriginOnScreen(w);
    p->x -= o.x;
    p->y -= o.y;
    return TRUE;
}

HWND WINAPI GetParent(HWND hwnd) {
    Window* w = window(hwnd);
    if (!w)
        return nullptr;
    // A window with no parent reports its owner, so a dialog can find the window it belongs to
    // this way.
    if (w->parent)
        return makeHandle<HWND>(w->parent);
    return w->owner ? makeHandle<HWND>(w->owner) : nullptr;
}

HWND WINAPI GetDlgItem(HWND dialog, int id) {
    Window* w = window(dialog);
    if (!w)
        return nullptr;
    // Only direct children are searched, and with duplicate ids the one created first is found.
    for (std::uint32_t k : w->children)
        if (Window* c = window(k); c && c->controlId == id)
            return makeHandle<HWND>(k);
    return nullptr;
}

int WINAPI GetDlgCtrlID(HWND hwnd) {
    Window* w = window(hwnd);
    // A top-level window has no control id and gives 0.
    return w && w->parent ? w->controlId : 0;
}

HWND WINAPI SetFocus(HWND hwnd) {
    WmState& s = st();
    const std::uint32_t old = s.focus;
    // A dead handle leaves the focus where it was, while null takes it away from the current
    // window.
    if (hwnd && !window(hwnd))
        return nullptr;
    const std::uint32_t next = handleId(hwnd);
    if (old == next)
        return makeHandle<HWND>(old);
    // Stored before the messages, so GetFocus inside WM_KILLFOCUS already gives the new window.
    s.focus = next;
    if (Window* o = window(old))
        callProc(o, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    // The WM_KILLFOCUS handler may have moved the focus elsewhere or destroyed the new window;
    // WM_SETFOCUS is then not sent.
    if (Window* n = window(next); n && s.focus == next)
        callProc(n, WM_SETFOCUS, reinterpret_cast<WPARAM>(makeHandle<HWND>(old)), 0);
    return window(old) ? makeHandle<HWND>(old) : nullptr;
}

HWND WINAPI GetFocus(void) {
    return window(st().focus) ? makeHandle<HWND>(st().focus) : nullptr;
}

HWND WINAPI GetActiveWindow(void) {
    // The active window is derived from the focus, so with no focus there is none.
    const std::uint32_t f = st().focus;
    return f ? makeHandle<HWND>(topLevelOf(f)) : nullptr;
}

HWND WINAPI SetCapture(HWND hwnd) {
    const std::uint32_t old = st().capture;
    // Null or a dead handle ends the capture. The window losing it gets no message.
    st().capture = window(hwnd) ? handleId(hwnd) : 0;
    return window(old) ? makeHandle<HWND>(old) : nullptr;
}

BOOL WINAPI ReleaseCapture(void) {
    st().capture = 0;
    return TRUE;
}

HWND WINAPI GetCapture(void) {
    return window(st().capture) ? makeHandle<HWND>(st().capture) : nullptr;
}

BOOL WINAPI SetWindowTextA(HWND hwnd, LPCSTR text) {
    if (!window(hwnd))
        return FALSE;
    // Goes through WM_SETTEXT, so a control's own procedure can decide how to take the text. Null
    // is passed on as an empty string.
    return static_cast<BOOL>(
        SendMessageA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")));
}

int WINAPI GetWindowTextA(HWND hwnd, LPSTR buffer, int maxCount) {
    // A buffer without room for even the terminator is refused before the message is sent.
    if (!window(hwnd) || !buffer || maxCount <= 0)
        return 0;
    return static_cast<int>(SendMessageA(hwnd, WM_GETTEXT, static_cast<WPARAM>(maxCount),
                                         reinterpret_cast<LPARAM>(buffer)));
}

int WINAPI GetWindowTextLengthA(HWND hwnd) {
    if (!window(hwnd))
        return 0;
    return static_cast<int>(SendMessageA(hwnd, WM_GETTEXTLENGTH, 0, 0));
}
