// GDI: pens, brushes, bitmaps and device contexts, and the software rasteriser that draws with
// them. Every operation is pixel-exact and deterministic: rectangles include left/top and exclude
// right/bottom, lines exclude their end point, ellipses fit inside their box's exclusive edges.
#include "core.h"

#include "host/host.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace win32::core {

// ---- regions
// -------------------------------------------------------------------------------------
namespace {
// The parts of r outside cut, as up to four disjoint rectangles.
void subtractInto(const RECT& r, const RECT& cut, std::vector<RECT>& out) {
    const RECT i = intersect(r, cut);
    if (rectEmpty(i)) {
        out.push_back(r);
        return;
    }
    if (r.top < i.top)
        out.push_back(RECT{r.left, r.top, r.right, i.top});
    if (i.bottom < r.bottom)
        out.push_back(RECT{r.left, i.bottom, r.right, r.bottom});
    if (r.left < i.left)
        out.push_back(RECT{r.left, i.top, i.left, i.bottom});
    if (i.right < r.right)
        out.push_back(RECT{i.right, i.top, r.right, i.bottom});
}
} // namespace

void Region::add(const RECT& r) {
    if (rectEmpty(r))
        return;
    std::vector<RECT> pieces{r};
    for (const RECT& have : rects) {
        std::vector<RECT> next;
        for (const RECT& p : pieces)
            subtractInto(p, have, next);
        pieces.swap(next);
        if (pieces.empty())
            return;
    }
    rects.insert(rects.end(), pieces.begin(), pieces.end());
}

void Region::subtract(const RECT& r) {
    std::vector<RECT> next;
    for (const RECT& have : rects)
        subtractInto(have, r, next);
    rects.swap(next);
}

void Region::clipTo(const RECT& r) {
    std::vector<RECT> next;
    for (const RECT& have : rects) {
        RECT i = intersect(have, r);
        if (!rectEmpty(i))
            next.push_back(i);
    }
    rects.swap(next);
}

RECT Region::bounds() const {
    if (rects.empty())
        return RECT{0, 0, 0, 0};
    RECT b = rects.front();
    for (const RECT& r : rects) {
        b.left = std::min(b.left, r.left);
        b.top = std::min(b.top, r.top);
        b.right = std::max(b.right, r.right);
        b.bottom = std::max(b.bottom, r.bottom);
    }
    return b;
}

bool Region::contains(int x, int y) const {
    for (const RECT& r : rects)
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom)
            return true;
    return false;
}

void Surface::fillPixels(std::uint32_t* p, std::size_t n, std::uint32_t value) {
    if (value == 0) {
        std::memset(p, 0, n * sizeof *p);
        return;
    }
    // The first few one by one, then doubling copies of what is done.
    std::size_t done = std::min<std::size_t>(n, 16);
    std::fill(p, p + done, value);
    while (done < n) {
        const std::size_t k = std::min(done, n - done);
        std::memcpy(p + done, p, k * sizeof *p);
        done += k;
    }
}

void Surface::resize(int w, int h, std::uint32_t fill) {
    const Extent e = surfaceExtent(w, h);
    w = e.width;
    h = e.height;
    if (w == width && h == height)
        return;
    std::vector<std::uint32_t> next(static_cast<std::size_t>(w) * h);
    if (fill != 0)
        fillPixels(next.data(), next.size(), fill);
    for (int y = 0; y < std::min(h, height); ++y)
        std::copy(pixels.begin() + static_cast<std::size_t>(y) * width,
                  pixels.begin() + static_cast<std::size_t>(y) * width + std::min(w, width),
                  next.begin() + static_cast<std::size_t>(y) * w);
    pixels.swap(next);
    width = w;
    height = h;
}

// ---- object table
// ------------------------------------------------------------------------------------
namespace {

struct GdiState {
    std::map<std::uint32_t, std::unique_ptr<GdiObject>> objects;
    std::map<int, std::uint32_t> stock;
    std::uint32_t defaultBitmap = 0;
    std::map<int, std::uint32_t> sysBrushes;
};

GdiState& gs() {
    static GdiState s;
    return s;
}

std::uint32_t add(std::unique_ptr<GdiObject> o) {
    const std::uint32_t id = newId(KindGdi);
    gs().objects[id] = std::move(o);
    return id;
}

GdiObject* find(std::uint32_t id) {
    if (kindOf(id) != KindGdi)
        return nullptr;
    auto it = gs().objects.find(id);
    return it == gs().objects.end() ? nullptr : it->second.get();
}

std::uint32_t makeStock(int index) {
    auto o = std::make_unique<GdiObject>();
    o->stock = true;
    switch (index) {
    case WHITE_BRUSH:
        o->type = GdiType::Brush;
        o->color = 0xFFFFFF;
        break;
    case LTGRAY_BRUSH:
        o->type = GdiType::Brush;
        o->color = 0xC0C0C0;
        break;
    case GRAY_BRUSH:
        o->type = GdiType::Brush;
        o->color = 0x808080;
        break;
    case DKGRAY_BRUSH:
        o->type = GdiType::Brush;
        o->color = 0x404040;
        break;
    case BLACK_BRUSH:
        o->type = GdiType::Brush;
        o->color = 0x000000;
        break;
    case NULL_BRUSH:
        o->type = GdiType::Brush;
        o->hollow = true;
        break;
    case WHITE_PEN:
        o->type = GdiType::Pen;
        o->color = 0xFFFFFF;
        break;
    case BLACK_PEN:
        o->type = GdiType::Pen;
        o->color = 0x000000;
        break;
    case NULL_PEN:
        o->type = GdiType::Pen;
        o->penStyle = PS_NULL;
        break;
    case SYSTEM_FONT:
    case DEFAULT_GUI_FONT:
        o->type = GdiType::Font;
        break;
    default:
        return 0;
    }
    return add(std::move(o));
}

std::uint32_t defaultBitmap() {
    GdiState& s = gs();
    if (!find(s.defaultBitmap)) {
        auto o = std::make_unique<GdiObject>();
        o->type = GdiType::Bitmap;
        o->stock = true;
        o->bits.bitsPerPixel = 1;
        o->bits.resize(1, 1, 0x000000);
        s.defaultBitmap = add(std::move(o));
    }
    return s.defaultBitmap;
}

DWORD sysColor(int index) {
    switch (index) {
    case COLOR_WINDOW:
        return 0xFFFFFF;
    case COLOR_WINDOWTEXT:
        return 0x000000;
    case COLOR_BTNFACE:
        return RGB(240, 240, 240);
    case COLOR_BTNSHADOW:
        return RGB(160, 160, 160);
    case COLOR_GRAYTEXT:
        return RGB(109, 109, 109);
    case COLOR_BTNTEXT:
        return 0x000000;
    case COLOR_BTNHIGHLIGHT:
        return 0xFFFFFF;
    case COLOR_BACKGROUND:
        return RGB(58, 110, 165);
    case COLOR_SCROLLBAR:
        return RGB(200, 200, 200);
    default:
        return RGB(192, 192, 192);
    }
}

// A brush handle: a real brush, or a system colour written as COLOR_x + 1.
bool brushColour(HBRUSH h, std::uint32_t* pixel) {
    const auto v = reinterpret_cast<std::uintptr_t>(h);
    if (v > 0 && v <= 31) {
        *pixel = toPixel(sysColor(static_cast<int>(v) - 1));
        return true;
    }
    GdiObject* b = find(static_cast<std::uint32_t>(v));
    if (!b || b->type != GdiType::Brush || b->hollow)
        return false;
    *pixel = toPixel(b->color);
    return true;
}

// Fills r (inside the surface) with one pixel value: the other rows are copies of the first.
void fillRect(Surface& s, const RECT& r, std::uint32_t pixel) {
    const int n = r.right - r.left;
    std::uint32_t* first = s.row(r.top) + r.left;
    Surface::fillPixels(first, static_cast<std::size_t>(n), pixel);
    for (int y = r.top + 1; y < r.bottom; ++y)
        std::memcpy(s.row(y) + r.left, first, static_cast<std::size_t>(n) * sizeof *first);
}

// One drawing operation on a DC: its surface, its clip, and the area it touched (shown after).
struct Painter {
    GdiObject* dc = nullptr;
    Surface* s = nullptr;
    RECT bounds{}; // surface rectangle
    RECT touched{0, 0, 0, 0};
    bool mono = false;

    explicit Painter(HDC h) {
        dc = gdi(h, GdiType::Dc);
        if (!dc)
            return;
        s = targetOf(dc);
        if (!s)
            return;
        bounds = RECT{0, 0, s->width, s->height};
        mono = s->bitsPerPixel == 1;
    }
    ~Painter() {
        if (dc && s && dc->windowId != 0 && !rectEmpty(touched))
            surfaceChanged(dc->windowId, touched);
    }
    bool ok() const { return s != nullptr; }
    std::uint32_t colourFor(std::uint32_t pixel) const {
        if (!mono)
            return pixel;
        return pixel == 0xFFFFFF ? 0xFFFFFF : 0x000000; // on a mask, only white stays white
    }
    bool visible(int x, int y) const {
        if (x < 0 || y < 0 || x >= s->width || y >= s->height)
            return false;
        return !dc->clipped || dc->clip.contains(x, y);
    }
    void touch(const RECT& r) {
        const RECT c = intersect(r, bounds);
        if (rectEmpty(c))
            return;
        if (rectEmpty(touched))
            touched = c;
        else
            touched = RECT{std::min(touched.left, c.left), std::min(touched.top, c.top),
                           std::max(touched.right, c.right), std::max(touched.bottom, c.bottom)};
    }
    void plot(int x, int y, std::uint32_t pixel) {
        if (!visible(x, y))
            return;
        s->row(y)[x] = colourFor(pixel);
        touch(RECT{x, y, x + 1, y + 1});
    }
    // Calls fn(rect) for the visible parts of r.
    template <class Fn> void pieces(RECT r, Fn fn) {
        r = intersect(r, bounds);
        if (rectEmpty(r))
            return;
        if (!dc->clipped) {
            fn(r);
            touch(r);
            return;
        }
        for (const RECT& c : dc->clip.rects) {
            const RECT i = intersect(r, c);
            if (rectEmpty(i))
                continue;
            fn(i);
            touch(i);
        }
    }
    // Calls fn(x0, x1, y) for the visible runs of the row span [x0, x1).
    template <class Fn> void spans(RECT r, Fn fn) {
        pieces(r, [&](const RECT& i) {
            for (int y = i.top; y < i.bottom; ++y)
                fn(i.left, i.right, y);
        });
    }
    void fill(const RECT& r, std::uint32_t pixel) {
        const std::uint32_t p = colourFor(pixel);
        pieces(r, [&](const RECT& i) { fillRect(*s, i, p); });
    }
    // Sets the visible part of row y (inside the surface) from x0 up to x1 to a pixel value the
    // surface can hold. Leaves touch() to the caller, once for the whole shape.
    void run(long long x0, long long x1, int y, std::uint32_t pixel) {
        const int a = static_cast<int>(std::max<long long>(x0, 0));
        const int b = static_cast<int>(std::min<long long>(x1, s->width));
        if (a >= b)
            return;
        std::uint32_t* line = s->row(y);
        if (!dc->clipped) {
            std::fill(line + a, line + b, pixel);
            return;
        }
        for (const RECT& c : dc->clip.rects) {
            if (y < c.top || y >= c.bottom)
                continue;
            const int l = std::max(a, static_cast<int>(c.left));
            const int r = std::min(b, static_cast<int>(c.right));
            if (l < r)
                std::fill(line + l, line + r, pixel);
        }
    }
};

// A rectangle of wide coordinates, cut to what an int holds (every surface lies well inside).
RECT clampedRect(long long l, long long t, long long r, long long b) {
    const auto c = [](long long v) {
        return static_cast<int>(std::clamp<long long>(v, -(1LL << 30), 1LL << 30));
    };
    return RECT{c(l), c(t), c(r), c(b)};
}

GdiObject* penOf(GdiObject* dc) {
    GdiObject* p = find(dc->pen);
    return p && p->type == GdiType::Pen && p->penStyle != PS_NULL ? p : nullptr;
}
GdiObject* brushOf(GdiObject* dc) {
    GdiObject* b = find(dc->brush);
    return b && b->type == GdiType::Brush && !b->hollow ? b : nullptr;
}

void normalise(int& a, int& b) {
    if (a > b)
        std::swap(a, b);
}

} // namespace

GdiObject* gdiAny(const void* handle) {
    return find(handleId(handle));
}

GdiObject* gdi(const void* handle, GdiType type) {
    GdiObject* o = gdiAny(handle);
    return o && o->type == type ? o : nullptr;
}

std::uint32_t stockObject(int index) {
    GdiState& s = gs();
    auto it = s.stock.find(index);
    if (it != s.stock.end() && find(it->second))
        return it->second;
    const std::uint32_t id = makeStock(index);
    if (id)
        s.stock[index] = id;
    return id;
}

Surface* targetOf(GdiObject* dc) {
    if (dc->windowId != 0) {
        Window* w = window(dc->windowId);
        return w ? &w->surface : nullptr;
    }
    if (!dc->memory)
        return nullptr;
    GdiObject* b = find(dc->bitmap);
    return b && b->type == GdiType::Bitmap ? &b->bits : nullptr;
}

HDC windowDc(std::uint32_t windowId, bool paint, const Region* clip) {
    auto o = std::make_unique<GdiObject>();
    o->type = GdiType::Dc;
    o->windowId = windowId;
    o->pen = stockObject(BLACK_PEN);
    o->brush = stockObject(WHITE_BRUSH);
    o->font = stockObject(SYSTEM_FONT);
    o->paintDc = paint;
    if (clip) {
        o->clip = *clip;
        o->clipped = true;
    }
    return makeHandle<HDC>(add(std::move(o)));
}

void releaseWindowDcs(std::uint32_t windowId) {
    // Their window is gone: they stay as handles (so ReleaseDC succeeds) but draw nowhere.
    for (auto& [id, o] : gs().objects)
        if (o->type == GdiType::Dc && o->windowId == windowId)
            o->windowId = 0x00FFFFFF; // an id of no kind: names no window
}

void destroyAllGdi() {
    GdiState& s = gs();
    for (auto it = s.objects.begin(); it != s.objects.end();) {
        if (it->second->stock) {
            it->second->selectedInto = 0;
            ++it;
        } else {
            it = s.objects.erase(it);
        }
    }
}

int liveGdiCount() {
    int n = 0;
    for (const auto& [id, o] : gs().objects)
        if (!o->stock)
            ++n;
    return n;
}

void fillWithBrush(Window* w, const RECT& r, HBRUSH brush) {
    std::uint32_t p = 0;
    if (!brushColour(brush, &p))
        return;
    const RECT c = intersect(r, RECT{0, 0, w->surface.width, w->surface.height});
    if (!rectEmpty(c))
        fillRect(w->surface, c, p);
}

} // namespace win32::core

using namespace win32::core;

// ---- objects
// ----------------------------------------------------------------------------------------
HBRUSH WINAPI CreateSolidBrush(COLORREF color) {
    auto o = std::make_unique<GdiObject>();
    o->type = GdiType::Brush;
    o->color = color & 0xFFFFFF;
    return makeHandle<HBRUSH>(add(std::move(o)));
}

HPEN WINAPI CreatePen(int style, int width, COLORREF color) {
    auto o = std::make_unique<GdiObject>();
    o->type = GdiType::Pen;
    o->penStyle = style;
    o->penWidth = std::max(width, 1);
    o->color = color & 0xFFFFFF;
    return makeHandle<HPEN>(add(std::move(o)));
}

HGDIOBJ WINAPI GetStockObject(int index) {
    const std::uint32_t id = stockObject(index);
    return id ? makeHandle<HGDIOBJ>(id) : nullptr;
}

HBRUSH WINAPI GetSysColorBrush(int index) {
    auto& m = gs().sysBrushes;
    auto it = m.find(index);
    if (it != m.end() && find(it->second))
        return makeHandle<HBRUSH>(it->second);
    auto o = std::make_unique<GdiObject>();
    o->type = GdiType::Brush;
    o->stock = true;
    o->color = sysColor(index);
    const std::uint32_t id = add(std::move(o));
    m[index] = id;
    return makeHandle<HBRUSH>(id);
}

DWORD WINAPI GetSysColor(int index) {
    return sysColor(index);
}

HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ object) {
    GdiObject* dc = gdi(hdc, GdiType::Dc);
    GdiObject* o = gdiAny(object);
    if (!dc || !o)
        return nullptr;
    const std::uint32_t id = handleId(object);
    std::uint32_t* slot = nullptr;
    switch (o->type) {
    case GdiType::Pen:
        slot = &dc->pen;
        break;
    case GdiType::Brush:
        slot = &dc->brush;
        break;
    case GdiType::Font:
        slot = &dc->font;
        break;
    case GdiType::Bitmap:
        if (!dc->memory)
            return nullptr;
        if (o->selectedInto != 0 && o->selectedInto != handleId(hdc))
            return nullptr; // in another DC
        slot = &dc->bitmap;
        break;
    case GdiType::Dc:
        return nullptr;
    }
    const std::uint32_t old = *slot;
    if (o->type == GdiType::Bitmap) {
        if (GdiObject* prev = find(old))
            prev->selectedInto = 0;
        o->selectedInto = handleId(hdc);
    }
    *slot = id;
    return makeHandle<HGDIOBJ>(old);
}

BOOL WINAPI DeleteObject(HGDIOBJ object) {
    const std::uint32_t id = handleId(object);
    GdiObject* o = find(id);
    if (!o || o->type == GdiType::Dc)
        return FALSE;
    if (o->stock)
        return TRUE; // stock objects are never freed
    if (o->type == GdiType::Bitmap && o->selectedInto != 0 && find(o->selectedInto))
        return FALSE;
    for (const auto& [dcId, dc] : gs().objects) {
        if (dc->type != GdiType::Dc)
            continue;
        if (dc->pen == id || dc->brush == id || dc->font == id)
            return FALSE; // still selected
    }
    gs().objects.erase(id);
    return TRUE;
}

HDC WINAPI CreateCompatibleDC(HDC hdc) {
    if (hdc && !gdi(hdc, GdiType::Dc))
        return nullptr;
    auto o = std::make_unique<GdiObject>();
    o->type = GdiType::Dc;
    o->memory = true;
    o->pen = stockObject(BLACK_PEN);
    o->brush = stockObject(WHITE_BRUSH);
    o->font = stockObject(SYSTEM_FONT);
    o->bitmap = defaultBitmap();
    const std::uint32_t id = add(std::move(o));
    return makeHandle<HDC>(id);
}

BOOL WINAPI DeleteDC(HDC hdc) {
    GdiObject* dc = gdi(hdc, GdiType::Dc);
    if (!dc)
        return FALSE;
    if (GdiObject* b = find(dc->bitmap); b && b->selectedInto == handleId(hdc))
        b->selectedInto = 0;
    gs().objects.erase(handleId(hdc));
    return TRUE;
}

int WINAPI ReleaseDC(HWND, HDC hdc) {
    GdiObject* dc = gdi(hdc, GdiType::Dc);
    if (!dc || dc->memory)
        return 0;
    gs().objects.erase(handleId(hdc));
    return 1;
}

HBITMAP WINAPI CreateCompatibleBitmap(HDC hdc, int width, int height) {
    GdiObject* dc = gdi(hdc, GdiType::Dc);
    if (!dc || !fitsSurface(width, height))
        return nullptr; // more than any surface may hold: refused, as when memory runs out
    auto o = std::make_unique<GdiObject>();
    o->type = GdiType::Bitmap;
    // A memory DC still holding its default bitmap is monochrome, and so are its compatible
    // bitmaps.
    bool mono = false;
    if (dc->memory) {
        GdiObject* b = find(dc->bitmap);
        mono = !b || b->bits.bitsPerPixel == 1;
    }
    if (width == 0 || height == 0) {
        mono = true;
        width = height = 1;
    }
    o->bits.bitsPerPixel = mono ? 1 : 32;
    o->bits.resize(width, height, 0x000000);
    return makeHandle<HBITMAP>(add(std::move(o)));
}

HBITMAP WINAPI CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel,
                            const void* bits) {
    if (width <= 0 || height <= 0 || !fitsSurface(width, height) || planes != 1 ||
        (bitsPerPixel != 1 && bitsPerPixel != 32))
        return nullptr;
    auto o = std::make_unique<GdiObject>();
    o->type = GdiType::Bitmap;
    o->bits.bitsPerPixel = static_cast<int>(bitsPerPixel);
    o->bits.resize(width, height, 0x000000);
    if (bits) {
        const auto* b = static_cast<const BYTE*>(bits);
        if (bitsPerPixel == 1) {
            const int stride = ((width + 15) / 16) * 2; // rows are word-aligned
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    o->bits.row(y)[x] =
                        (b[y * stride + x / 8] & (0x80 >> (x % 8))) ? 0xFFFFFF : 0x000000;
        } else {
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    const BYTE* p = b + (static_cast<std::size_t>(y) * width + x) * 4;
                    o->bits.row(y)[x] =
                        static_cast<std::uint32_t>(p[0]) | (p[1] << 8) | (p[2] << 16);
                }
        }
    }
    return makeHandle<HBITMAP>(add(std::move(o)));
}

int WINAPI GetDeviceCaps(HDC hdc, int index) {
    if (!gdi(hdc, GdiType::Dc))
        return 0;
    const int bits = host::screenBitsPerPixel();
    switch (index) {
    case BITSPIXEL:
        return bits;
    case PLANES:
        return 1;
    case HORZRES:
        return host::screenSize().width;
    case VERTRES:
        return host::screenSize().height;
    case LOGPIXELSX:
    case LOGPIXELSY:
        return 96;
    case NUMCOLORS:
        return bits > 8 ? -1 : 1 << bits;
    case TECHNOLOGY:
        return 1;
    default:
        return 0;
    }
}

COLORREF WINAPI SetTextColor(HDC hdc, COLORREF color) {
    GdiObject* dc = gdi(hdc, GdiType::Dc);
    if (!dc)
        return CLR_INVALID;
    std::swap(dc->textColor, color);
    return color;
}
COLORREF WINAPI GetTextColor(HDC hdc) {
    GdiObject* dc = gdi(hdc, GdiType::Dc);
    return dc ? dc->textColor : CLR_INVALID;
}
COLORREF WINAPI SetBkColor(HDC hdc, COLORREF color) {
    GdiObject* dc = gdi(hdc, GdiType::Dc);
    if (!dc)
        return CLR_INVALID;
    std::swap(dc->bkColor, color);
    return color;
}
COLORREF WINAPI GetBkColor(HDC hdc) {
    GdiObject* dc = gdi(hdc, GdiType::Dc);
    return dc ? dc->bkColor : CLR_INVALID;
}
int WINAPI SetBkMode(HDC hdc, int mode) {
    GdiObject* dc = gdi(hdc, GdiType::Dc);
    if (!dc)
        return 0;
    std::swap(dc->bkMode, mode);
    return mode;
}

// ---- drawing
// ---------------------------------------------------------------------------------------
int WINAPI FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    if (!rect)
        return 0;
    Painter p(hdc);
    if (!p.ok())
        return 0;
    std::uint32_t pixel = 0;
    if (!brushColour(brush, &pixel))
        return gdi(brush, GdiType::Brush) ? 1 : 0; // hollow: nothing
    // A rectangle stored bottom-up (or right to left) fills the same rows (columns) as its upright
    // twin: from the smaller edge up to, not including, the larger.
    int l = rect->left, r = rect->right, t = rect->top, b = rect->bottom;
    normalise(l, r);
    normalise(t, b);
    p.fill(RECT{l, t, r, b}, pixel);
    return 1;
}

int WINAPI FrameRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    if (!rect)
        return 0;
    Painter p(hdc);
    if (!p.ok())
        return 0;
    std::uint32_t pixel = 0;
    if (!brushColour(brush, &pixel))
        return 0;
    int l = rect->left, r = rect->right, t = rect->top, b = rect->bottom;
    normalise(l, r);
    normalise(t, b);
    if (r <= l || b <= t)
        return 1;
    p.fill(RECT{l, t, r, t + 1}, pixel);
    p.fill(RECT{l, b - 1, r, b}, pixel);
    p.fill(RECT{l, t, l + 1, b}, pixel);
    p.fill(RECT{r - 1, t, r, b}, pixel);
    return 1;
}

COLORREF WINAPI SetPixel(HDC hdc, int x, int y, COLORREF color) {
    Painter p(hdc);
    if (!p.ok() || !p.visible(x, y))
        return CLR_INVALID;
    p.plot(x, y, toPixel(color));
    return toColorRef(p.s->row(y)[x]);
}

COLORREF WINAPI GetPixel(HDC hdc, int x, int y) {
    GdiObject* dc = gdi(hdc, GdiType::Dc);
    if (!dc)
        return CLR_INVALID;
    Surface* s = targetOf(dc);
    if (!s || x < 0 || y < 0 || x >= s->width || y >= s->height)
        return CLR_INVALID;
    return toColorRef(s->row(y)[x]);
}

BOOL WINAPI MoveToEx(HDC hdc, int x, int y, LPPOINT previous) {
    GdiObject* dc = gdi(hdc, GdiType::Dc);
    if (!dc)
        return FALSE;
    if (previous)
        *previous = dc->position;
    dc->position = POINT{x, y};
    return TRUE;
}

BOOL WINAPI LineTo(HDC hdc, int x, int y) {
    Painter p(hdc);
    if (!p.dc)
        return FALSE;
    const POINT from = p.dc->position;
    p.dc->position = POINT{x, y};
    if (!p.ok())
        return TRUE;
    GdiObject* pen = penOf(p.dc);
    if (!pen)
        return TRUE;
    const std::uint32_t pixel = toPixel(pen->color);
    const int w = pen->penWidth;
    if (w <= 1 && (from.y == y || from.x == x)) {
        // Level and upright lines are one span: from the start up to, not including, the end.
        const long long ax = from.x, bx = x, ay = from.y, by = y;
        const long long l = ax <= bx ? ax : bx + 1, r = ax <= bx ? bx : ax + 1;
        const long long t = ay <= by ? ay : by + 1, b = ay <= by ? by : ay + 1;
        if (from.y == y && from.x != x)
            p.fill(clampedRect(l, ay, r, ay + 1), pixel);
        else if (from.x == x && from.y != y)
            p.fill(clampedRect(ax, t, ax + 1, b), pixel);
        return TRUE;
    }
    // Bresenham from the start up to, not including, the end point.
    int x0 = from.x, y0 = from.y;
    const int dx = std::abs(x - x0), sx = x0 < x ? 1 : -1;
    const int dy = -std::abs(y - y0), sy = y0 < y ? 1 : -1;
    int err = dx + dy;
    while (!(x0 == x && y0 == y)) {
        if (w <= 1) {
            p.plot(x0, y0, pixel);
        } else {
            const int h = w / 2;
            p.fill(RECT{x0 - h, y0 - h, x0 - h + w, y0 - h + w}, pixel);
        }
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
    return TRUE;
}

namespace {

// The rows of the ellipse inscribed in the pixels [l, r) x [t, b): for each row its first and last
// column, or an empty span (first > last).
// The ellipse inscribed in the pixels [l, r) x [t, b): pixel centres within the ellipse through
// the box's outer edges. Wide integers, so a box of any size is safe to ask about.
struct EllipseShape {
    long long l, t, r, b;
    double cx, cy, a, c;
    EllipseShape(long long l, long long t, long long r, long long b)
        : l(l), t(t), r(r), b(b), cx((l + r - 1) / 2.0), cy((t + b - 1) / 2.0), a((r - l) / 2.0),
          c((b - t) / 2.0) {}
    // The first and last column of row y; first > last when the row is empty.
    std::pair<long long, long long> row(long long y) const {
        if (y < t || y >= b)
            return {1, 0};
        const double dy = (static_cast<double>(y) - cy) / c;
        const double q = 1.0 - dy * dy;
        if (q < 0)
            return {1, 0};
        const double half = a * std::sqrt(q);
        const auto x0 = static_cast<long long>(std::ceil(cx - half - 1e-9));
        const auto x1 = static_cast<long long>(std::floor(cx + half + 1e-9));
        return {std::max(x0, l), std::min(x1, r - 1)};
    }
};

} // namespace

BOOL WINAPI Ellipse(HDC hdc, int left, int top, int right, int bottom) {
    Painter p(hdc);
    if (!p.ok())
        return p.dc != nullptr;
    normalise(left, right);
    normalise(top, bottom);
    if (static_cast<long long>(right) - left < 1 || static_cast<long long>(bottom) - top < 1)
        return TRUE;
    const EllipseShape e(left, top, right, bottom);
    GdiObject* pen = penOf(p.dc);
    GdiObject* brush = brushOf(p.dc);
    const long long penWidth = pen ? pen->penWidth : 0;
    const std::uint32_t rim = p.colourFor(pen ? toPixel(pen->color) : 0);
    const std::uint32_t inner = p.colourFor(brush ? toPixel(brush->color) : 0);
    // A pixel is rim when the outside lies within penWidth steps of it along its row or its
    // column. Rows and columns of the shape are unbroken runs, so along the column it is enough
    // to look penWidth rows up and down; what is left in the middle of a row is the fill.
    const long long firstRow = std::max<long long>(top, 0);
    const long long endRow = std::min<long long>(bottom, p.s->height);
    for (long long y = firstRow; y < endRow; ++y) {
        const auto [x0, x1] = e.row(y);
        if (x0 > x1)
            continue;
        const int row = static_cast<int>(y);
        if (!pen) {
            if (brush)
                p.run(x0, x1 + 1, row, inner);
            continue;
        }
        const auto above = e.row(y - penWidth), below = e.row(y + penWidth);
        const long long f0 = std::max({x0 + penWidth, above.first, below.first});
        const long long f1 = std::min({x1 - penWidth, above.second, below.second});
        if (f0 > f1) {
            p.run(x0, x1 + 1, row, rim);
            continue;
        }
        p.run(x0, f0, row, rim);
        if (brush)
            p.run(f0, f1 + 1, row, inner);
        p.run(f1 + 1, x1 + 1, row, rim);
    }
    const auto clampX = [&](long long x) {
        return static_cast<int>(std::clamp<long long>(x, 0, p.s->width));
    };
    p.touch(RECT{clampX(left), static_cast<int>(firstRow), clampX(right),
                 static_cast<int>(std::max(endRow, firstRow))});
    return TRUE;
}

BOOL WINAPI Rectangle(HDC hdc, int left, int top, int right, int bottom) {
    Painter p(hdc);
    if (!p.ok())
        return p.dc != nullptr;
    normalise(left, right);
    normalise(top, bottom);
    GdiObject* pen = penOf(p.dc);
    GdiObject* brush = brushOf(p.dc);
    const long long w = pen ? pen->penWidth : 0;
    const long long l = left, t = top, r = right, b = bottom;
    if (brush)
        p.fill(clampedRect(l + w, t + w, r - w, b - w), toPixel(brush->color));
    if (pen) {
        const std::uint32_t c = toPixel(pen->color);
        p.fill(clampedRect(l, t, r, t + w), c);
        p.fill(clampedRect(l, b - w, r, b), c);
        p.fill(clampedRect(l, t, l + w, b), c);
        p.fill(clampedRect(r - w, t, r, b), c);
    }
    return TRUE;
}

namespace {

// Every surface holds 0x00RRGGBB values (and a mono one only black and white), so a plain copy
// of a row needs no masking.
constexpr std::uint32_t kRgb = 0xFFFFFF;

// d[i] = op(d[i], s[i]) over one row, kept to what the surface can hold.
template <class Op>
void combineRow(std::uint32_t* d, const std::uint32_t* s, int n, bool mono, Op op) {
    if (mono) {
        for (int i = 0; i < n; ++i)
            d[i] = (op(d[i], s[i]) & kRgb) == kRgb ? kRgb : 0x000000;
    } else {
        for (int i = 0; i < n; ++i)
            d[i] = op(d[i], s[i]) & kRgb;
    }
}

// One row of a raster operation. s may be null when the operation takes no source.
void ropRow(DWORD rop, std::uint32_t* d, const std::uint32_t* s, int n, std::uint32_t pat,
            bool mono) {
    const std::uint32_t patPixel = mono ? ((pat & kRgb) == kRgb ? kRgb : 0x000000) : pat & kRgb;
    switch (rop) {
    case SRCCOPY:
        std::memmove(d, s, static_cast<std::size_t>(n) * sizeof *d);
        return;
    case SRCAND:
        combineRow(d, s, n, mono, [](std::uint32_t x, std::uint32_t y) { return x & y; });
        return;
    case SRCPAINT:
        combineRow(d, s, n, mono, [](std::uint32_t x, std::uint32_t y) { return x | y; });
        return;
    case SRCINVERT:
        combineRow(d, s, n, mono, [](std::uint32_t x, std::uint32_t y) { return x ^ y; });
        return;
    case SRCERASE:
        combineRow(d, s, n, mono, [](std::uint32_t x, std::uint32_t y) { return y & ~x; });
        return;
    case NOTSRCCOPY:
        combineRow(d, s, n, mono, [](std::uint32_t, std::uint32_t y) { return ~y; });
        return;
    case NOTSRCERASE:
        combineRow(d, s, n, mono, [](std::uint32_t x, std::uint32_t y) { return ~(x | y); });
        return;
    case MERGEPAINT:
        combineRow(d, s, n, mono, [](std::uint32_t x, std::uint32_t y) { return ~y | x; });
        return;
    case PATCOPY:
        std::fill(d, d + n, patPixel);
        return;
    case PATINVERT:
        combineRow(d, d, n, mono, [pat](std::uint32_t x, std::uint32_t) { return pat ^ x; });
        return;
    case DSTINVERT:
        combineRow(d, d, n, mono, [](std::uint32_t x, std::uint32_t) { return ~x; });
        return;
    case BLACKNESS:
        std::fill(d, d + n, 0x000000u);
        return;
    case WHITENESS:
        std::fill(d, d + n, kRgb);
        return;
    default:
        return; // an operation we do not know leaves the destination as it is
    }
}

bool ropUsesSource(DWORD rop) {
    return rop != PATCOPY && rop != PATINVERT && rop != DSTINVERT && rop != BLACKNESS &&
           rop != WHITENESS;
}

} // namespace

BOOL WINAPI BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY,
                   DWORD rop) {
    Painter p(dest);
    if (!p.ok())
        return FALSE;
    // Wide arithmetic: coordinates anywhere in int's range must not wrap.
    long long dx = x, dy = y, w = width, h = height, sx = srcX, sy = srcY;
    if (w < 0) {
        dx += w;
        sx += w;
        w = -w;
    }
    if (h < 0) {
        dy += h;
        sy += h;
        h = -h;
    }
    std::uint32_t pat = 0;
    if (GdiObject* b = brushOf(p.dc))
        pat = toPixel(b->color);
    if (!ropUsesSource(rop)) {
        p.spans(clampedRect(dx, dy, dx + w, dy + h), [&](int x0, int x1, int row) {
            ropRow(rop, p.s->row(row) + x0, nullptr, x1 - x0, pat, p.mono);
        });
        return TRUE;
    }
    GdiObject* sdc = gdi(src, GdiType::Dc);
    if (!sdc)
        return FALSE;
    Surface* ss = targetOf(sdc);
    if (!ss)
        return FALSE;
    // Only the part that lies inside the source too is copied.
    const long long ox = sx - dx, oy = sy - dy;
    const RECT area = intersect(intersect(clampedRect(dx, dy, dx + w, dy + h), p.bounds),
                                clampedRect(-ox, -oy, -ox + ss->width, -oy + ss->height));
    if (rectEmpty(area))
        return TRUE;
    // Both surfaces are small, so once something overlaps the offsets are small too.
    const int offX = static_cast<int>(ox), offY = static_cast<int>(oy);
    // Within one surface the source is copied aside first, so no row reads what an earlier row
    // of the same copy wrote.
    const Surface* from = ss;
    int fromLeft = 0, fromTop = 0;
    Surface aside;
    if (ss == p.s) {
        const RECT sr{area.left + offX, area.top + offY, area.right + offX, area.bottom + offY};
        aside.width = sr.right - sr.left;
        aside.height = sr.bottom - sr.top;
        aside.pixels.resize(static_cast<std::size_t>(aside.width) * aside.height);
        for (int row = sr.top; row < sr.bottom; ++row)
            std::copy(ss->row(row) + sr.left, ss->row(row) + sr.right, aside.row(row - sr.top));
        from = &aside;
        fromLeft = sr.left;
        fromTop = sr.top;
    }
    const bool srcMono = ss->bitsPerPixel == 1;
    const std::uint32_t text = toPixel(p.dc->textColor), back = toPixel(p.dc->bkColor);
    const std::uint32_t srcBack = toPixel(sdc->bkColor);
    std::vector<std::uint32_t> converted;
    p.spans(area, [&](int x0, int x1, int row) {
        const int n = x1 - x0;
        const std::uint32_t* s = from->pixels.data() +
                                 static_cast<std::size_t>(row + offY - fromTop) * from->width +
                                 (x0 + offX - fromLeft);
        if (srcMono != p.mono) {
            converted.resize(static_cast<std::size_t>(n));
            for (int i = 0; i < n; ++i) {
                if (srcMono)
                    converted[i] = s[i] == kRgb ? back : text; // mask bits take the DC's colours
                else
                    converted[i] = s[i] == srcBack ? kRgb : 0x000000;
            }
            s = converted.data();
        }
        ropRow(rop, p.s->row(row) + x0, s, n, pat, p.mono);
    });
    return TRUE;
}

BOOL WINAPI PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop) {
    if (ropUsesSource(rop))
        return FALSE;
    return BitBlt(hdc, x, y, width, height, nullptr, 0, 0, rop);
}

// ---- rectangles
// -----------------------------------------------------------------------------------
BOOL WINAPI SetRect(LPRECT r, int left, int top, int right, int bottom) {
    if (!r)
        return FALSE;
    *r = RECT{left, top, right, bottom};
    return TRUE;
}
BOOL WINAPI SetRectEmpty(LPRECT r) {
    return SetRect(r, 0, 0, 0, 0);
}
BOOL WINAPI IsRectEmpty(const RECT* r) {
    return !r || rectEmpty(*r);
}
BOOL WINAPI PtInRect(const RECT* r, POINT p) {
    return r && p.x >= r->left && p.x < r->right && p.y >= r->top && p.y < r->bottom;
}
BOOL WINAPI IntersectRect(LPRECT d, const RECT* a, const RECT* b) {
    if (!d || !a || !b)
        return FALSE;
    *d = intersect(*a, *b);
    return !rectEmpty(*d);
}
BOOL WINAPI UnionRect(LPRECT d, const RECT* a, const RECT* b) {
    if (!d || !a || !b)
        return FALSE;
    if (rectEmpty(*a))
        *d = *b;
    else if (rectEmpty(*b))
        *d = *a;
    else
        *d = RECT{std::min(a->left, b->left), std::min(a->top, b->top),
                  std::max(a->right, b->right), std::max(a->bottom, b->bottom)};
    return !rectEmpty(*d);
}
BOOL WINAPI OffsetRect(LPRECT r, int dx, int dy) {
    if (!r)
        return FALSE;
    r->left += dx;
    r->right += dx;
    r->top += dy;
    r->bottom += dy;
    return TRUE;
}
BOOL WINAPI InflateRect(LPRECT r, int dx, int dy) {
    if (!r)
        return FALSE;
    r->left -= dx;
    r->right += dx;
    r->top -= dy;
    r->bottom += dy;
    return TRUE;
}
