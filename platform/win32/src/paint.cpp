// Painting: invalidation, BeginPaint and erase, and composing windows onto their top-level.
#include "wm.h"

#include "host/host.h"

#include <algorithm>

namespace win32::core {

namespace {

// What a visible child writes when composed at (wx, wy), its window origin: all of its frame
// when it has a border, else its client surface. A see-through child covers nothing.
RECT coverOf(const Window* c, int wx, int wy) {
    if (c->composeFirst)
        return RECT{0, 0, 0, 0};
    if (c->style & WS_BORDER)
        return RECT{wx, wy, wx + (c->rect.right - c->rect.left),
                    wy + (c->rect.bottom - c->rect.top)};
    const int cx = wx + c->clientLeft, cy = wy + c->clientTop;
    return RECT{cx, cy, cx + std::min(c->clientWidth, c->surface.width),
                cy + std::min(c->clientHeight, c->surface.height)};
}

// The children of parent above w in the composing order (all of them when w is null), topmost
// first, and what each covers in parent's client coordinates.
template <class Fn> void coversAbove(const Window* parent, const Window* w, Fn fn) {
    for (std::uint32_t k : parent->children) {
        if (w && k == w->id)
            return;
        if (const Window* c = window(k); c && c->visible)
            if (const RECT r = coverOf(c, c->rect.left, c->rect.top); !rectEmpty(r))
                fn(r);
    }
}

void composeInto(Surface& out, const Window* w, int ox, int oy, Region clip) {
    // w's client origin is at (ox, oy) in the top-level's client coordinates. The picture may
    // be smaller than the client area (a bounded surface). The clip's rectangles are disjoint,
    // so one walk down the tree composes all of them.
    clip.clipTo(RECT{0, 0, out.width, out.height});
    if (clip.empty())
        return;
    // Bottom of the z-order first; group boxes beneath everything.
    std::vector<const Window*> kids;
    for (std::uint32_t k : w->children)
        if (const Window* c = window(k); c && c->visible && c->composeFirst)
            kids.push_back(c);
    for (auto it = w->children.rbegin(); it != w->children.rend(); ++it)
        if (const Window* c = window(*it); c && c->visible && !c->composeFirst)
            kids.push_back(c);
    // The window's own pixels, except where a child is about to cover them anyway.
    Region own = clip;
    own.clipTo(RECT{ox, oy, ox + w->surface.width, oy + w->surface.height});
    for (const Window* c : kids) {
        if (own.empty())
            break;
        const RECT cover = coverOf(c, ox + c->rect.left, oy + c->rect.top);
        if (!rectEmpty(cover))
            own.subtract(cover);
    }
    for (const RECT& area : own.rects) {
        for (int y = area.top; y < area.bottom; ++y) {
            const std::uint32_t* src = w->surface.pixels.data() +
                                       static_cast<std::size_t>(y - oy) * w->surface.width +
                                       (area.left - ox);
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
    const RECT bounds = clip.bounds();
    for (const Window* c : kids) {
        const int wx = ox + c->rect.left;
        const int wy = oy + c->rect.top;
        if (c->style & WS_BORDER) {
            const RECT outer{wx, wy, wx + (c->rect.right - c->rect.left),
                             wy + (c->rect.bottom - c->rect.top)};
            if (!rectEmpty(intersect(outer, bounds)))
                for (const RECT& a : clip.rects) {
                    const RECT frame = intersect(a, outer);
                    for (int y = frame.top; y < frame.bottom; ++y)
                        std::fill(out.row(y) + frame.left, out.row(y) + frame.right, 0x000000u);
                }
        }
        const RECT innerRect{wx + c->clientLeft, wy + c->clientTop,
                             wx + c->clientLeft + c->clientWidth,
                             wy + c->clientTop + c->clientHeight};
        if (rectEmpty(intersect(innerRect, bounds)))
            continue;
        Region inner = clip;
        inner.clipTo(innerRect);
        if (!inner.empty())
            composeInto(out, c, wx + c->clientLeft, wy + c->clientTop, std::move(inner));
    }
}

Region regionOf(const RECT& r) {
    Region g;
    g.add(r);
    return g;
}

// Brings the area of a top-level window's composed picture up to date from the windows'
// surfaces. Returns what changed: the area's bounds within the client area, or all of it when
// the size changed.
RECT composeArea(std::uint32_t topId, Region area) {
    Window* top = window(topId);
    if (!top)
        return RECT{0, 0, 0, 0};
    Surface& out = st().composed[topId];
    if (!out.holds(top->clientWidth, top->clientHeight)) {
        out.resize(top->clientWidth, top->clientHeight, 0xFFFFFF);
        const RECT all = clientRectOf(top);
        composeInto(out, top, 0, 0, regionOf(all));
        st().pending.erase(topId); // all of it is current now
        return all;
    }
    area.clipTo(clientRectOf(top));
    if (area.empty())
        return RECT{0, 0, 0, 0};
    const RECT done = area.bounds();
    composeInto(out, top, 0, 0, std::move(area));
    return done;
}

} // namespace

bool clippedDrawArea(const Window* w, const Region* clip, Region* out) {
    const bool children = (w->style & WS_CLIPCHILDREN) && !w->children.empty();
    const Window* parent = (w->style & WS_CLIPSIBLINGS) ? window(w->parent) : nullptr;
    if (!children && !parent)
        return false;
    Region area;
    if (clip)
        area = *clip;
    else
        area.add(clientRectOf(w));
    bool cut = false;
    const auto take = [&](const RECT& r) {
        if (area.empty() || rectEmpty(intersect(r, area.bounds())))
            return;
        area.subtract(r);
        cut = true;
    };
    if (children)
        coversAbove(w, nullptr, take);
    if (parent) {
        // Siblings are placed in the parent's client area; w draws in its own.
        const int dx = w->rect.left + w->clientLeft, dy = w->rect.top + w->clientTop;
        coversAbove(parent, w->composeFirst ? nullptr : w, [&](RECT r) {
            OffsetRect(&r, -dx, -dy);
            take(r);
        });
    }
    if (!cut)
        return false;
    *out = std::move(area);
    return true;
}

RECT composePending(std::uint32_t topId) {
    auto it = st().pending.find(topId);
    if (it == st().pending.end())
        return RECT{0, 0, 0, 0};
    const Region changed = std::move(it->second);
    st().pending.erase(it);
    const RECT done = changed.bounds();
    composeArea(topId, changed);
    return done;
}

void compose(std::uint32_t topId, const RECT& r) {
    Window* top = window(topId);
    if (!top)
        return;
    const bool resized = !st().composed[topId].holds(top->clientWidth, top->clientHeight);
    const RECT area = composeArea(topId, regionOf(r));
    if (rectEmpty(area))
        return;
    if (st().presenter && top->hostWindow && (resized || isVisibleOnScreen(top)))
        st().presenter->repaint(top->hostWindow, area);
}

// The rectangle r of window w's client area in its top-level's client coordinates.
RECT toTopClient(const Window* w, RECT r, std::uint32_t* topId) {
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

bool paintDue(const Window* w) {
    return !w->update.empty() && isVisibleOnScreen(w);
}

void uncovered(Window* parent, std::uint32_t childId, const RECT& r) {
    if (rectEmpty(r))
        return;
    const std::uint32_t parentId = parent->id;
    std::vector<std::uint32_t> siblings;
    for (std::uint32_t k : parent->children)
        if (const Window* c = window(k);
            k != childId && c && c->visible && (c->style & WS_CLIPSIBLINGS))
            siblings.push_back(k);
    if (parent->style & WS_CLIPCHILDREN)
        InvalidateRect(handleOf(parent), &r, TRUE);
    for (std::uint32_t k : siblings) {
        Window* c = window(k);
        if (!c || c->parent != parentId)
            continue;
        RECT local = r;
        OffsetRect(&local, -(c->rect.left + c->clientLeft), -(c->rect.top + c->clientTop));
        InvalidateRect(handleOf(c), &local, TRUE);
    }
}

void invalidate(HWND hwnd, bool erase) {
    InvalidateRect(hwnd, nullptr, erase ? TRUE : FALSE);
}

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
    if (changed.rects.size() > 16) {
        const RECT all = changed.bounds();
        changed = Region{};
        changed.add(all);
    }
    if (st().presenter && top->hostWindow)
        st().presenter->update(top->hostWindow, t);
}

void flushSurfaces() {
    std::vector<std::uint32_t> tops;
    for (const auto& [id, region] : st().pending)
        tops.push_back(id);
    for (std::uint32_t id : tops) {
        const RECT done = composePending(id);
        Window* top = window(id);
        if (top && !rectEmpty(done) && st().presenter && top->hostWindow && isVisibleOnScreen(top))
            st().presenter->repaint(top->hostWindow, done);
    }
}

const Surface& composed(std::uint32_t topLevelId) {
    Window* w = window(topLevelId);
    Surface& out = st().composed[topLevelId];
    if (w && !out.holds(w->clientWidth, w->clientHeight)) {
        out.resize(w->clientWidth, w->clientHeight, 0xFFFFFF);
        composeInto(out, w, 0, 0, regionOf(clientRectOf(w)));
        st().pending.erase(topLevelId);
    }
    if (w)
        composePending(topLevelId);
    return out;
}

} // namespace win32::core

using namespace win32::core;

BOOL WINAPI InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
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
    r = intersect(r, clientRectOf(w));
    if (rectEmpty(r))
        return TRUE;
    w->update.add(r);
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

HDC WINAPI BeginPaint(HWND hwnd, LPPAINTSTRUCT paint) {
    Window* w = window(hwnd);
    if (!w || !paint)
        return nullptr;
    Region region = w->update;
    const bool erase = w->updateErase;
    w->update = Region{};
    w->updateErase = false;
    HDC dc = windowDc(w->id, true, &region);
    *paint = PAINTSTRUCT{};
    paint->hdc = dc;
    paint->rcPaint = region.empty() ? RECT{0, 0, 0, 0} : region.bounds();
    paint->fErase = FALSE;
    if (erase) {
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
