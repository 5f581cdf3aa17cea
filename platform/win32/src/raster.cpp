// The rasteriser: regions, surfaces, and the spans, lines, ellipses and blits drawn on them.
#include "raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace win32::core {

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

void Pixels::fillAll(std::size_t n, std::uint32_t value) {
    if (n != count_)
        PixelStore().swap(store_); // a new size: the old pixels are not wanted
    count_ = n;
    pending_ = true;
    value_ = value;
    if (!deferWholeFills)
        writeOut();
}

void Pixels::adopt(PixelStore&& v) {
    store_ = std::move(v);
    count_ = store_.size();
    pending_ = false;
}

std::uint32_t* Pixels::overwriteAll() {
    if (pending_ && deferWholeFills) {
        if (store_.size() != count_)
            store_.resize(count_);
        pending_ = false;
    }
    return data();
}

void Pixels::writeOut() const {
    if (store_.size() != count_) {
        store_.clear(); // nothing old to keep when the store grows
        store_.resize(count_);
    }
    Surface::fillPixels(store_.data(), count_, value_);
    pending_ = false;
}

void Surface::resize(int w, int h, std::uint32_t fill) {
    const Extent e = surfaceExtent(w, h);
    w = e.width;
    h = e.height;
    if (w == width && h == height)
        return;
    std::uint32_t waiting = 0;
    const bool keepsNothing = width == 0 || height == 0 || w == 0 || h == 0;
    if (keepsNothing || (pixels.uniform(&waiting) && waiting == fill)) {
        width = w;
        height = h;
        fillAll(fill);
        return;
    }
    PixelStore next(static_cast<std::size_t>(w) * h);
    fillPixels(next.data(), next.size(), fill);
    const std::uint32_t* old = pixels.data();
    for (int y = 0; y < std::min(h, height); ++y)
        std::copy(old + static_cast<std::size_t>(y) * width,
                  old + static_cast<std::size_t>(y) * width + std::min(w, width),
                  next.begin() + static_cast<std::size_t>(y) * w);
    pixels.adopt(std::move(next));
    width = w;
    height = h;
}

} // namespace win32::core

namespace win32::raster {

using core::intersect;
using core::PixelStore;
using core::rectEmpty;

RECT clampedRect(long long l, long long t, long long r, long long b) {
    const auto c = [](long long v) {
        return static_cast<int>(std::clamp<long long>(v, -(1LL << 30), 1LL << 30));
    };
    return RECT{c(l), c(t), c(r), c(b)};
}

void fillRect(Surface& s, const RECT& r, std::uint32_t pixel) {
    if (r.left == 0 && r.top == 0 && r.right == s.width && r.bottom == s.height) {
        s.fillAll(pixel);
        return;
    }
    const int n = r.right - r.left;
    if (n <= 16) {
        // A narrow rectangle (a line of the board, a column): stores beat a copy call per row.
        for (int y = r.top; y < r.bottom; ++y) {
            std::uint32_t* p = s.row(y) + r.left;
            for (int x = 0; x < n; ++x)
                p[x] = pixel;
        }
        return;
    }
    // The other rows are copies of the first.
    std::uint32_t* first = s.row(r.top) + r.left;
    Surface::fillPixels(first, static_cast<std::size_t>(n), pixel);
    for (int y = r.top + 1; y < r.bottom; ++y)
        std::memcpy(s.row(y) + r.left, first, static_cast<std::size_t>(n) * sizeof *first);
}

Canvas::Canvas(Surface& surface, const Region* clipTo)
    : s(&surface), clip(clipTo), bounds{0, 0, surface.width, surface.height},
      mono(surface.bitsPerPixel == 1) {}

bool Canvas::visible(int x, int y) const {
    if (x < 0 || y < 0 || x >= s->width || y >= s->height)
        return false;
    return !clip || clip->contains(x, y);
}

bool Canvas::coversAll() const {
    if (!clip)
        return true;
    for (const RECT& c : clip->rects)
        if (c.left <= 0 && c.top <= 0 && c.right >= s->width && c.bottom >= s->height)
            return true;
    return false;
}

void Canvas::touch(const RECT& r) {
    const RECT c = intersect(r, bounds);
    if (rectEmpty(c))
        return;
    if (rectEmpty(touched))
        touched = c;
    else
        touched = RECT{std::min(touched.left, c.left), std::min(touched.top, c.top),
                       std::max(touched.right, c.right), std::max(touched.bottom, c.bottom)};
}

void Canvas::plot(int x, int y, std::uint32_t pixel) {
    if (!visible(x, y))
        return;
    s->row(y)[x] = colourFor(pixel);
    touch(RECT{x, y, x + 1, y + 1});
}

void Canvas::fill(const RECT& r, std::uint32_t pixel) {
    const std::uint32_t p = colourFor(pixel);
    pieces(r, [&](const RECT& i) { fillRect(*s, i, p); });
}

void Canvas::clippedRun(int a, int b, int y, std::uint32_t pixel) {
    std::uint32_t* line = s->row(y);
    for (const RECT& c : clip->rects) {
        if (y < c.top || y >= c.bottom)
            continue;
        const int l = std::max(a, static_cast<int>(c.left));
        const int r = std::min(b, static_cast<int>(c.right));
        if (l < r)
            std::fill(line + l, line + r, pixel);
    }
}

void line(Canvas& p, POINT from, POINT to, int w, std::uint32_t pixel) {
    const int x = to.x, y = to.y;
    if (w <= 1 && (from.y == y || from.x == x)) {
        // Level and upright lines are one span: from the start up to, not including, the end.
        const long long ax = from.x, bx = x, ay = from.y, by = y;
        const long long l = ax <= bx ? ax : bx + 1, r = ax <= bx ? bx : ax + 1;
        const long long t = ay <= by ? ay : by + 1, b = ay <= by ? by : ay + 1;
        if (from.y == y && from.x != x)
            p.fill(clampedRect(l, ay, r, ay + 1), pixel);
        else if (from.x == x && from.y != y)
            p.fill(clampedRect(ax, t, ax + 1, b), pixel);
        return;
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
}

namespace {

// The ellipse inscribed in the pixels [l, r) x [t, b): pixel centres within the ellipse through
// the box's outer edges. Wide integers, so a box of any size is safe to ask about.
// std::floor and std::ceil of a value well inside the long long range, without a library call
// per row.
inline long long floorOf(double v) {
    const auto i = static_cast<long long>(v);
    return static_cast<double>(i) > v ? i - 1 : i;
}
inline long long ceilOf(double v) {
    const auto i = static_cast<long long>(v);
    return static_cast<double>(i) < v ? i + 1 : i;
}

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
        const long long x0 = ceilOf(cx - half - 1e-9);
        const long long x1 = floorOf(cx + half + 1e-9);
        return {std::max(x0, l), std::min(x1, r - 1)};
    }
};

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

// Whether a copy with rop sets each pixel from the source alone.
bool overwritesAll(DWORD rop) {
    return rop == SRCCOPY || rop == NOTSRCCOPY;
}

} // namespace

bool ropUsesSource(DWORD rop) {
    return rop != PATCOPY && rop != PATINVERT && rop != DSTINVERT && rop != BLACKNESS &&
           rop != WHITENESS;
}

void ellipse(Canvas& p, int left, int top, int right, int bottom, const ShapeStyle& style) {
    if (static_cast<long long>(right) - left < 1 || static_cast<long long>(bottom) - top < 1)
        return;
    const EllipseShape e(left, top, right, bottom);
    const bool pen = style.penWidth > 0;
    const long long penWidth = style.penWidth;
    const std::uint32_t rim = p.colourFor(pen ? style.rim : 0);
    const std::uint32_t inner = p.colourFor(style.filled ? style.inner : 0);
    // A pixel is rim when the outside lies within penWidth steps of it along its row or its
    // column. Rows and columns of the shape are unbroken runs, so along the column it is enough
    // to look penWidth rows up and down; what is left in the middle of a row is the fill.
    const long long firstRow = std::max<long long>(top, 0);
    const long long endRow = std::min<long long>(bottom, p.s->height);
    // Each row's span is worked out once: the rows drawn and the ones penWidth beyond them that
    // the rim looks at, cut to the shape's own rows and to a reach the surface bounds.
    const long long reach = pen ? std::min<long long>(penWidth, p.s->height) : 0;
    const long long lo = std::max<long long>(top, firstRow - reach);
    const long long hi = std::min<long long>(bottom, endRow + reach);
    // No initialisers: the small array is written before it is read, and zeroing it would cost
    // more than a small shape's pixels.
    struct Span {
        long long first, second;
    };
    Span small[64];
    std::vector<Span> large;
    Span* rows = small;
    if (hi - lo > 64) {
        large.resize(static_cast<std::size_t>(hi - lo));
        rows = large.data();
    }
    for (long long y = lo; y < hi; ++y) {
        const auto [a, b] = e.row(y);
        rows[y - lo] = Span{a, b};
    }
    const auto span = [&](long long y) {
        if (y >= lo && y < hi)
            return rows[static_cast<std::size_t>(y - lo)];
        const auto [a, b] = e.row(y);
        return Span{a, b};
    };
    for (long long y = firstRow; y < endRow; ++y) {
        const auto [x0, x1] = span(y);
        if (x0 > x1)
            continue;
        const int row = static_cast<int>(y);
        if (!pen) {
            if (style.filled)
                p.run(x0, x1 + 1, row, inner);
            continue;
        }
        const auto above = span(y - penWidth), below = span(y + penWidth);
        const long long f0 = std::max({x0 + penWidth, above.first, below.first});
        const long long f1 = std::min({x1 - penWidth, above.second, below.second});
        if (f0 > f1) {
            p.run(x0, x1 + 1, row, rim);
            continue;
        }
        p.run(x0, f0, row, rim);
        if (style.filled)
            p.run(f0, f1 + 1, row, inner);
        p.run(f1 + 1, x1 + 1, row, rim);
    }
    const auto clampX = [&](long long x) {
        return static_cast<int>(std::clamp<long long>(x, 0, p.s->width));
    };
    p.touch(RECT{clampX(left), static_cast<int>(firstRow), clampX(right),
                 static_cast<int>(std::max(endRow, firstRow))});
}

void rectangle(Canvas& p, int left, int top, int right, int bottom, const ShapeStyle& style) {
    const long long w = style.penWidth;
    const long long l = left, t = top, r = right, b = bottom;
    if (style.filled)
        p.fill(clampedRect(l + w, t + w, r - w, b - w), style.inner);
    if (w > 0) {
        const std::uint32_t c = style.rim;
        p.fill(clampedRect(l, t, r, t + w), c);
        p.fill(clampedRect(l, b - w, r, b), c);
        p.fill(clampedRect(l, t, l + w, b), c);
        p.fill(clampedRect(r - w, t, r, b), c);
    }
}

void blit(Canvas& p, long long dx, long long dy, long long w, long long h, const BlitSource& src,
          DWORD rop, std::uint32_t pat) {
    long long sx = src.x, sy = src.y;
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
    if (!ropUsesSource(rop)) {
        p.spans(clampedRect(dx, dy, dx + w, dy + h), [&](int x0, int x1, int row) {
            ropRow(rop, p.s->row(row) + x0, nullptr, x1 - x0, pat, p.mono);
        });
        return;
    }
    const Surface* ss = src.s;
    if (!ss)
        return;
    // Only the part that lies inside the source too is copied.
    const long long ox = sx - dx, oy = sy - dy;
    const RECT area = intersect(intersect(clampedRect(dx, dy, dx + w, dy + h), p.bounds),
                                clampedRect(-ox, -oy, -ox + ss->width, -oy + ss->height));
    if (rectEmpty(area))
        return;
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
        aside.pixels.adopt(PixelStore(static_cast<std::size_t>(aside.width) * aside.height));
        for (int row = sr.top; row < sr.bottom; ++row)
            std::copy(ss->pixels.data() + static_cast<std::size_t>(row) * ss->width + sr.left,
                      ss->pixels.data() + static_cast<std::size_t>(row) * ss->width + sr.right,
                      aside.row(row - sr.top));
        from = &aside;
        fromLeft = sr.left;
        fromTop = sr.top;
    }
    // A copy over every pixel reads none of the old ones, so a fill waiting there is never seen.
    if (overwritesAll(rop) && area.left == 0 && area.top == 0 && area.right == p.s->width &&
        area.bottom == p.s->height && p.coversAll())
        p.s->pixels.overwriteAll();
    const bool srcMono = ss->bitsPerPixel == 1;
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
                    converted[i] = s[i] == kRgb ? src.back : src.text; // mask bits take the colours
                else
                    converted[i] = s[i] == src.srcBack ? kRgb : 0x000000;
            }
            s = converted.data();
        }
        ropRow(rop, p.s->row(row) + x0, s, n, pat, p.mono);
    });
}

} // namespace win32::raster
