// The rasteriser: rectangles, regions and pixel surfaces, and the spans, lines, ellipses and
// blits drawn on them. Plain data with no handles and no tables. Every operation is pixel-exact:
// rectangles include left/top and exclude right/bottom, lines exclude their end point, ellipses
// fit inside their box's exclusive edges.
#pragma once

#include "win32/windows.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace win32::core {

// Sets of disjoint rectangles.
struct Region {
    std::vector<RECT> rects;
    bool empty() const { return rects.empty(); }
    void add(const RECT& r);
    void subtract(const RECT& r);
    void clipTo(const RECT& r);
    RECT bounds() const;
    bool contains(int x, int y) const;
};
inline bool rectEmpty(const RECT& r) {
    return r.right <= r.left || r.bottom <= r.top;
}
inline RECT intersect(const RECT& a, const RECT& b) {
    const RECT r{a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top,
                 a.right < b.right ? a.right : b.right, a.bottom < b.bottom ? a.bottom : b.bottom};
    return rectEmpty(r) ? RECT{0, 0, 0, 0} : r;
}

// No surface is larger than this, however large its window: a window beyond it keeps the pixels of
// its top-left part only (drawing further out is clipped), and a bitmap beyond it is refused.
constexpr int kMaxSurfaceSide = 16384;
constexpr long long kMaxSurfacePixels = 1LL << 25; // 32 Mi pixels, 128 MiB
struct Extent {
    int width = 0;
    int height = 0;
};
inline Extent surfaceExtent(int w, int h) {
    w = w < 0 ? 0 : w > kMaxSurfaceSide ? kMaxSurfaceSide : w;
    h = h < 0 ? 0 : h > kMaxSurfaceSide ? kMaxSurfaceSide : h;
    if (w > 0 && static_cast<long long>(w) * h > kMaxSurfacePixels)
        h = static_cast<int>(kMaxSurfacePixels / w);
    return Extent{w, h};
}
inline bool fitsSurface(long long w, long long h) {
    return w >= 0 && h >= 0 && w <= kMaxSurfaceSide && h <= kMaxSurfaceSide &&
           w * h <= kMaxSurfacePixels;
}

// Storage whose new elements are left unset: every pixel store is written in full before it is
// read, so zeroing it first would be a second pass over memory for nothing.
template <class T> struct UnsetAllocator : std::allocator<T> {
    template <class U> struct rebind { using other = UnsetAllocator<U>; };
    UnsetAllocator() = default;
    template <class U> UnsetAllocator(const UnsetAllocator<U>&) noexcept {}
    template <class U> void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
    template <class U, class... A> void construct(U* p, A&&... a) {
        ::new (static_cast<void*>(p)) U(std::forward<A>(a)...);
    }
};
using PixelStore = std::vector<std::uint32_t, UnsetAllocator<std::uint32_t>>;

// A surface's pixels. A fill of all of them may wait as one value instead: every access writes it
// out first, so no reader can tell, and a fill or a copy over all of them replaces it unseen.
class Pixels {
  public:
    // Whether whole fills wait (on by default); off, every fill is written at once.
    static inline bool deferWholeFills = true;

    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    std::uint32_t* data() {
        settle();
        return store_.data();
    }
    const std::uint32_t* data() const {
        settle();
        return store_.data();
    }
    std::uint32_t& operator[](std::size_t i) { return data()[i]; }
    const std::uint32_t& operator[](std::size_t i) const { return data()[i]; }
    std::uint32_t* begin() { return data(); }
    std::uint32_t* end() { return data() + count_; }
    const std::uint32_t* begin() const { return data(); }
    const std::uint32_t* end() const { return data() + count_; }

    // n pixels, all of them value.
    void fillAll(std::size_t n, std::uint32_t value);
    // n pixels taken from v.
    void adopt(PixelStore&& v);
    // The pixels, for a caller that writes every one of them before anything reads them: a
    // waiting fill is dropped rather than written out.
    std::uint32_t* overwriteAll();
    // Whether the pixels wait as one value, and which.
    bool uniform(std::uint32_t* value) const {
        if (pending_ && value)
            *value = value_;
        return pending_;
    }

  private:
    void settle() const {
        if (pending_)
            writeOut();
    }
    void writeOut() const;
    mutable PixelStore store_; // count_ pixels, or (while pending) any size
    std::size_t count_ = 0;
    mutable bool pending_ = false;
    std::uint32_t value_ = 0;
};

// Pixels are 0x00RRGGBB (the layout of a 32-bit top-down DIB); a 1-bit surface holds only black and
// white.
struct Surface {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 32;
    Pixels pixels;
    // Takes the size w by h, cut to surfaceExtent(); what stays in both keeps its pixels.
    void resize(int w, int h, std::uint32_t fill);
    // Whether resize(w, h) would leave the size as it is.
    bool holds(int w, int h) const {
        const Extent e = surfaceExtent(w, h);
        return e.width == width && e.height == height;
    }
    // Sets n pixels from p on to one value.
    static void fillPixels(std::uint32_t* p, std::size_t n, std::uint32_t value);
    std::uint32_t* row(int y) { return pixels.data() + static_cast<std::size_t>(y) * width; }
    const std::uint32_t* row(int y) const {
        return pixels.data() + static_cast<std::size_t>(y) * width;
    }
    // Every pixel takes value.
    void fillAll(std::uint32_t value) {
        pixels.fillAll(static_cast<std::size_t>(width) * height, value);
    }
};
inline std::uint32_t toPixel(COLORREF c) {
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
inline COLORREF toColorRef(std::uint32_t p) {
    return ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF);
}

} // namespace win32::core

namespace win32::raster {

using core::Region;
using core::Surface;

// A rectangle of wide coordinates, cut to what an int holds (every surface lies well inside).
RECT clampedRect(long long l, long long t, long long r, long long b);
// Fills r (inside the surface) with one pixel value.
void fillRect(Surface& s, const RECT& r, std::uint32_t pixel);

// One drawing operation on a surface: its clip (none when null) and the area it touched.
struct Canvas {
    Surface* s = nullptr;
    const Region* clip = nullptr;
    RECT bounds{}; // the surface's rectangle
    RECT touched{0, 0, 0, 0};
    bool mono = false;

    Canvas(Surface& surface, const Region* clipTo);
    // What the surface holds for pixel: on a mask only white stays white.
    std::uint32_t colourFor(std::uint32_t pixel) const {
        if (!mono)
            return pixel;
        return pixel == 0xFFFFFF ? 0xFFFFFF : 0x000000;
    }
    bool visible(int x, int y) const;
    // Whether the clip leaves every pixel of the surface visible.
    bool coversAll() const;
    void touch(const RECT& r);
    void plot(int x, int y, std::uint32_t pixel);
    // Calls fn(rect) for the visible parts of r.
    template <class Fn> void pieces(RECT r, Fn fn) {
        r = core::intersect(r, bounds);
        if (core::rectEmpty(r))
            return;
        if (!clip) {
            fn(r);
            touch(r);
            return;
        }
        for (const RECT& c : clip->rects) {
            const RECT i = core::intersect(r, c);
            if (core::rectEmpty(i))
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
    void fill(const RECT& r, std::uint32_t pixel);
    // Sets the visible part of row y (inside the surface) from x0 up to x1 to a pixel value the
    // surface can hold. Leaves touch() to the caller, once for the whole shape.
    void run(long long x0, long long x1, int y, std::uint32_t pixel) {
        const int a = static_cast<int>(x0 > 0 ? x0 : 0);
        const int b = static_cast<int>(x1 < s->width ? x1 : s->width);
        if (a >= b)
            return;
        if (clip) {
            clippedRun(a, b, y, pixel);
            return;
        }
        std::uint32_t* line = s->row(y);
        for (int x = a; x < b; ++x)
            line[x] = pixel;
    }
    void clippedRun(int a, int b, int y, std::uint32_t pixel);
};

// A line from `from` up to, not including, `to`, width pixels wide.
void line(Canvas& c, POINT from, POINT to, int width, std::uint32_t pixel);

// How a shape is drawn: a rim penWidth wide (none when 0) and a fill (none when !filled).
struct ShapeStyle {
    int penWidth = 0;
    std::uint32_t rim = 0;
    bool filled = false;
    std::uint32_t inner = 0;
};
// The ellipse inscribed in [left, right) x [top, bottom), which is upright.
void ellipse(Canvas& c, int left, int top, int right, int bottom, const ShapeStyle& style);
// The rectangle [left, right) x [top, bottom), which is upright.
void rectangle(Canvas& c, int left, int top, int right, int bottom, const ShapeStyle& style);

// Whether a raster operation reads a source.
bool ropUsesSource(DWORD rop);
// Applies rop over the rectangle of wide coordinates at (x, y), width by height (negative sizes
// reach left or up). pattern is the brush's pixel. A source is read at (srcX, srcY) onwards; what
// lies outside it is left alone. Between a mono and a colour surface the colours convert: mask
// white takes back, black takes text; colour srcBack becomes white, anything else black.
struct BlitSource {
    const Surface* s = nullptr;
    long long x = 0, y = 0;
    std::uint32_t text = 0, back = 0xFFFFFF, srcBack = 0xFFFFFF;
};
void blit(Canvas& c, long long x, long long y, long long width, long long height,
          const BlitSource& src, DWORD rop, std::uint32_t pattern);

} // namespace win32::raster
