// The window manager: classes, windows, the one message queue, painting and timers.
#include "core.h"

#include "host/host.h"
#include "host/testing.h"
#include "win32/testing.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <deque>

namespace win32::core {
namespace {

// A running timer. The host's callback just sets due; nextMessage later turns that flag into a
// WM_TIMER message, so the timer's work runs from the message loop and not from the callback.
struct Timer {
    // Zero marks a thread timer, one made by SetTimer without a window.
    std::uint32_t window = 0;
    UINT_PTR id = 0;
    TIMERPROC proc = nullptr;
    int hostId = 0;
    bool due = false;
    std::uint64_t serial = 0; // order of making: the oldest due timer goes first
};

// The shared state behind every call in this namespace. Windows are named by id and owned by the
// windows map, so a Window pointer stays good while other windows come and go, but dangles once
// destroyTree erases its own entry. Work reaches the program from four places, which nextMessage
// asks in turn: posted messages, the quit flag, windows with an update region, and due timers.
struct WmState {
    std::map<std::uint32_t, std::unique_ptr<Window>> windows;
    // Ids in order of creation. A child needs a live parent when it is made, so parents stand
    // before their children, and paint messages follow this order.
    std::vector<std::uint32_t> order;
    // Keyed by the lower-cased name; the record keeps the name as it was registered.
    std::map<std::string, WindowClass> classes;
    std::deque<MSG> posted;
    // The quit is a flag beside the queue, not an entry in it, so messages already posted are
    // delivered first.
    bool quitPosted = false;
    int quitCode = 0;
    // Outlives the delivery of the quit message, so a test can ask for the code afterwards; -1
    // means that no quit was posted since the last reset.
    int lastQuit = -1;
    std::vector<Timer> timers;
    std::uint64_t timerSerial = 0;
    // Raised before use: the first thread timer gets 0x7FF1.
    UINT_PTR nextThreadTimer = 0x7FF0;
    std::uint32_t focus = 0;
    std::uint32_t capture = 0;
    // Not owned. Null means there are no host windows to drive, and each use checks for that.
    Presenter* presenter = nullptr;
    // The finished picture of a top-level window with its children drawn in, keyed by the
    // top-level id.
    std::map<std::uint32_t, Surface> composed;
    std::map<std::uint32_t, Region> pending; // changed, not yet composed (top-level client coords)
    std::function<bool(MSG&)> preTranslate;
    int dispatcherId = 0;
    int pumpDepth = 0;
};

WmState& st() {
    static WmState s;
    return s;
}

// The cast to unsigned char matters: tolower is undefined for negative values, which a plain char
// above 127 can have.
std::string lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Run by the calls that create windows, post messages, fetch messages or set timers, so the host
// can drain the queue through pumpAll even when the program is not in its own loop. The stored id
// keeps the dispatcher from being added twice.
void ensureDispatcher() {
    WmState& s = st();
    installPresenter();
    if (s.dispatcherId == 0)
        s.dispatcherId = host::addDispatcher([] { pumpAll(); });
}

// Follows parent links and not owner links, so a dialog does not count as a descendant of its
// owner. Id 0 and a broken chain give false.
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

// The one place where a window's own procedure is entered. The procedure may destroy the window,
// so w must not be used after the call: callers keep the id and look the window up again.
LRESULT callProc(Window* w, UINT msg, WPARAM wp, LPARAM lp) {
    WNDPROC proc = w->proc;
    HWND h = handleOf(w);
    if (!proc)
        return DefWindowProcA(h, msg, wp, lp);
    return proc(h, msg, wp, lp);
}

// The colour for surface pixels nobody has painted yet: the class brush when it has a colour to
// give, else white. A class that was unregistered meanwhile also ends at white.
std::uint32_t surfaceFill(const Window* w) {
    const WindowClass* c = classOf(w);
    if (c && c->background) {
        if (GdiObject* b = gdi(c->background, GdiType::Brush); b && !b->hollow)
            return toPixel(b->color);
    }
    return 0xFFFFFF;
}

void resizeSurface(Window* w) {
    w->surface.resize(std::max(w->clientWidth, 0), std::max(w->clientHeight, 0), surfaceFill(w));
}

RECT clientRectOf(const Window* w) {
    return RECT{0, 0, w->clientWidth, w->clientHeight};
}

// Children with a border lose one pixel on each side; top-level windows lose the menu bar.
void computeClient(Window* w) {
    // A child of 100 by 20 with a one-pixel border gets a client area of 98 by 18. A top-level
    // window of 400 by 320 with a 20-pixel menu bar gets 400 by 300. Sizes too small for the frame
    // stop at zero.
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

// Recomposes r (top-level client coordinates) of a top-level window and shows it.
void compose(std::uint32_t topId, const RECT& r);

// What a visible child writes when composed at (wx, wy), its window origin: all of its frame
// when it has a border, else its client surface. A see-through child covers nothing.
RECT coverOf(const Window* c, int wx, int wy) {
    // Reporting an empty cover makes composeInto draw the parent's pixels beneath this child,
    // which its see-through pixels need.
    if (c->composeFirst)
        return RECT{0, 0, 0, 0};
    if (c->style & WS_BORDER)
        return RECT{wx, wy, wx + (c->rect.right - c->rect.left),
                    wy + (c->rect.bottom - c->rect.top)};
    // The smaller of client area and surface counts. Claiming more than the surface can fill would
    // leave a strip drawn by neither parent nor child.
    const int cx = wx + c->clientLeft, cy = wy + c->clientTop;
    return RECT{cx, cy, cx + std::min(c->clientWidth, c->surface.width),
                cy + std::min(c->clientHeight, c->surface.height)};
}

// Draws w and then its visible children into out, recursing with the clip narrowed to each child's
// client area, so a child cannot draw outside its parent. Whatever a later sibling covers is
// simply overwritten.
void composeInto(Surface& out, const Window* w, int ox, int oy, RECT clip) {
    // w's client origin is at (ox, oy) in the top-level's client coordinates. The picture may
    // be smaller than the client area (a bounded surface).
    clip = intersect(clip, RECT{0, 0, out.width, out.height});
    // Bottom of the z-order first; group boxes beneath everything.
    std::vector<const Window*> kids;
    // See-through children go in first, so they are drawn before their siblings and straight over
    // the parent's pixels.
    for (std::uint32_t k : w->children)
        if (const Window* c = window(k); c && c->visible && c->composeFirst)
            kids.push_back(c);
    // Walked backwards: the front of the children list is the top of the z-order and must be drawn
    // last. childAt searches from the front for the same reason, so the child seen at a point is
    // the one that gets the mouse.
    for (auto it = w->children.rbegin(); it != w->children.rend(); ++it)
        if (const Window* c = window(*it); c && c->visible && !c->composeFirst)
            kids.push_back(c);
    // The window's own pixels, except where a child is about to cover them anyway.
    Region own;
    own.add(intersect(clip, RECT{ox, oy, ox + w->surface.width, oy + w->surface.height}));
    // Cutting out covered areas saves copying pixels that are overwritten at once; it stops early
    // when nothing of the window's own is left.
    for (const Window* c : kids) {
        if (own.empty())
            break;
        const RECT cover = coverOf(c, ox + c->rect.left, oy + c->rect.top);
        if (!rectEmpty(cover))
            own.subtract(cover);
    }
    for (const RECT& area : own.rects) {
        for (int y = area.top; y < area.bottom; ++y) {
            // Turns a place in the picture into one in the window's surface. With ox at 10, an
            // area starting at 15 reads from column 5. The clip against the surface's own
            // rectangle above keeps this index in range.
            const std::uint32_t* src = w->surface.pixels.data() +
                                       static_cast<std::size_t>(y - oy) * w->surface.width +
                                       (area.left - ox);
            // Pixels marked see-through are skipped, which keeps what the parent has already put
            // into out. This relies on parents being drawn before their children.
            if (w->composeFirst) {
                std::uint32_t* dst = out.row(y) + area.left;
                for (int x = 0; x < area.right - area.left; ++x)
                    if (src[x] != kSeeThrough)
                        dst[x] = src[x];
            } else {
                std::copy(src, src + (area.right - area.left), out.row(y) + area.left);
            }
        }
    }
    for (const Window* c : kids) {
        const int wx = ox + c->rect.left;
        const int wy = oy + c->rect.top;
        // The whole frame is filled with black and the client area is then drawn over it, which
        // leaves the one-pixel border showing.
        if (c->style & WS_BORDER) {
            const RECT frame = intersect(clip, RECT{wx, wy, wx + (c->rect.right - c->rect.left),
                                                    wy + (c->rect.bottom - c->rect.top)});
            for (int y = frame.top; y < frame.bottom; ++y)
                std::fill(out.row(y) + frame.left, out.row(y) + frame.right, 0x000000u);
        }
        const RECT inner = intersect(clip, RECT{wx + c->clientLeft, wy + c->clientTop,
                                                wx + c->clientLeft + c->clientWidth,
                                                wy + c->clientTop + c->clientHeight});
        if (!rectEmpty(inner))
            composeInto(out, c, wx + c->clientLeft, wy + c->clientTop, inner);
    }
}

// Brings r of a top-level window's composed picture up to date from the windows' surfaces.
// Returns what changed: r within the client area, or all of it when the size changed.
RECT composeArea(std::uint32_t topId, const RECT& r) {
    Window* top = window(topId);
    if (!top)
        return RECT{0, 0, 0, 0};
    // Makes an empty picture on first use; it will not hold the client size then and takes the
    // full path below.
    Surface& out = st().composed[topId];
    // A picture of the wrong size is rebuilt whole, whatever r asked for. The caller must show the
    // returned rectangle and not r.
    if (!out.holds(top->clientWidth, top->clientHeight)) {
        out.resize(top->clientWidth, top->clientHeight, 0xFFFFFF);
        const RECT all = clientRectOf(top);
        composeInto(out, top, 0, 0, all);
        st().pending.erase(topId); // all of it is current now
        return all;
    }
    const RECT area = intersect(r, clientRectOf(top));
    if (!rectEmpty(area))
        composeInto(out, top, 0, 0, area);
    return area;
}

// Composes what changed since the last time; returns its bounds.
RECT composePending(std::uint32_t topId) {
    auto it = st().pending.find(topId);
    if (it == st().pending.end())
        return RECT{0, 0, 0, 0};
    // The region is taken out of the map before any composing, because composeArea may erase the
    // same entry and would leave the iterator dangling.
    const Region changed = std::move(it->second);
    st().pending.erase(it);
    RECT done{0, 0, 0, 0};
    // UnionRect ignores an empty rectangle, so starting from zeros does not pull the bounds
    // towards the origin: zeros joined with {5, 5, 10, 10} give {5, 5, 10, 10}.
    for (const RECT& r : changed.rects)
        UnionRect(&done, &done, &r);
    for (const RECT& r : changed.rects)
        composeArea(topId, r);
    return done;
}

// Composes at once and asks the host to repaint, unlike surfaceChanged, which collects areas for
// later. Used when windows move, appear or vanish.
void compose(std::uint32_t topId, const RECT& r) {
    Window* top = window(topId);
    if (!top)
        return;
    // Must be asked before composeArea runs, since that call makes the picture fit and the answer
    // would then be false.
    const bool resized = !st().composed[topId].holds(top->clientWidth, top->clientHeight);
    const RECT area = composeArea(topId, r);
    if (rectEmpty(area))
        return;
    // A picture of a new size is passed on even while the window is hidden; otherwise a hidden
    // window has nothing to repaint.
    if (st().presenter && top->hostWindow && (resized || isVisibleOnScreen(top)))
        st().presenter->repaint(top->hostWindow, area);
}

// The rectangle r of window w's client area in its top-level's client coordinates.
RECT toTopClient(const Window* w, RECT r, std::uint32_t* topId) {
    // Each step adds the child's position and its border. The point (0, 0) of a bordered child at
    // (10, 20) becomes (11, 21) in its parent, and so on up to the window without a parent.
    while (w->parent != 0) {
        const Window* p = window(w->parent);
        if (!p)
            break;
        OffsetRect(&r, w->rect.left + w->clientLeft, w->rect.top + w->clientTop);
        w = p;
    }
    *topId = w->id;
    return r;
}

// Tells a window its size and place, by WM_SIZE and then WM_MOVE. WM_MOVE carries the corner of
// the client area, past border and menu bar, not the corner of the window.
void sendSizeAndMove(Window* w) {
    // Set before the call, so a handler that shows or moves the window from inside WM_SIZE does
    // not trigger the first-time messages again.
    w->sizeSent = true;
    const std::uint32_t id = w->id;
    WPARAM kind = w->minimized ? SIZE_MINIMIZED : w->maximized ? SIZE_MAXIMIZED : SIZE_RESTORED;
    callProc(w, WM_SIZE, kind, MAKELPARAM(w->clientWidth, w->clientHeight));
    w = window(id);
    if (!w)
        return;
    callProc(w, WM_MOVE, 0, MAKELPARAM(w->rect.left + w->clientLeft, w->rect.top + w->clientTop));
}

// Moves and sizes a window; sends WM_SIZE/WM_MOVE on change (or always when force is set).
void placeWindow(Window* w, int x, int y, int width, int height, bool repaint, bool fromHost) {
    // The messages are sent at the very end, when rectangle, surface and picture already agree,
    // because their handlers may query, move or destroy this window.
    const std::uint32_t id = w->id;
    // Clamped before the additions below, so that x + width is formed from bounded numbers.
    x = clampCoordinate(x);
    y = clampCoordinate(y);
    width = clampExtent(width);
    height = clampExtent(height);
    const RECT oldRect = w->rect;
    const int oldCw = w->clientWidth, oldCh = w->clientHeight;
    w->rect = RECT{x, y, x + width, y + height};
    computeClient(w);
    // Compares client sizes, not outer ones: surface and WM_SIZE depend on the client area.
    const bool sized = oldCw != w->clientWidth || oldCh != w->clientHeight;
    const bool moved = oldRect.left != w->rect.left || oldRect.top != w->rect.top;
    if (sized) {
        resizeSurface(w);
        const WindowClass* c = classOf(w);
        // The class styles ask for a full repaint when the width or the height changes, because
        // the content is laid out by it.
        const bool all = c && (((c->style & CS_HREDRAW) && oldCw != w->clientWidth) ||
                               ((c->style & CS_VREDRAW) && oldCh != w->clientHeight));
        if (all || repaint) {
            InvalidateRect(handleOf(w), nullptr, TRUE);
        } else {
            // Only what the growth uncovered needs painting.
            const RECT right{oldCw, 0, w->clientWidth, w->clientHeight};
            // Growing from 100 by 50 to 120 by 60 invalidates columns 100 to 120 and rows 50 to
            // 60. Shrinking to a width of 80 gives a reversed rectangle, which InvalidateRect
            // turns into 80 to 100 and then clips away to nothing.
            const RECT below{0, oldCh, w->clientWidth, w->clientHeight};
            InvalidateRect(handleOf(w), &right, TRUE);
            InvalidateRect(handleOf(w), &below, TRUE);
        }
    }
    // A change that came from the host is not sent back to it.
    if (w->parent == 0 && !fromHost && st().presenter && w->hostWindow) {
        if (sized)
            st().presenter->setClientSize(w->hostWindow, w->clientWidth, w->clientHeight);
        if (moved)
            st().presenter->setPosition(w->hostWindow, x, y);
    }
    if (w->parent != 0 && w->visible && (sized || moved)) {
        // The parent shows through where the child was; recompose both places.
        Window* p = window(w->parent);
        if (p) {
            // Both rectangles are in the parent's client coordinates, hence the conversion starts
            // at p and not at w.
            RECT before = oldRect, after = w->rect;
            std::uint32_t top = 0;
            RECT a = toTopClient(p, before, &top);
            compose(top, a);
            RECT b = toTopClient(p, after, &top);
            compose(top, b);
            if (repaint) {
                InvalidateRect(handleOf(p), &before, TRUE);
            }
        }
    } else if (w->parent == 0 && sized) {
        compose(w->id, clientRectOf(w));
    }
    // Looked up anew before the messages, since the calls above may have led to the window's end.
    w = window(id);
    if (!w)
        return;
    if (sized || !w->sizeSent) {
        // A hidden top-level window that has not had its first WM_SIZE does not get it here;
        // ShowWindow sends it when the window first appears.
        if (w->parent != 0 || w->visible || w->sizeSent)
            sendSizeAndMove(w);
    } else if (moved) {
        callProc(w, WM_MOVE, 0,
                 MAKELPARAM(w->rect.left + w->clientLeft, w->rect.top + w->clientTop));
    }
}

// Takes a window down with its children and the windows it owns. The order is WM_DESTROY to the
// window, then the children, then owned windows, then WM_NCDESTROY, and only then the record
// itself, so handles still work inside those handlers. After each step the window is looked up
// again.
void destroyTree(std::uint32_t id) {
    Window* w = window(id);
    if (!w || w->destroying)
        return;
    // Stops a second descent when a handler calls DestroyWindow on the same window.
    w->destroying = true;
    WmState& s = st();
    // Cleared before WM_DESTROY, so no key or captured mouse message is aimed at a window in the
    // dying tree.
    if (s.focus != 0 && isDescendantOrSelf(s.focus, id))
        s.focus = 0;
    if (s.capture != 0 && isDescendantOrSelf(s.capture, id))
        s.capture = 0;
    callProc(w, WM_DESTROY, 0, 0);
    w = window(id);
    if (!w)
        return;
    // A copy, because each destroyed child removes itself from the parent's list during the walk.
    const std::vector<std::uint32_t> kids = w->children;
    for (std::uint32_t k : kids)
        destroyTree(k);
    // Owned top-level windows (dialogs) go with their owner.
    for (std::uint32_t other : allWindows()) {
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
        // The host timer is removed along with the entry, or the host would go on ticking for a
        // window that is gone.
        if (it->window == id) {
            host::removeTimer(it->hostId);
            it = s.timers.erase(it);
        } else {
            ++it;
        }
    }
    releaseWindowDcs(id);
    // Kept aside because erasing the map entry below frees w, and the repaint at the end still
    // needs these.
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
    // Shows what lay behind the child. A parent that is itself being destroyed is left alone,
    // since its picture is about to go as well.
    if (Window* p = window(parentId); p && wasVisible && !p->destroying) {
        std::uint32_t top = 0;
        RECT r = toTopClient(p, oldRect, &top);
        compose(top, r);
    }
}

// A hidden window keeps its update region but is not asked to paint; it becomes due once it and
// its ancestors are visible.
bool paintDue(const Window* w) {
    return !w->update.empty() && isVisibleOnScreen(w);
}

// A window filter also lets through messages for that window's descendants. A range of 0 to 0
// means no limit on the message number.
bool matches(const MSG& m, HWND filter, UINT minMsg, UINT maxMsg) {
    if (filter && !isDescendantOrSelf(handleId(m.hwnd), handleId(filter)))
        return false;
    if (minMsg == 0 && maxMsg == 0)
        return true;
    return m.message >= minMsg && m.message <= maxMsg;
}

// Gives a message its time. The cursor position is left at zero, so handlers must take coordinates
// from lParam.
void stamp(MSG* m) {
    m->time = static_cast<DWORD>(host::nowMs());
    m->pt = POINT{0, 0};
}

bool anyDueTimer() {
    for (const Timer& t : st().timers)
        if (t.due)
            return true;
    return false;
}

} // namespace

// ---- ids, lookups
// ------------------------------------------------------------------------------------
std::uint32_t newId(Kind kind) {
    static std::uint32_t serial[8] = {};
    return (static_cast<std::uint32_t>(kind) << 24) | (++serial[kind] & 0xFFFFFF);
}

// Turns an id into its window, or null for another kind of object, an unknown id or a destroyed
// window. This lookup is how the code finds out whether a window survived a callback.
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

// Looked up by name at each call, so a changed class takes effect at once. The result is null when
// the class was unregistered while its windows live on; those keep running on the procedure they
// copied when created.
const WindowClass* classOf(const Window* w) {
    auto it = st().classes.find(lower(w->className));
    return it == st().classes.end() ? nullptr : &it->second;
}

// Gives 0 when the id names no window or a parent is missing. Owners are not followed, so a dialog
// is its own top level.
std::uint32_t topLevelOf(std::uint32_t id) {
    Window* w = window(id);
    while (w && w->parent != 0) {
        id = w->parent;
        w = window(id);
    }
    return w ? id : 0;
}

// A child counts as visible only when it and each ancestor up to the top level is.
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

// Climbs to the top level, adding positions and the frames in between. A borderless child at (10,
// 5) in a window at (100, 100) with a 20-pixel menu bar has its client corner at (110, 125). The
// argument must not be null.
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

// Returns a copy, so a caller may destroy windows while walking it.
std::vector<std::uint32_t> allWindows() {
    return st().order;
}

// Descends from window id to the innermost visible child under the point, turning x and y into
// each child's client coordinates on the way. The id must name a live window. Disabled children
// are found as well; it is for the caller to refuse them.
std::uint32_t childAt(std::uint32_t id, int x, int y, int* localX, int* localY) {
    Window* w = window(id);
    for (;;) {
        bool found = false;
        for (std::uint32_t k : w->children) {
            Window* c = window(k);
            if (!c || !c->visible || c->mouseTransparent)
                continue;
            // Left and top edges belong to the child, right and bottom edges do not, so touching
            // neighbours do not both claim a pixel.
            if (x >= c->rect.left && x < c->rect.right && y >= c->rect.top && y < c->rect.bottom) {
                // On a border the result is negative: x = 10 over a bordered child placed at 10
                // becomes -1.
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

// Enters a built-in class, replacing an entry of the same name. The system mark keeps it through
// resetWindows and makes UnregisterClassA refuse it.
void registerSystemClass(const char* name, WNDPROC proc, UINT style, HBRUSH background) {
    WindowClass c;
    c.name = name;
    c.proc = proc;
    c.style = style;
    c.background = background;
    c.system = true;
    st().classes[lower(name)] = c;
}

void invalidate(HWND hwnd, bool erase) {
    InvalidateRect(hwnd, nullptr, erase ? TRUE : FALSE);
}

// Drawing code reports here that r, in the window's client coordinates, was drawn to. Hidden
// windows are ignored because ShowWindow brings the whole area up to date later.
void surfaceChanged(std::uint32_t id, const RECT& r) {
    Window* w = window(id);
    if (!w || !isVisibleOnScreen(w))
        return;
    std::uint32_t topId = 0;
    RECT t = toTopClient(w, intersect(r, clientRectOf(w)), &topId);
    Window* top = window(topId);
    if (!top)
        return;
    t = intersect(t, clientRectOf(top));
    if (rectEmpty(t))
        return;
    // Composing waits for the host's paint, so a run of drawing steps is composed once.
    Region& changed = st().pending[topId];
    changed.add(t);
    // Past 16 rectangles the region is replaced by its bounds. That composes some unchanged pixels
    // but keeps the cost of a long drawing run bounded.
    if (changed.rects.size() > 16) {
        const RECT all = changed.bounds();
        changed = Region{};
        changed.add(all);
    }
    // Announces just the new area; the pixels are composed when flushSurfaces or composed runs.
    if (st().presenter && top->hostWindow)
        st().presenter->update(top->hostWindow, t);
}

// Composes everything that is waiting without leaving it to the host's next paint.
void flushSurfaces() {
    std::vector<std::uint32_t> tops;
    // Ids are collected first because composePending erases entries from the map being walked.
    for (const auto& [id, region] : st().pending)
        tops.push_back(id);
    for (std::uint32_t id : tops) {
        const RECT done = composePending(id);
        Window* top = window(id);
        if (top && !rectEmpty(done) && st().presenter && top->hostWindow && isVisibleOnScreen(top))
            st().presenter->repaint(top->hostWindow, done);
    }
}

// Hands out the up-to-date picture, composing whatever is still waiting. The reference points into
// the map and lasts until the window is destroyed or the windows are reset.
const Surface& composed(std::uint32_t topLevelId) {
    Window* w = window(topLevelId);
    Surface& out = st().composed[topLevelId];
    if (w && !out.holds(w->clientWidth, w->clientHeight)) {
        out.resize(w->clientWidth, w->clientHeight, 0xFFFFFF);
        composeInto(out, w, 0, 0, clientRectOf(w));
        // The full picture was just drawn, so the waiting areas are covered.
        st().pending.erase(topLevelId);
    }
    if (w)
        composePending(topLevelId);
    return out;
}

void setPresenter(Presenter* p) {
    st().presenter = p;
}
Presenter* presenter() {
    return st().presenter;
}

// ---- queue
// ---------------------------------------------------------------------------------------------
bool hasPendingWork() {
    WmState& s = st();
    if (!s.posted.empty()) {
        for (const MSG& m : s.posted)
            if (m.message != WM_QUIT)
                return true;
    }
    for (std::uint32_t id : s.order)
        if (Window* w = window(id); w && paintDue(w))
            return true;
    return anyDueTimer();
}

// Picks the next message by rank: posted ones in order, then the quit, then painting, then timers.
// Paint and timer messages are made up on the spot from state and not stored, so repeated
// invalidations merge into one WM_PAINT. With remove false, queue and flags stay as they are.
bool nextMessage(MSG* out, HWND filter, UINT minMsg, UINT maxMsg, bool remove) {
    WmState& s = st();
    for (auto it = s.posted.begin(); it != s.posted.end(); ++it) {
        if (it->message == WM_QUIT)
            continue;
        if (!matches(*it, filter, minMsg, maxMsg))
            continue;
        *out = *it;
        if (remove)
            s.posted.erase(it);
        return true;
    }
    // Reached when no posted message matched, which lets the program finish its queued work before
    // it sees the quit.
    if (s.quitPosted && !filter &&
        (minMsg == 0 && maxMsg == 0 ? true : (WM_QUIT >= minMsg && WM_QUIT <= maxMsg))) {
        *out = MSG{};
        out->message = WM_QUIT;
        out->wParam = static_cast<WPARAM>(s.quitCode);
        stamp(out);
        if (remove)
            s.quitPosted = false;
        return true;
    }
    const bool paintWanted =
        (minMsg == 0 && maxMsg == 0) || (WM_PAINT >= minMsg && WM_PAINT <= maxMsg);
    if (paintWanted) {
        for (std::uint32_t id : s.order) {
            Window* w = window(id);
            if (!w || !paintDue(w))
                continue;
            if (filter && !isDescendantOrSelf(id, handleId(filter)))
                continue;
            *out = MSG{handleOf(w), WM_PAINT, 0, 0, 0, {0, 0}};
            stamp(out);
            return true; // WM_PAINT stays due until the window is validated
        }
    }
    const bool timerWanted =
        (minMsg == 0 && maxMsg == 0) || (WM_TIMER >= minMsg && WM_TIMER <= maxMsg);
    if (timerWanted) {
        // The due timer made first wins. Since due is a flag and not a count, several host ticks
        // before delivery give one WM_TIMER.
        Timer* best = nullptr;
        for (Timer& t : s.timers) {
            if (!t.due)
                continue;
            if (filter && !isDescendantOrSelf(t.window, handleId(filter)))
                continue;
            if (!best || t.serial < best->serial)
                best = &t;
        }
        if (best) {
            *out = MSG{makeHandle<HWND>(best->window),       WM_TIMER, best->id,
                       reinterpret_cast<LPARAM>(best->proc), 0,        {0, 0}};
            stamp(out);
            if (remove)
                best->due = false;
            return true;
        }
    }
    return false;
}

// Delivers messages until none is left and returns how many it took, not counting a quit. The host
// calls it through the dispatcher, and the test hooks call it after each simulated input. It can
// be entered again from inside a handler.
int pumpAll() {
    WmState& s = st();
    // The check lets 65 pumps nest and turns the 66th away, before the stack runs out.
    if (s.pumpDepth > 64)
        return 0; // a runaway nesting of modal loops
    ++s.pumpDepth;
    int count = 0;
    MSG m;
    while (nextMessage(&m, nullptr, 0, 0, true)) {
        if (m.message == WM_QUIT) {
            // A nested loop leaves the quit message for the main loop.
            s.quitPosted = true;
            break;
        }
        ++count;
        // A filter that returns true has dealt with the message, so it is neither translated nor
        // dispatched, though it is still counted.
        if (s.preTranslate && s.preTranslate(m))
            continue;
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
    --s.pumpDepth;
    return count;
}

// Queues input from the host. A mouse move merges only with a move at the very end of the queue,
// for the same window and the same keys. A click in between prevents merging, so positions before
// and after it stay distinct.
void postInput(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    WmState& s = st();
    if (msg == WM_MOUSEMOVE && !s.posted.empty()) {
        MSG& last = s.posted.back();
        if (last.message == WM_MOUSEMOVE && last.hwnd == hwnd && last.wParam == wp) {
            last.lParam = lp; // moves coalesce, as on the original platform
            return;
        }
    }
    PostMessageA(hwnd, msg, wp, lp);
}

// A writable reference to the code that the test hook quitCode reports.
int& quitCodeRef() {
    return st().lastQuit;
}

void setPreTranslate(std::function<bool(MSG&)> filter) {
    st().preTranslate = std::move(filter);
}

// ---- host side
// -------------------------------------------------------------------------------------
void hostMouse(std::uint32_t topId, UINT msg, int x, int y, UINT keys) {
    Window* top = window(topId);
    if (!top || !top->enabled)
        return;
    WmState& s = st();
    std::uint32_t target = 0;
    x = clampCoordinate(x);
    y = clampCoordinate(y);
    int lx = x, ly = y;
    // The capture counts only for events of its own top-level window; elsewhere the normal search
    // applies.
    if (s.capture != 0 && topLevelOf(s.capture) == topId) {
        target = s.capture;
        POINT o = clientOriginOnScreen(window(target));
        POINT t = clientOriginOnScreen(top);
        // Moves the point between two client origins by way of the screen. With the top's origin
        // at (100, 120) and the target's at (110, 125), the point (30, 10) becomes (20, 5).
        lx = x + t.x - o.x;
        ly = y + t.y - o.y;
    } else {
        target = childAt(topId, x, y, &lx, &ly);
    }
    Window* w = window(target);
    // A disabled target swallows the event; it is not passed on to the parent.
    if (!w || !w->enabled)
        return;
    // Coordinates can be negative under capture or on a border. Going through short keeps the sign
    // in 16 bits: -5 is packed as 0xFFFB, and the receiver must read it back as a signed value.
    postInput(handleOf(w), msg, keys,
              MAKELPARAM(static_cast<WORD>(static_cast<short>(lx)),
                         static_cast<WORD>(static_cast<short>(ly))));
}

// Keys go to the focus window when it lies in this top-level window, otherwise to the top-level
// window itself. The 1 in lParam is the repeat count.
void hostKey(std::uint32_t topId, UINT msg, UINT vk) {
    Window* top = window(topId);
    if (!top || !top->enabled)
        return;
    std::uint32_t target = st().focus;
    if (target == 0 || topLevelOf(target) != topId)
        target = topId;
    PostMessageA(makeHandle<HWND>(target), msg, vk, 1);
}

// Starts the usual closing chain: WM_SYSCOMMAND, then WM_CLOSE and DestroyWindow by way of
// DefWindowProcA. A program can stop it at either message. A disabled window, such as one behind a
// modal dialog, ignores the close box.
void hostClose(std::uint32_t topId) {
    Window* top = window(topId);
    if (!top || !top->enabled)
        return;
    PostMessageA(handleOf(top), WM_SYSCOMMAND, SC_CLOSE, 0);
}

// Takes the client size the host reports; 0 by 0 is read as minimized.
void hostResized(std::uint32_t topId, int width, int height) {
    Window* w = window(topId);
    if (!w)
        return;
    width = clampExtent(width);
    height = clampExtent(height);
    // Also absorbs the host's echo of a size that was set from this side.
    if (width == w->clientWidth && height == w->clientHeight)
        return;
    if (width == 0 && height == 0)
        w->minimized = true;
    else if (w->minimized)
        w->minimized = false;
    // placeWindow wants the outer size, so the menu bar is added back: 640 by 480 with a 20-pixel
    // bar is passed as 640 by 500.
    placeWindow(w, w->rect.left, w->rect.top, width, height + w->clientTop, false, true);
}

// Records the new position and nothing more: no message is sent and nothing is composed, because
// the picture does not depend on where the window stands.
void hostMoved(std::uint32_t topId, int x, int y) {
    Window* w = window(topId);
    if (!w)
        return;
    const int dx = x - w->rect.left, dy = y - w->rect.top;
    OffsetRect(&w->rect, dx, dy);
}

void hostMenuCommand(std::uint32_t topId, UINT id) {
    Window* w = window(topId);
    if (!w || !w->enabled)
        return;
    // A zero high word and a zero lParam are how WM_COMMAND says that it came from a menu and not
    // from a control.
    PostMessageA(handleOf(w), WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

// Sent directly and not posted, so the program reacts, for instance in a status line, before the
// call returns.
void hostMenuSelect(std::uint32_t topId, UINT id, UINT flags, HMENU m) {
    Window* w = window(topId);
    if (!w)
        return;
    SendMessageA(handleOf(w), WM_MENUSELECT, MAKEWPARAM(id, flags), reinterpret_cast<LPARAM>(m));
}

// ---- resets
// ------------------------------------------------------------------------------------------
void resetWindows() {
    WmState& s = st();
    std::vector<std::uint32_t> tops;
    for (std::uint32_t id : s.order)
        if (Window* w = window(id); w && w->parent == 0)
            tops.push_back(id);
    // An owned dialog may already have gone with its owner; destroyTree does nothing for an id
    // that no longer exists.
    for (std::uint32_t id : tops)
        destroyTree(id);
    s.windows.clear();
    s.order.clear();
    s.composed.clear();
    s.pending.clear();
    s.posted.clear();
    s.quitPosted = false;
    s.lastQuit = -1;
    s.focus = s.capture = 0;
    // Built-in classes stay; the program's own go, so its next run can register them again.
    for (auto it = s.classes.begin(); it != s.classes.end();) {
        if (it->second.system)
            ++it;
        else
            it = s.classes.erase(it);
    }
}

// Covers thread timers too, which resetWindows leaves because they belong to no window.
void resetTimers() {
    for (const Timer& t : st().timers)
        host::removeTimer(t.hostId);
    st().timers.clear();
}

} // namespace win32::core

using namespace win32::core;

// ---- classes
// -------------------------------------------------------------------------------------------
ATOM WINAPI RegisterClassExA(const WNDCLASSEXA* wc) {
    // Needs a procedure and a name in text; a number in place of the name is refused here and in
    // CreateWindowExA.
    if (!wc || !wc->lpszClassName || IS_INTRESOURCE(wc->lpszClassName) || !wc->lpfnWndProc)
        return 0;
    const std::string key = lower(wc->lpszClassName);
    auto& classes = st().classes;
    // A program may register over a built-in class, but not over one of its own.
    if (auto it = classes.find(key); it != classes.end() && !it->second.system)
        return 0; // already there
    WindowClass c;
    c.name = wc->lpszClassName;
    c.style = wc->style;
    c.proc = wc->lpfnWndProc;
    c.instance = wc->hInstance;
    c.icon = wc->hIcon;
    c.smallIcon = wc->hIconSm;
    c.cursor = wc->hCursor;
    c.background = wc->hbrBackground;
    // The menu field holds either a small number or a text pointer. They are told apart here, so
    // CreateWindowExA can pass on the right form.
    if (wc->lpszMenuName) {
        if (IS_INTRESOURCE(wc->lpszMenuName))
            c.menuId = LOWORD(wc->lpszMenuName);
        else
            c.menuName = wc->lpszMenuName;
    }
    classes[key] = c;
    static ATOM atom = 0xC000;
    // A fresh number per registration, starting at 0xC001. It serves as a sign of success, since
    // classes are looked up by text.
    return ++atom;
}

BOOL WINAPI UnregisterClassA(LPCSTR className, HINSTANCE) {
    if (!className || IS_INTRESOURCE(className))
        return FALSE;
    auto& classes = st().classes;
    auto it = classes.find(lower(className));
    if (it == classes.end() || it->second.system)
        return FALSE;
    classes.erase(it);
    return TRUE;
}

DWORD WINAPI GetClassLongA(HWND hwnd, int index) {
    return static_cast<DWORD>(GetClassLongPtrA(hwnd, index));
}

DWORD WINAPI SetClassLongA(HWND hwnd, int index, LONG value) {
    return static_cast<DWORD>(SetClassLongPtrA(hwnd, index, value));
}

// Reads the class record shared by the window's whole class; 0 stands for an unknown window, class
// or index as well as for an empty field.
ULONG_PTR WINAPI GetClassLongPtrA(HWND hwnd, int index) {
    Window* w = window(hwnd);
    if (!w)
        return 0;
    const WindowClass* c = classOf(w);
    if (!c)
        return 0;
    switch (index) {
    case GCL_HBRBACKGROUND:
        return reinterpret_cast<ULONG_PTR>(c->background);
    case GCL_HICON:
        return reinterpret_cast<ULONG_PTR>(c->icon);
    case GCL_HICONSM:
        return reinterpret_cast<ULONG_PTR>(c->smallIcon);
    case GCL_HCURSOR:
        return reinterpret_cast<ULONG_PTR>(c->cursor);
    case GCL_STYLE:
        return c->style;
    case GCL_WNDPROC:
        return reinterpret_cast<ULONG_PTR>(c->proc);
    default:
        return 0;
    }
}

// Changes the shared class record and returns the old value. A new background brush shows at the
// next erase, since DefWindowProcA reads the class afresh.
ULONG_PTR WINAPI SetClassLongPtrA(HWND hwnd, int index, LONG_PTR value) {
    Window* w = window(hwnd);
    if (!w)
        return 0;
    auto it = st().classes.find(lower(w->className));
    if (it == st().classes.end())
        return 0;
    WindowClass& c = it->second;
    ULONG_PTR old = 0;
    switch (index) {
    case GCL_HBRBACKGROUND:
        old = reinterpret_cast<ULONG_PTR>(c.background);
        c.background = reinterpret_cast<HBRUSH>(value);
        break;
    case GCL_HICON:
        old = reinterpret_cast<ULONG_PTR>(c.icon);
        c.icon = reinterpret_cast<HICON>(value);
        break;
    case GCL_HICONSM:
        old = reinterpret_cast<ULONG_PTR>(c.smallIcon);
        c.smallIcon = reinterpret_cast<HICON>(value);
        break;
    case GCL_HCURSOR:
        old = reinterpret_cast<ULONG_PTR>(c.cursor);
        c.cursor = reinterpret_cast<HCURSOR>(value);
        break;
    case GCL_STYLE:
        old = c.style;
        c.style = static_cast<UINT>(value);
        break;
    default:
        return 0;
    }
    return old;
}

LONG WINAPI GetWindowLongA(HWND hwnd, int index) {
    return static_cast<LONG>(GetWindowLongPtrA(hwnd, index));
}
LONG WINAPI SetWindowLongA(HWND hwnd, int index, LONG value) {
    return static_cast<LONG>(SetWindowLongPtrA(hwnd, index, value));
}

LONG_PTR WINAPI GetWindowLongPtrA(HWND hwnd, int index) {
    Window* w = window(hwnd);
    if (!w)
        return 0;
    switch (index) {
    case GWL_STYLE:
        return static_cast<LONG>(w->style);
    case GWL_EXSTYLE:
        return static_cast<LONG>(w->exStyle);
    case GWL_ID:
        return w->controlId;
    case GWL_HWNDPARENT:
        // A child reports its parent; a top-level window reports its owner, or 0 when it has none.
        return static_cast<LONG_PTR>(w->parent ? w->parent : w->owner);
    case GWL_WNDPROC:
        return reinterpret_cast<LONG_PTR>(w->proc);
    case GWL_HINSTANCE:
        return reinterpret_cast<LONG_PTR>(w->instance);
    default: {
        // Other indexes live in a per-window map: any index may be used without being declared,
        // and one that was not set reads as 0.
        auto it = w->longs.find(index);
        return it == w->longs.end() ? 0 : it->second;
    }
    }
}

LONG_PTR WINAPI SetWindowLongPtrA(HWND hwnd, int index, LONG_PTR value) {
    Window* w = window(hwnd);
    if (!w)
        return 0;
    // Taken before the change. For GWL_WNDPROC this is the procedure a subclass hands to
    // CallWindowProcA to reach the earlier behaviour.
    LONG_PTR old = GetWindowLongPtrA(hwnd, index);
    switch (index) {
    case GWL_STYLE:
        // Stores the bits alone. Showing, enabling and sizing go through their own calls, which
        // keep flags and style in step.
        w->style = static_cast<DWORD>(value);
        break;
    case GWL_EXSTYLE:
        w->exStyle = static_cast<DWORD>(value);
        break;
    case GWL_ID:
        w->controlId = static_cast<int>(value);
        break;
    case GWL_WNDPROC:
        w->proc = reinterpret_cast<WNDPROC>(value);
        break;
    default:
        w->longs[index] = value;
        break;
    }
    return old;
}

// ---- windows
// ---------------------------------------------------------------------------------------------
HWND WINAPI CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x,
                            int y, int width, int height, HWND parent, HMENU menuHandle,
                            HINSTANCE instance, LPVOID param) {
    ensureDispatcher();
    if (!className || IS_INTRESOURCE(className))
        return nullptr;
    WmState& s = st();
    auto cit = s.classes.find(lower(className));
    if (cit == s.classes.end())
        return nullptr;
    // A copy, since the procedures called below may register or remove classes and invalidate the
    // iterator.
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

    // From here the steps must keep their order: the record enters the map before any message is
    // sent, because the procedure gets a handle and each call it makes looks that handle up.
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
        // For a child the menu argument carries the control's id.
        w->controlId = static_cast<int>(reinterpret_cast<std::uintptr_t>(menuHandle));
        if (style & WS_BORDER)
            w->clientLeft = w->clientTop = 1;
    } else {
        // An owner given as a child is replaced by its top-level window, so the owned window goes
        // when that top level does.
        w->owner = parentWindow ? topLevelOf(parentWindow->id) : 0;
        HMENU m = menuHandle;
        // The menu passed to the call wins; the class menu is used only without one.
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
        // Without a host window the menu bar is taken to be 20 pixels high. This has to be settled
        // before computeClient subtracts it.
        if (w->menu)
            w->clientTop =
                s.presenter && w->hostWindow ? s.presenter->menuBarHeight(w->hostWindow) : 20;
        if (x == CW_USEDEFAULT) {
            // Default positions step by 24 pixels and start over after eight windows: 40, 64 and
            // so on up to 208, then 40 again.
            static int cascade = 0;
            x = 40 + (cascade % 8) * 24;
            y = 40 + (cascade % 8) * 24;
            ++cascade;
        }
        // A default width sets the height too: on a 1920 by 1080 screen the window gets 1440 by
        // 810.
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

    // The structure's fields run from back to front, with height before width and y before x.
    CREATESTRUCTA cs{
        param,      instance,  menuHandle, parent, height, width, y, x, static_cast<LONG>(style),
        windowName, className, exStyle};
    // This arrives before WM_NCCREATE, so a procedure must cope with it before it has set up
    // anything of its own.
    if (!child) {
        MINMAXINFO mmi{};
        callProc(w, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
        if (!(w = window(id)))
            return nullptr;
    }
    // Zero from WM_NCCREATE or -1 from WM_CREATE refuses the window, and the half-made one is
    // taken down. That goes by id, since the handler may already have destroyed it.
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
    // A child learns its size at once; a top-level window waits for its first ShowWindow.
    if (child) {
        sendSizeAndMove(w);
        if (!(w = window(id)))
            return nullptr;
    }
    if (style & WS_VISIBLE) {
        // The bit is dropped so that the style does not claim visibility before ShowWindow, which
        // sets it again, has run.
        w->style &= ~WS_VISIBLE;
        ShowWindow(makeHandle<HWND>(id), SW_SHOW);
    }
    return window(id) ? makeHandle<HWND>(id) : nullptr;
}

BOOL WINAPI DestroyWindow(HWND hwnd) {
    Window* w = window(hwnd);
    if (!w)
        return FALSE;
    // A call from inside the window's own destruction succeeds without starting it twice.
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
    // Nothing to do when the state already fits. Maximize, minimize and restore still go on,
    // because they change a window that is already visible, and so does a window that has not been
    // told its size.
    if (show == static_cast<bool>(wasVisible) && w->sizeSent && cmdShow != SW_SHOWMAXIMIZED &&
        cmdShow != SW_MINIMIZE && cmdShow != SW_RESTORE)
        return wasVisible;
    if (show != static_cast<bool>(wasVisible)) {
        callProc(w, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
        if (!(w = window(id)))
            return wasVisible;
    }
    // Set after WM_SHOWWINDOW, so its handler still sees the old state, and before the first
    // WM_SIZE, so that one sees the new state.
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
    // The first showing delivers the WM_SIZE and WM_MOVE that creation held back.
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
        // Draws the parent and siblings where the hidden child was; its rectangle is in the
        // parent's client coordinates.
        Window* p = window(w->parent);
        if (p) {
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
    // Paints at once, ahead of anything queued. If the procedure did not validate, the region is
    // dropped, so the window is not asked again for the same area.
    if (paintDue(w)) {
        SendMessageA(hwnd, WM_PAINT, 0, 0);
        if ((w = window(hwnd)) && paintDue(w))
            w->update = Region{};
    }
    return TRUE;
}

// Returns whether the window was disabled before. WM_ENABLE is sent on a real change only, after
// flag, style bit and host window agree.
BOOL WINAPI EnableWindow(HWND hwnd, BOOL enable) {
    Window* w = window(hwnd);
    if (!w)
        return FALSE;
    const BOOL wasDisabled = !w->enabled;
    const bool now = enable != FALSE;
    if (w->enabled == now)
        return wasDisabled;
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
    // Starts from the client corner on the screen and steps back over the border to the outer
    // corner.
    POINT o = clientOriginOnScreen(w);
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
    if (w->parent)
        return makeHandle<HWND>(w->parent);
    return w->owner ? makeHandle<HWND>(w->owner) : nullptr;
}

HWND WINAPI GetDlgItem(HWND dialog, int id) {
    Window* w = window(dialog);
    if (!w)
        return nullptr;
    // Searches direct children only; with equal ids the first in the list wins.
    for (std::uint32_t k : w->children)
        if (Window* c = window(k); c && c->controlId == id)
            return makeHandle<HWND>(k);
    return nullptr;
}

int WINAPI GetDlgCtrlID(HWND hwnd) {
    Window* w = window(hwnd);
    return w && w->parent ? w->controlId : 0;
}

// Moves the focus, or clears it when given null, and returns the window that had it, or null if
// that one is gone.
HWND WINAPI SetFocus(HWND hwnd) {
    WmState& s = st();
    const std::uint32_t old = s.focus;
    if (hwnd && !window(hwnd))
        return nullptr;
    const std::uint32_t next = handleId(hwnd);
    if (old == next)
        return makeHandle<HWND>(old);
    // Changed before either message, so GetFocus inside a handler gives the new window.
    s.focus = next;
    if (Window* o = window(old))
        callProc(o, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    // The WM_KILLFOCUS handler may have moved the focus again or destroyed the new window; then
    // this message would be out of date and is left out.
    if (Window* n = window(next); n && s.focus == next)
        callProc(n, WM_SETFOCUS, reinterpret_cast<WPARAM>(makeHandle<HWND>(old)), 0);
    return window(old) ? makeHandle<HWND>(old) : nullptr;
}

HWND WINAPI GetFocus(void) {
    return window(st().focus) ? makeHandle<HWND>(st().focus) : nullptr;
}

// There is no separate record of activation: the active window is the top level of the focus
// window, and null without focus.
HWND WINAPI GetActiveWindow(void) {
    const std::uint32_t f = st().focus;
    return f ? makeHandle<HWND>(topLevelOf(f)) : nullptr;
}

HWND WINAPI SetCapture(HWND hwnd) {
    const std::uint32_t old = st().capture;
    // A handle that names no window releases the capture.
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
    // Text is set and read through messages, so a control that handles WM_SETTEXT or WM_GETTEXT
    // itself is respected.
    return static_cast<BOOL>(
        SendMessageA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")));
}

int WINAPI GetWindowTextA(HWND hwnd, LPSTR buffer, int maxCount) {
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

// ---- messages
// ----------------------------------------------------------------------------------------
LRESULT WINAPI SendMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = window(hwnd);
    if (!w)
        return 0;
    return callProc(w, msg, wParam, lParam);
}

LRESULT WINAPI CallWindowProcA(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!proc)
        return 0;
    return proc(hwnd, msg, wParam, lParam);
}

// A null window is allowed and queues a message for no window; a stale handle is refused. The wake
// lets a waiting host notice the new work.
BOOL WINAPI PostMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (hwnd && !window(hwnd))
        return FALSE;
    ensureDispatcher();
    MSG m{hwnd, msg, wParam, lParam, 0, {0, 0}};
    stamp(&m);
    st().posted.push_back(m);
    host::wake();
    return TRUE;
}

void WINAPI PostQuitMessage(int exitCode) {
    WmState& s = st();
    s.quitPosted = true;
    s.quitCode = exitCode;
    s.lastQuit = exitCode;
    host::wake();
}

BOOL WINAPI PeekMessageA(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeMsg) {
    if (!msg)
        return FALSE;
    if (hwnd && !window(hwnd))
        return FALSE;
    // Lets the host turn waiting events into messages first; without it a loop that only peeks
    // would not see new input.
    host::processPendingEvents();
    return nextMessage(msg, hwnd, filterMin, filterMax, (removeMsg & PM_REMOVE) != 0) ? TRUE
                                                                                      : FALSE;
}

BOOL WINAPI GetMessageA(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax) {
    // A return of -1 marks bad arguments, so a loop that tests for non-zero keeps running on it; 0
    // is kept for the quit.
    if (!msg)
        return -1;
    if (hwnd && !window(hwnd))
        return -1;
    ensureDispatcher();
    for (;;) {
        if (nextMessage(msg, hwnd, filterMin, filterMax, true))
            return msg->message == WM_QUIT ? FALSE : TRUE;
        // The wait says false only when nothing more can happen (a test's script is done): the
        // loop ends as though the program had quit.
        if (!host::wait() && !hasPendingWork() && !st().quitPosted) {
            *msg = MSG{};
            msg->message = WM_QUIT;
            return FALSE;
        }
    }
}

BOOL WINAPI WaitMessage(void) {
    if (!hasPendingWork())
        host::wait();
    return TRUE;
}

BOOL WINAPI TranslateMessage(const MSG* msg) {
    // Makes WM_CHAR from WM_KEYDOWN, posted to the back of the queue. Only Return, Escape, Tab,
    // Backspace, Space, digits and letters are covered.
    if (!msg || msg->message != WM_KEYDOWN)
        return FALSE;
    const UINT vk = static_cast<UINT>(msg->wParam);
    char c = 0;
    if (vk == VK_RETURN || vk == VK_ESCAPE || vk == VK_TAB || vk == VK_BACK || vk == VK_SPACE)
        c = static_cast<char>(vk);
    else if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z'))
        c = static_cast<char>(vk >= 'A' ? vk + 32 : vk);
    if (!c)
        return FALSE;
    PostMessageA(msg->hwnd, WM_CHAR, static_cast<WPARAM>(c), msg->lParam);
    return TRUE;
}

LRESULT WINAPI DispatchMessageA(const MSG* msg) {
    if (!msg)
        return 0;
    if (msg->message == WM_TIMER && msg->lParam != 0) {
        // Only a procedure handed to SetTimer is called: any other number (a stray or forged
        // timer message) is refused, never jumped to.
        auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
        const bool ours = std::any_of(st().timers.begin(), st().timers.end(),
                                      [proc](const Timer& t) { return t.proc == proc; });
        if (ours)
            proc(msg->hwnd, WM_TIMER, msg->wParam, static_cast<DWORD>(host::nowMs()));
        return 0;
    }
    // A message posted to a window that was destroyed meanwhile ends here without harm to the
    // loop.
    Window* w = window(msg->hwnd);
    if (!w)
        return 0;
    const LRESULT r = callProc(w, msg->message, msg->wParam, msg->lParam);
    if (msg->message == WM_PAINT) {
        // A procedure that never validates would be asked to paint forever.
        if ((w = window(msg->hwnd)) && paintDue(w)) {
            w->update = Region{};
            w->updateErase = false;
        }
    }
    return r;
}

// What happens to messages a procedure does not handle. Messages not listed give 0, which for
// WM_CREATE means go on.
LRESULT WINAPI DefWindowProcA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = window(hwnd);
    if (!w)
        return 0;
    switch (msg) {
    case WM_NCCREATE:
        return TRUE;
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_SYSCOMMAND:
        // The system uses the low four bits of the command for itself, so they are masked off
        // before comparing.
        if ((wParam & 0xFFF0) == SC_CLOSE)
            SendMessageA(hwnd, WM_CLOSE, 0, 0);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // The pair does no drawing beyond the background, but it empties the update region, and
        // the window stops being due for painting.
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND: {
        const WindowClass* c = classOf(w);
        // Returning 0 says that nothing was erased; BeginPaint passes that on to the program in
        // fErase.
        if (!c || !c->background)
            return 0;
        RECT r;
        GetClientRect(hwnd, &r);
        FillRect(reinterpret_cast<HDC>(wParam), &r, c->background);
        return 1;
    }
    case WM_SETTEXT:
        w->text = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
        if (w->parent == 0 && w->hostWindow && st().presenter)
            st().presenter->setTitle(w->hostWindow, w->text);
        return TRUE;
    case WM_GETTEXT: {
        if (wParam == 0 || lParam == 0)
            return 0;
        // The count includes the closing zero: a buffer of 10 receives at most 9 characters and
        // the terminator, and the result is 9.
        const std::size_t n = std::min<std::size_t>(w->text.size(), wParam - 1);
        std::memcpy(reinterpret_cast<char*>(lParam), w->text.data(), n);
        reinterpret_cast<char*>(lParam)[n] = 0;
        return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(w->text.size());
    default:
        return 0;
    }
}

// ---- painting
// ----------------------------------------------------------------------------------------
BOOL WINAPI InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    // Without a window each top-level window is invalidated; their children are not.
    if (!hwnd) {
        for (std::uint32_t id : st().order)
            if (Window* w = window(id); w && w->parent == 0)
                InvalidateRect(handleOf(w), nullptr, erase);
        return TRUE;
    }
    Window* w = window(hwnd);
    if (!w)
        return FALSE;
    RECT r = rect ? *rect : clientRectOf(w);
    // Rectangles stored bottom-up or right-to-left still name the same area.
    if (r.left > r.right)
        std::swap(r.left, r.right);
    if (r.top > r.bottom)
        std::swap(r.top, r.bottom);
    // The region is kept inside the client area, so a rectangle wholly outside adds nothing and
    // does not make a paint due.
    r = intersect(r, clientRectOf(w));
    if (rectEmpty(r))
        return TRUE;
    w->update.add(r);
    // Once asked for, erasing stays wanted until the region is painted or validated, even if later
    // calls do not ask for it.
    if (erase)
        w->updateErase = true;
    host::wake();
    return TRUE;
}

BOOL WINAPI ValidateRect(HWND hwnd, const RECT* rect) {
    Window* w = window(hwnd);
    if (!w)
        return FALSE;
    if (!rect) {
        w->update = Region{};
        w->updateErase = false;
    } else {
        w->update.subtract(*rect);
        // With nothing left to paint, the wish to erase lapses too.
        if (w->update.empty())
            w->updateErase = false;
    }
    return TRUE;
}

BOOL WINAPI GetUpdateRect(HWND hwnd, LPRECT rect, BOOL) {
    Window* w = window(hwnd);
    if (!w)
        return FALSE;
    if (rect)
        *rect = w->update.empty() ? RECT{0, 0, 0, 0} : w->update.bounds();
    return !w->update.empty();
}

// Opens a paint: takes over the update region, makes a DC for it and has the background erased if
// that was asked for.
HDC WINAPI BeginPaint(HWND hwnd, LPPAINTSTRUCT paint) {
    Window* w = window(hwnd);
    if (!w || !paint)
        return nullptr;
    Region region = w->update;
    const bool erase = w->updateErase;
    // Emptied before any drawing, so an invalidation during the paint starts a new region and
    // leads to another WM_PAINT instead of being lost.
    w->update = Region{};
    w->updateErase = false;
    HDC dc = windowDc(w->id, true, &region);
    *paint = PAINTSTRUCT{};
    paint->hdc = dc;
    paint->rcPaint = region.empty() ? RECT{0, 0, 0, 0} : region.bounds();
    paint->fErase = FALSE;
    if (erase) {
        // Comes after the DC is made, since WM_ERASEBKGND carries that DC in wParam.
        const LRESULT erased = SendMessageA(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
        paint->fErase = erased == 0 ? TRUE : FALSE;
    }
    return dc;
}

BOOL WINAPI EndPaint(HWND hwnd, const PAINTSTRUCT* paint) {
    if (!paint)
        return FALSE;
    ReleaseDC(hwnd, paint->hdc);
    return TRUE;
}

HDC WINAPI GetDC(HWND hwnd) {
    if (!hwnd)
        return windowDc(0, false, nullptr);
    Window* w = window(hwnd);
    if (!w)
        return nullptr;
    return windowDc(w->id, false, nullptr);
}

// ---- timers
// -------------------------------------------------------------------------------------------
UINT_PTR WINAPI SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc) {
    ensureDispatcher();
    WmState& s = st();
    std::uint32_t wid = 0;
    if (hwnd) {
        Window* w = window(hwnd);
        if (!w)
            return 0;
        wid = w->id;
    } else {
        // Thread timers get an id of the layer's choosing unless an existing one is named.
        bool exists = false;
        for (const Timer& t : s.timers)
            if (t.window == 0 && t.id == id)
                exists = true;
        // A caller must use the returned id for a thread timer, since an id that names no existing
        // timer is replaced.
        if (!exists)
            id = ++s.nextThreadTimer;
    }
    for (auto it = s.timers.begin(); it != s.timers.end(); ++it) {
        if (it->window == wid && it->id == id) {
            host::removeTimer(it->hostId);
            s.timers.erase(it);
            break;
        }
    }
    Timer t;
    t.window = wid;
    t.id = id;
    t.proc = proc;
    t.serial = ++s.timerSerial;
    const std::uint64_t serial = t.serial;
    // Intervals below 10 ms are raised to 10. The callback holds the serial and no pointer,
    // because the vector moves its entries as timers come and go; a timer already removed simply
    // finds no match.
    t.hostId = host::addTimer(static_cast<int>(std::max<UINT>(elapseMs, 10)), [serial] {
        for (Timer& x : st().timers)
            if (x.serial == serial)
                x.due = true;
        host::wake();
    });
    s.timers.push_back(t);
    if (!hwnd)
        return id;
    // Zero would read as failure, so a window timer with id 0 reports 1.
    return id != 0 ? id : 1;
}

// A tick that is due but not yet delivered goes with the entry, so no WM_TIMER for it follows.
BOOL WINAPI KillTimer(HWND hwnd, UINT_PTR id) {
    WmState& s = st();
    const std::uint32_t wid = hwnd ? handleId(hwnd) : 0;
    if (hwnd && !window(hwnd))
        return FALSE;
    for (auto it = s.timers.begin(); it != s.timers.end(); ++it) {
        if (it->window == wid && it->id == id) {
            host::removeTimer(it->hostId);
            s.timers.erase(it);
            return TRUE;
        }
    }
    return FALSE;
}

// ---- test hooks that belong to the window manager
// ------------------------------------------------------
namespace win32::testing {

// Takes in host events and runs everything they lead to, so a test sees the finished effect when
// the call returns.
int pumpMessages() {
    host::processPendingEvents();
    return pumpAll();
}

// Moves the host's test clock on, then delivers the timers that fell due.
void advance(int ms) {
    host::testing::advance(ms);
    pumpMessages();
}

int quitCode() {
    return st().lastQuit;
}

namespace {
// Simulates input through hostMouse. The point is given in hwnd's client area but the search
// starts again at the top level, so a child, a window in front or the capture may receive it.
void mouse(HWND hwnd, UINT msg, int x, int y, UINT keys) {
    Window* w = window(hwnd);
    if (!w)
        return;
    const std::uint32_t top = topLevelOf(w->id);
    POINT o = clientOriginOnScreen(w);
    POINT t = clientOriginOnScreen(window(top));
    // The clamp comes before the additions, so extreme test values cannot overflow them.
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
    // The button is already up when WM_LBUTTONUP is reported, so its flag is taken out of keys.
    mouse(w, WM_LBUTTONUP, x, y, keys & ~MK_LBUTTON);
}
void click(HWND w, int x, int y) {
    mouseDown(w, x, y);
    mouseUp(w, x, y);
}

// The window given only selects the top level; the focus inside it decides who gets the keys. Down
// and up are both queued before anything runs.
void keyPress(HWND hwnd, UINT vk, bool alt) {
    Window* w = window(hwnd);
    if (!w)
        return;
    const std::uint32_t top = topLevelOf(w->id);
    hostKey(top, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, vk);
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
    // Flags of 0xFFFF with no menu are the Windows signal that the menu was closed.
    hostMenuSelect(handleId(hwnd), 0, 0xFFFF, nullptr);
    pumpMessages();
}

void resizeClient(HWND hwnd, int width, int height) {
    hostResized(handleId(hwnd), width, height);
    pumpMessages();
}

// Reads the window's own surface and not the composed picture, so children lying over the point do
// not show. Points outside give CLR_INVALID.
COLORREF windowPixel(HWND hwnd, int x, int y) {
    Window* w = window(hwnd);
    if (!w || x < 0 || y < 0 || x >= w->surface.width || y >= w->surface.height)
        return CLR_INVALID;
    return toColorRef(w->surface.row(y)[x]);
}

// The window's own surface row by row; pixel (x, y) is at y times the surface width plus x.
std::vector<COLORREF> windowPixels(HWND hwnd) {
    Window* w = window(hwnd);
    if (!w)
        return {};
    std::vector<COLORREF> out(w->surface.pixels.size());
    std::transform(w->surface.pixels.begin(), w->surface.pixels.end(), out.begin(), toColorRef);
    return out;
}

// Counts children as well as top-level windows, which makes it a check that nothing was left
// behind.
int liveWindows() {
    return static_cast<int>(st().windows.size());
}

HWND focusedWindow() {
    return GetFocus();
}

// Reads the stored text without sending WM_GETTEXT, so a control's own answer to that message is
// bypassed.
std::string windowText(HWND hwnd) {
    Window* w = window(hwnd);
    return w ? w->text : std::string();
}

// For a child in the parent's client coordinates, for a top-level window on the screen; zeros when
// there is no such window.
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
