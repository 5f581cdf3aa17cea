// The rasteriser, pixel by pixel: fills, ellipses, 1-pixel pen lines, the three copies, mono masks,
// clipping at the surface edges and rectangles stored bottom-up.
#include "fixture.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

namespace {

// Draws on small bitmaps through the GDI calls and compares the pixels with the expected picture.
// Canvas owns a bitmap selected into its own DC and turns a colour into the set of positions that
// hold it, while box builds the expected set for a rectangle. For ellipses a formula paints the
// expected picture into a plain array instead. Colours are matched exactly, so a shape's colour
// must differ from the background. One test draws on a window's surface rather than a bitmap.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// A colour bitmap selected into a memory DC, filled white.
struct Canvas {
    // Members are initialised in the order they are declared, and dc is made from screen, so
    // screen has to stay first.
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bmp;
    HGDIOBJ old;
    int w, h;
    Canvas(int width, int height, COLORREF fill = kWhite) : w(width), h(height) {
        // Made from the screen DC and not from dc: a new memory DC holds a mono bitmap, and a
        // bitmap compatible with it would have 1 bit per pixel and lose the colours.
        bmp = CreateCompatibleBitmap(screen, width, height);
        old = SelectObject(dc, bmp);
        HBRUSH b = CreateSolidBrush(fill);
        RECT r{0, 0, width, height};
        FillRect(dc, &r, b);
        // FillRect takes the brush as an argument and never selects it, so it can be deleted
        // straight away.
        DeleteObject(b);
    }
    ~Canvas() {
        // The bitmap cannot be deleted while it is selected, so the old one goes back first.
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(bmp);
        ReleaseDC(nullptr, screen);
    }
    COLORREF at(int x, int y) const { return win32::testing::bitmapPixel(bmp, x, y); }
    // Scans the whole bitmap and returns (x, y) pairs, so comparing with box catches stray pixels
    // as well as missing ones.
    std::set<std::pair<int, int>> where(COLORREF c) const {
        std::set<std::pair<int, int>> out;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (at(x, y) == c)
                    out.insert({x, y});
        return out;
    }
};

// The right and bottom edges are excluded: box(2, 3, 5, 7) holds columns 2 to 4 and rows 3 to 6,
// 12 pixels. If r <= l or b <= t the set is empty.
std::set<std::pair<int, int>> box(int l, int t, int r, int b) {
    std::set<std::pair<int, int>> out;
    for (int y = t; y < b; ++y)
        for (int x = l; x < r; ++x)
            out.insert({x, y});
    return out;
}

using Raster = Win32Test;

TEST_F(Raster, FillRectCoversLeftToRightMinusOneAndTopToBottomMinusOneInAnyOrientation) {
    struct Case {
        RECT r;
        std::set<std::pair<int, int>> expect;
    };
    const std::vector<Case> cases = {
        {{2, 3, 5, 7}, box(2, 3, 5, 7)},
        {{3, 8, 7, 2}, box(3, 2, 7, 8)},   // bottom-up, as a vertical bar is stored
        {{7, 1, 4, 3}, box(4, 1, 7, 3)},   // right to left
        {{4, 4, 4, 9}, {}},                // no width
        {{-5, -5, 2, 2}, box(0, 0, 2, 2)}, // clipped at the edges
        {{8, 8, 30, 30}, box(8, 8, 10, 10)},
    };
    HBRUSH red = CreateSolidBrush(kRed);
    for (const Case& c : cases) {
        // A new canvas for each case keeps one fill from hiding in the next.
        Canvas cv(10, 10);
        FillRect(cv.dc, &c.r, red);
        EXPECT_EQ(cv.where(kRed), c.expect)
            << c.r.left << "," << c.r.top << "," << c.r.right << "," << c.r.bottom;
    }
    Canvas cv(10, 10);
    RECT all{0, 0, 10, 10};
    FillRect(cv.dc, &all, static_cast<HBRUSH>(GetStockObject(HOLLOW_BRUSH)));
    EXPECT_TRUE(cv.where(kWhite).size() == 100u) << "the hollow brush fills nothing";
    DeleteObject(red);
}

TEST_F(Raster, VerticalBarStoredBottomUpCoversTheRowsBetweenItsEnds) {
    // Points (0,0) and (0,1) on a 50 x 42 cell board: the bar is (23, 58, 27, 26), bottom-up.
    Canvas cv(60, 80);
    HBRUSH blue = CreateSolidBrush(kBlue);
    // Width 27 - 23 = 4 and height 58 - 26 = 32 give 128 blue pixels once top and bottom are
    // swapped.
    RECT bar{23, 58, 27, 26};
    FillRect(cv.dc, &bar, blue);
    const auto got = cv.where(kBlue);
    EXPECT_EQ(got, box(23, 26, 27, 58)) << "columns 23..26, 42 - 10 = 32 rows";
    DeleteObject(blue);
}

TEST_F(Raster, EllipseHasABlackRimAndABrushFillInsideItsExclusiveBox) {
    Canvas cv(20, 20);
    HBRUSH red = CreateSolidBrush(kRed);
    // No pen is selected, so the rim comes from the black one-pixel pen that a new DC starts with.
    HGDIOBJ oldBrush = SelectObject(cv.dc, red);
    // A point: centre (10, 10), box (7, 7)-(13, 13).
    Ellipse(cv.dc, 7, 7, 13, 13);
    SelectObject(cv.dc, oldBrush);
    const auto rim = cv.where(kBlack);
    const auto fill = cv.where(kRed);
    for (const auto& p : rim) {
        EXPECT_GE(p.first, 7);
        EXPECT_LE(p.first, 12);
        EXPECT_GE(p.second, 7);
        EXPECT_LE(p.second, 12);
    }
    // The box excludes 13, so its last column and row are 12, and 7 + 12 = 19 is the sum that the
    // mirror check below uses.
    EXPECT_TRUE(rim.count({7, 9}) && rim.count({12, 9}) && rim.count({9, 7}) && rim.count({9, 12}))
        << "the rim touches all four inner edges of the box";
    EXPECT_FALSE(rim.count({7, 7})) << "corners stay outside";
    EXPECT_TRUE(fill.count({9, 9}) && fill.count({10, 10}));
    // Mirror symmetry about the box centre.
    for (const auto& p : rim)
        EXPECT_TRUE(rim.count({19 - p.first, p.second}) && rim.count({p.first, 19 - p.second}));
    // The rim is closed: every fill pixel's four neighbours are fill or rim.
    for (const auto& p : fill)
        for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            // A neighbour that is neither fill nor rim would mean a gap through which the fill
            // touches the background.
            const std::pair<int, int> n{p.first + dx, p.second + dy};
            EXPECT_TRUE(fill.count(n) || rim.count(n));
        }
    DeleteObject(red);
}

// The ellipse as a closed form, one square root per row asked about: the shape Ellipse must draw.
struct ReferenceEllipse {
    // Box edges in pixels, with r and b excluded. They may be negative or lie beyond the picture,
    // as draw clips to it.
    long long l, t, r, b;
    // Gives the first and last column of the shape in row y, both included. {1, 0}, with the first
    // after the last, stands for an empty row.
    std::pair<long long, long long> row(long long y) const {
        if (y < t || y >= b)
            return {1, 0};
        // The centre is measured between pixel centres, hence the - 1. Box 7 to 13 gives (7 + 13 -
        // 1) / 2 = 9.5 and a radius of 3.
        const double cx = (l + r - 1) / 2.0, cy = (t + b - 1) / 2.0;
        const double a = (r - l) / 2.0, c = (b - t) / 2.0;
        const double dy = (static_cast<double>(y) - cy) / c;
        const double q = 1.0 - dy * dy;
        if (q < 0)
            return {1, 0};
        // For row 7 of that box dy is -2.5 / 3, q about 0.306 and half about 1.66, so the row
        // spans 7.84 to 11.16, which is columns 8 to 11. That is why the corner (7, 7) stays
        // outside.
        const double half = a * std::sqrt(q);
        // The small tolerance keeps a pixel whose centre lies exactly on the curve, even if the
        // square root comes out a trace too short.
        const auto x0 = static_cast<long long>(std::ceil(cx - half - 1e-9));
        const auto x1 = static_cast<long long>(std::floor(cx + half + 1e-9));
        return {std::max(x0, l), std::min(x1, r - 1)};
    }
    // Rim within penWidth of the outside along the row or the column; the middle is the fill.
    void draw(std::vector<COLORREF>& px, int w, int h, long long pen, bool filled, COLORREF rim,
              COLORREF inner) const {
        // Fills columns x0 up to but not including x1 and clips them to the picture's width. It
        // does not check y; the loop below keeps that within the height.
        const auto set = [&](long long x0, long long x1, long long y, COLORREF c) {
            for (long long x = std::max(x0, 0LL); x < std::min<long long>(x1, w); ++x)
                px[static_cast<std::size_t>(y * w + x)] = c;
        };
        for (long long y = std::max(t, 0LL); y < std::min<long long>(b, h); ++y) {
            const auto [x0, x1] = row(y);
            // A row within the box can still hold no pixel. In a box 2 wide and 24 high, half is
            // about 0.29 in the top row, while the nearest pixel centres are 0.5 from the middle.
            if (x0 > x1)
                continue;
            // Without a pen there is no rim, and the fill takes the whole shape.
            if (pen == 0) {
                if (filled)
                    set(x0, x1 + 1, y, inner);
                continue;
            }
            // A row outside the shape returns {1, 0}, which makes f0 at least 1 and f1 at most 0.
            // The current row then becomes all rim, wherever the box lies.
            const auto above = row(y - pen), below = row(y + pen);
            // The fill must keep pen pixels away from the outside both along the row and up and
            // down. For box 7 to 13 with pen 1, row 9 spans 7 to 12, as do rows 8 and 10, so f0 is
            // 8 and f1 is 11, leaving rim at 7 and 12.
            const long long f0 = std::max({x0 + pen, above.first, below.first});
            const long long f1 = std::min({x1 - pen, above.second, below.second});
            if (f0 > f1) {
                set(x0, x1 + 1, y, rim);
                continue;
            }
            set(x0, f0, y, rim);
            if (filled)
                set(f0, f1 + 1, y, inner);
            set(f1 + 1, x1 + 1, y, rim);
        }
    }
};

TEST_F(Raster, EllipseMatchesTheClosedFormAtEverySmallSizePenAndPlace) {
    // Large enough to hold the biggest box at (2, 3) whole, while the other two places push boxes
    // over the edges.
    constexpr int kSide = 30;
    HBRUSH blue = CreateSolidBrush(kBlue);
    // Four pens, two fills, three places and 24 by 24 sizes make 13824 ellipses, each on its own
    // canvas.
    for (int pen : {0, 1, 2, 3})
        for (bool filled : {true, false})
            for (POINT at : {POINT{2, 3}, POINT{-4, -5}, POINT{14, 11}}) // inside, cut top-left,
                for (int bw = 1; bw <= 24; ++bw)                         // cut bottom-right
                    for (int bh = 1; bh <= 24; ++bh) {
                        Canvas cv(kSide, kSide);
                        // Width 0 stands for no pen here and selects NULL_PEN, because CreatePen
                        // with width 0 would still give a one-pixel line.
                        HPEN p = pen ? CreatePen(PS_SOLID, pen, kRed) : nullptr;
                        HGDIOBJ oldPen = SelectObject(cv.dc, p ? static_cast<HGDIOBJ>(p)
                                                               : GetStockObject(NULL_PEN));
                        HGDIOBJ oldBrush =
                            SelectObject(cv.dc, filled ? static_cast<HGDIOBJ>(blue)
                                                       : GetStockObject(HOLLOW_BRUSH));
                        Ellipse(cv.dc, at.x, at.y, at.x + bw, at.y + bh);
                        // Both old objects go back before the pen is deleted and the blue brush is
                        // used again.
                        SelectObject(cv.dc, oldPen);
                        SelectObject(cv.dc, oldBrush);
                        if (p)
                            DeleteObject(p);
                        std::vector<COLORREF> want(kSide * kSide, kWhite);
                        ReferenceEllipse{at.x, at.y, at.x + bw, at.y + bh}.draw(
                            want, kSide, kSide, pen, filled, kRed, kBlue);
                        // Mismatches are counted first and asserted once, so a wrong ellipse gives
                        // one message with its size, place and pen instead of one for each pixel.
                        int wrong = 0;
                        for (int y = 0; y < kSide; ++y)
                            for (int x = 0; x < kSide; ++x)
                                wrong +=
                                    cv.at(x, y) != want[static_cast<std::size_t>(y * kSide + x)];
                        ASSERT_EQ(wrong, 0) << bw << " by " << bh << " at " << at.x << "," << at.y
                                            << " pen " << pen << (filled ? " filled" : " hollow");
                    }
    DeleteObject(blue);
}

TEST_F(Raster, HollowCircleWithReversedCornersLeavesItsInsideAlone) {
    // Starts all blue, so pixels that the hollow brush wrongly fills would no longer be blue.
    Canvas cv(40, 40, kBlue);
    HGDIOBJ old = SelectObject(cv.dc, GetStockObject(HOLLOW_BRUSH));
    // The corners are (26, 26) and (14, 14). Put in order with the far edge excluded, the columns
    // run from 14 to 25.
    Ellipse(cv.dc, 20 + 6, 20 + 6, 20 - 6, 20 - 6); // corners given the other way round
    SelectObject(cv.dc, old);
    const auto ring = cv.where(kBlack);
    ASSERT_FALSE(ring.empty());
    // Both start outside the 40 columns, so the first rim pixel replaces them.
    int minX = 99, maxX = -1;
    for (const auto& p : ring) {
        minX = std::min(minX, p.first);
        maxX = std::max(maxX, p.first);
    }
    EXPECT_EQ(minX, 14);
    EXPECT_EQ(maxX, 25) << "12 pixels across, the right edge excluded";
    EXPECT_EQ(cv.at(20, 20), kBlue);
    // Rim and untouched blue together must make up all 40 x 40 pixels, so no third colour has
    // appeared.
    EXPECT_EQ(cv.where(kBlue).size() + ring.size(), 1600u);
}

TEST_F(Raster, PenLinesAreOnePixelAndExcludeTheirEndPoint) {
    Canvas cv(20, 20);
    HPEN pen = CreatePen(PS_SOLID, 1, kBlue);
    HGDIOBJ old = SelectObject(cv.dc, pen);
    MoveToEx(cv.dc, 0, 5, nullptr);
    LineTo(cv.dc, 20, 5);
    MoveToEx(cv.dc, 7, 0, nullptr);
    LineTo(cv.dc, 7, 4);
    // The previous line left out (7, 4), and this one starts there, so the corner is drawn after
    // all. The end point (11, 4) is left out, which gives columns 7 to 10.
    LineTo(cv.dc, 11, 4); // continues from the last end point
    SelectObject(cv.dc, old);
    auto expect = box(0, 5, 20, 6);
    for (int y = 0; y < 4; ++y)
        expect.insert({7, y});
    for (int x = 7; x < 11; ++x)
        expect.insert({x, 4});
    EXPECT_EQ(cv.where(kBlue), expect);
    DeleteObject(pen);
}

TEST_F(Raster, CopiesCombineSourceAndDestinationByTheirRasterOperation) {
    struct Case {
        DWORD rop;
        COLORREF dest, src, expect;
    };
    // Operations work bit by bit in each channel. For SRCAND, 0xF0 & 0x3C = 0x30, 0x0F & 0xFF =
    // 0x0F and 0xFF & 0x00 = 0x00.
    const std::vector<Case> cases = {
        {SRCCOPY, RGB(10, 20, 30), RGB(200, 100, 50), RGB(200, 100, 50)},
        {SRCAND, RGB(0xF0, 0x0F, 0xFF), RGB(0x3C, 0xFF, 0x00), RGB(0x30, 0x0F, 0x00)},
        {SRCPAINT, RGB(0xF0, 0x00, 0x01), RGB(0x0F, 0x80, 0x00), RGB(0xFF, 0x80, 0x01)},
    };
    for (const Case& c : cases) {
        Canvas dst(4, 4, c.dest), src(4, 4, c.src);
        // Copies 2 by 2 pixels into the middle of a 4 by 4 canvas, so a border one pixel wide must
        // keep its colour.
        BitBlt(dst.dc, 1, 1, 2, 2, src.dc, 0, 0, c.rop);
        EXPECT_EQ(dst.at(1, 1), c.expect) << std::hex << c.rop;
        EXPECT_EQ(dst.at(2, 2), c.expect);
        EXPECT_EQ(dst.at(0, 0), c.dest) << "outside the copy nothing changes";
        EXPECT_EQ(dst.at(3, 3), c.dest);
    }
}

TEST_F(Raster, MaskThenPictureShowsThePictureOverTheBackground) {
    // A 1-bit mask (black where the picture shows) ANDed, then the picture (black elsewhere) ORed.
    win32::registerBitmapPixels(9001, 3, 1, 1, {0x000000, 0xFFFFFF, 0x000000});
    // These values have red in the high byte, so 0xFF0000 reads back as RGB(255, 0, 0), although a
    // COLORREF keeps red in its low byte.
    win32::registerBitmapPixels(9002, 3, 1, 32, {0xFF0000, 0x000000, 0x00FF00});
    HBITMAP mask = LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(9001));
    HBITMAP picture = LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(9002));
    EXPECT_EQ(win32::testing::bitmapBitsPerPixel(mask), 1);
    EXPECT_EQ(win32::testing::bitmapBitsPerPixel(picture), 32);
    Canvas dst(3, 1, RGB(1, 2, 3));
    HDC mem = CreateCompatibleDC(dst.dc);
    HGDIOBJ old = SelectObject(mem, mask);
    // Black in the mask clears the destination, and white leaves it as it was.
    BitBlt(dst.dc, 0, 0, 3, 1, mem, 0, 0, SRCAND);
    EXPECT_EQ(dst.at(0, 0), kBlack);
    EXPECT_EQ(dst.at(1, 0), RGB(1, 2, 3));
    SelectObject(mem, picture);
    // ORing onto a cleared pixel gives the picture's colour, and the picture's black middle pixel
    // leaves the background alone. Without the AND first, the old colour would mix in.
    BitBlt(dst.dc, 0, 0, 3, 1, mem, 0, 0, SRCPAINT);
    EXPECT_EQ(dst.at(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(dst.at(1, 0), RGB(1, 2, 3));
    EXPECT_EQ(dst.at(2, 0), RGB(0, 255, 0));
    // Selecting the picture released the mask; putting the old bitmap back releases the picture,
    // so both can be deleted.
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(mask);
    DeleteObject(picture);
}

TEST_F(Raster, CopiesAreClippedAtBothSurfacesEdges) {
    // The area round a computer's line may start left of and above the window.
    Canvas src(40, 40, kRed), dst(40, 40);
    // The area runs from (-21, -24) to (81, 62) and overhangs all four edges. Source and
    // destination shift by the same amount, so clipping must leave the full 40 x 40 = 1600 pixels.
    BitBlt(dst.dc, -21, -24, 102, 86, src.dc, -21, -24, SRCCOPY);
    EXPECT_EQ(dst.where(kRed).size(), 1600u);
    Canvas small(10, 10, kBlue), big(30, 30);
    // Asks for 20 by 20 pixels from a source of 10 by 10, so only columns and rows 5 to 14 may
    // change.
    BitBlt(big.dc, 5, 5, 20, 20, small.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(big.where(kBlue), box(5, 5, 15, 15)) << "only what the source holds";
}

TEST_F(Raster, CompatibleBitmapsFollowTheirDcAndTheDepthComesFromTheScreen) {
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP fromScreen = CreateCompatibleBitmap(screen, 8, 8);
    // Nothing has been selected into mem yet, so this bitmap follows the mono one that the DC
    // starts with.
    HBITMAP fromFreshMemory = CreateCompatibleBitmap(mem, 8, 8);
    EXPECT_EQ(win32::testing::bitmapBitsPerPixel(fromScreen), 32);
    EXPECT_EQ(win32::testing::bitmapBitsPerPixel(fromFreshMemory), 1)
        << "a new memory DC holds a 1x1 mono bitmap";
    win32::testing::setColorDepth(8);
    EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), 8);
    win32::testing::setColorDepth(24);
    EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), 24);
    win32::testing::setColorDepth(0);
    // While mem holds the bitmap, both selecting it elsewhere and deleting it are refused; putting
    // old back below ends that.
    HGDIOBJ old = SelectObject(mem, fromScreen);
    EXPECT_EQ(SelectObject(CreateCompatibleDC(screen), fromScreen), nullptr)
        << "a bitmap lives in one DC";
    EXPECT_FALSE(DeleteObject(fromScreen)) << "not while selected";
    SelectObject(mem, old);
    EXPECT_TRUE(DeleteObject(fromScreen));
    EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_PEN))) << "stock objects survive deletion";
    EXPECT_NE(GetStockObject(BLACK_PEN), nullptr);
    DeleteDC(mem);
    DeleteObject(fromFreshMemory);
    ReleaseDC(nullptr, screen);
}

TEST_F(Raster, DrawingOnAWindowDcChangesItsSurfaceAtOnce) {
    // This suite uses the plain fixture, which does not clear the probe, so the test does it
    // before a window can call a handler.
    Probe::clear();
    Probe::registerClass("Board", static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    HWND w = CreateWindowExA(0, "Board", "", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                             GetModuleHandleA(nullptr), nullptr);
    ShowWindow(w, SW_SHOW);
    // Serves the messages of the first show before drawing, so a pending paint cannot erase the
    // circle. No pump follows the drawing.
    win32::testing::pumpMessages();
    HDC dc = GetDC(w);
    HGDIOBJ old = SelectObject(dc, GetStockObject(HOLLOW_BRUSH));
    // The corners are reversed again, giving columns 44 to 55 and a centre at 49.5. Row 50 is next
    // to the middle, so its rim touches column 44, while (50, 50) is inside and stays white.
    Ellipse(dc, 56, 56, 44, 44);
    SelectObject(dc, old);
    ReleaseDC(w, dc);
    EXPECT_EQ(win32::testing::windowPixel(w, 44, 50), kBlack) << "no paint message needed";
    EXPECT_EQ(win32::testing::windowPixel(w, 50, 50), kWhite);
    DestroyWindow(w);
}

} // namespace
