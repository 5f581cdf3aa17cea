// A fill of a whole surface may wait as one value until something reads or partly overwrites the
// surface. Every sequence of draws leaves the same pixels whether fills wait or are written at
// once.
#include "fixture.h"
#include "raster.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using win32::core::Pixels;
using win32::core::Region;
using win32::core::Surface;
namespace raster = win32::raster;

// Performs the same draws twice, with whole fills written at once (index 0) and then allowed to
// wait (index 1), and compares the resulting pixels. The first test draws on bare surfaces through
// raster::Canvas, the second through window and GDI calls. The switch is a static member of
// Pixels, so each pass sets it with a Deferral before drawing. Equality alone would accept two
// equally wrong pictures, so the second test also checks fixed colours.
constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kBlue = 0x0000FF;
constexpr std::uint32_t kGreen = 0x00FF00;

// Restores the default when a test ends, however it ends.
struct Deferral {
    explicit Deferral(bool on) { Pixels::deferWholeFills = on; }
    // Sets the default, not the earlier value, so these must not be nested: the end of the inner
    // one would turn waiting on for the outer one.
    ~Deferral() { Pixels::deferWholeFills = true; }
};

// The size takes part in the comparison, so surfaces with equally many pixels but another shape
// differ.
struct Picture {
    int width, height;
    std::vector<std::uint32_t> pixels;
    bool operator==(const Picture&) const = default;
};
Picture pictureOf(const Surface& s) {
    // Copying is a read, so a waiting fill has to yield its value for all pixels here. The copy
    // then outlives the surface.
    return Picture{s.width, s.height, std::vector<std::uint32_t>(s.pixels.begin(), s.pixels.end())};
}

void fillAll(Surface& s, std::uint32_t v, const Region* clip = nullptr) {
    raster::Canvas c(s, clip);
    c.fill(RECT{0, 0, s.width, s.height}, v);
}

TEST(SurfaceFillTest, WaitingFillsLeaveThePixelsOfFillsWrittenAtOnce) {
    struct Case {
        const char* name;
        // Draws on `s`, with `other` (30 by 20, a gradient) at hand as a source.
        std::function<void(Surface& s, Surface& other)> draw;
    };
    Region all;
    all.add(RECT{-5, -5, 100, 100});
    // The pieces tile 30 by 20 between them but neither covers it alone, so the first piece of a
    // copy must not count as replacing the whole fill.
    Region twoPieces;
    twoPieces.add(RECT{0, 0, 30, 10});
    twoPieces.add(RECT{0, 10, 30, 20});
    const raster::ShapeStyle ring{2, kRed, true, kGreen};
    const Case cases[] = {
        {"a fill, then part of it filled",
         [](Surface& s, Surface&) {
             fillAll(s, kBlue);
             raster::Canvas c(s, nullptr);
             // Blue must remain around the red, so a waiting value has to reach the other pixels
             // too when the smaller fill lands.
             c.fill(RECT{3, 4, 12, 9}, kRed);
         }},
        {"two fills, then a line",
         [](Surface& s, Surface&) {
             fillAll(s, kBlue);
             fillAll(s, kGreen);
             raster::Canvas c(s, nullptr);
             raster::line(c, POINT{0, 0}, POINT{29, 19}, 1, kRed);
         }},
        {"a new surface, then an ellipse",
         [&](Surface& s, Surface&) {
             s = Surface{};
             s.resize(30, 20, 0x000000);
             raster::Canvas c(s, nullptr);
             raster::ellipse(c, 2, 2, 27, 18, ring);
         }},
        {"a fill, then a copy over all of it",
         [](Surface& s, Surface& other) {
             fillAll(s, kBlue);
             raster::Canvas c(s, nullptr);
             raster::blit(c, 0, 0, 30, 20, raster::BlitSource{&other, 0, 0}, SRCCOPY, 0);
         }},
        {"a fill, then an inverted copy over all of it",
         [&](Surface& s, Surface& other) {
             fillAll(s, kBlue);
             raster::Canvas c(s, &all);
             raster::blit(c, 0, 0, 30, 20, raster::BlitSource{&other, 0, 0}, NOTSRCCOPY, 0);
         }},
        {"a fill, then a copy over part of it",
         [](Surface& s, Surface& other) {
             fillAll(s, kBlue);
             raster::Canvas c(s, nullptr);
             // The copy runs off the right and bottom; columns 0 to 4 and rows 0 to 2 must stay
             // blue.
             raster::blit(c, 5, 3, 30, 20, raster::BlitSource{&other, 0, 0}, SRCCOPY, 0);
         }},
        {"a fill, then a copy over all of it through a clip of two pieces",
         [&](Surface& s, Surface& other) {
             fillAll(s, kBlue);
             raster::Canvas c(s, &twoPieces);
             raster::blit(c, 0, 0, 30, 20, raster::BlitSource{&other, 0, 0}, SRCCOPY, 0);
         }},
        {"a fill, then a copy that mixes with it",
         [](Surface& s, Surface& other) {
             fillAll(s, kBlue);
             raster::Canvas c(s, nullptr);
             // SRCINVERT combines source and old pixel by exclusive or. The source is 0 at 0, 0,
             // so the blue of the fill must come through there.
             raster::blit(c, 0, 0, 30, 20, raster::BlitSource{&other, 0, 0}, SRCINVERT, 0);
         }},
        {"a fill, then a copy of itself shifted",
         [](Surface& s, Surface&) {
             fillAll(s, kBlue);
             raster::Canvas c(s, nullptr);
             c.fill(RECT{0, 0, 4, 4}, kRed);
             // Source and target are one surface. Pixel 0, 0 takes 2, 1, so the red square ends up
             // at columns 0 to 1, rows 0 to 2.
             raster::blit(c, 0, 0, 30, 20, raster::BlitSource{&s, 2, 1}, SRCCOPY, 0);
         }},
        {"a waiting source copied",
         [](Surface& s, Surface& other) {
             // Here it is the source that may be waiting. Copying from it must read green, and its
             // own pixels are compared afterwards too.
             fillAll(other, kGreen);
             raster::Canvas c(s, nullptr);
             raster::blit(c, 4, 4, 10, 10, raster::BlitSource{&other, 0, 0}, SRCCOPY, 0);
         }},
        {"a fill through a clip that leaves all of it visible, and one that does not",
         [&](Surface& s, Surface&) {
             // This clip hides nothing, so the fill still covers the whole surface; the next one
             // leaves rows 12 to 19 red.
             fillAll(s, kRed, &all);
             Region part;
             part.add(RECT{0, 0, 30, 12});
             fillAll(s, kGreen, &part);
         }},
        {"a fill, then a larger size with the same fill",
         [](Surface& s, Surface&) {
             fillAll(s, kBlue);
             s.resize(40, 25, kBlue);
             s.row(24)[39] = kRed;
         }},
        {"a fill, then a larger size with another fill",
         [](Surface& s, Surface&) {
             fillAll(s, kBlue);
             s.resize(40, 25, kGreen);
         }},
        {"a fill, then a smaller size",
         [](Surface& s, Surface&) {
             fillAll(s, kBlue);
             s.resize(10, 5, kGreen);
         }},
        {"a fill of a mask takes black or white",
         [](Surface& s, Surface&) {
             s = Surface{};
             s.bitsPerPixel = 1;
             s.resize(30, 20, 0x000000);
             // A mask cannot hold grey, so a waiting value has to be reduced just as a written one
             // is. The plot then makes the surface uneven.
             fillAll(s, 0x808080);
             raster::Canvas c(s, nullptr);
             c.plot(3, 3, 0xFFFFFF);
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Picture pictures[2], sources[2];
        for (int defer = 0; defer < 2; ++defer) {
            // In place before the surfaces exist, so that their first resize, which takes a fill
            // value, runs in the chosen mode as well.
            Deferral mode(defer == 1);
            Surface s, other;
            s.resize(30, 20, 0xFFFFFF);
            for (int y = 0; y < 20; ++y)
                s.row(y)[y] = 0x123456; // something a fill must cover
            other.resize(30, 20, 0);
            // Gives the source a different value at each position; 5, 3 becomes 0x1828. A copy
            // misplaced in one mode would therefore show.
            for (int y = 0; y < 20; ++y)
                for (int x = 0; x < 30; ++x)
                    other.row(y)[x] = static_cast<std::uint32_t>(x * 8 + y * 0x800);
            k.draw(s, other);
            pictures[defer] = pictureOf(s);
            sources[defer] = pictureOf(other);
        }
        EXPECT_TRUE(pictures[0] == pictures[1]);
        EXPECT_TRUE(sources[0] == sources[1]);
    }
}

// A board drawn as a game draws one: a new bitmap filled whole, marks on it, a window erased with
// its class brush and then covered by a copy of the bitmap; a pixel read back in between.
class SurfaceFillWindowTest : public Win32Test {};

TEST_F(SurfaceFillWindowTest, ABoardCopiedOverAnErasedWindowShowsTheSamePicture) {
    std::vector<COLORREF> shown[2], bitmap[2];
    COLORREF read[2] = {};
    for (int defer = 0; defer < 2; ++defer) {
        // SetUp runs once for both passes, so the state is reset here to start them alike.
        win32::testing::reset();
        Deferral mode(defer == 1);
        // Static, so the hook can use it without a capture, and set to null again for each pass.
        // While it is null the hook leaves painting alone, and the first paint shows only the
        // class brush.
        static HBITMAP board;
        board = nullptr;
        Probe::clear();
        Probe::registerClass("Board", CreateSolidBrush(RGB(0, 128, 0)));
        Probe::onMessage = [](HWND h, UINT m, WPARAM, LPARAM, bool* handled) -> LRESULT {
            if (m != WM_PAINT || !board)
                return 0;
            *handled = true;
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(h, &ps);
            HDC mem = CreateCompatibleDC(dc);
            HGDIOBJ old = SelectObject(mem, board);
            BitBlt(dc, 0, 0, 60, 40, mem, 0, 0, SRCCOPY);
            SelectObject(mem, old);
            DeleteDC(mem);
            EndPaint(h, &ps);
            return 0;
        };
        HWND w = CreateWindowExA(0, "Board", "", WS_POPUP, 0, 0, 60, 40, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
        ShowWindow(w, SW_SHOW);
        win32::testing::pumpMessages();
        HDC screen = GetDC(w);
        board = CreateCompatibleBitmap(screen, 60, 40);
        HDC mem = CreateCompatibleDC(screen);
        HGDIOBJ oldBitmap = SelectObject(mem, board);
        HBRUSH paper = CreateSolidBrush(RGB(250, 240, 200));
        const RECT whole{0, 0, 60, 40};
        FillRect(mem, &whole, paper);
        read[defer] = GetPixel(mem, 30, 20);
        HBRUSH mark = CreateSolidBrush(RGB(200, 0, 0));
        HGDIOBJ oldBrush = SelectObject(mem, mark);
        Ellipse(mem, 10, 8, 30, 28);
        SelectObject(mem, oldBrush);
        // A bitmap can be selected into only one memory DC at a time, and the hook selects the
        // board into its own, so it is released before the repaint.
        SelectObject(mem, oldBitmap);
        DeleteDC(mem);
        ReleaseDC(w, screen);
        // TRUE asks for an erase, so green is laid down over the window first and the copy in the
        // hook then has to cover it.
        InvalidateRect(w, nullptr, TRUE);
        win32::testing::pumpMessages();
        shown[defer] = win32::testing::composedPixels(w);
        // The bitmap is compared as well as the window, since being copied from must not alter it.
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 60; ++x)
                bitmap[defer].push_back(win32::testing::bitmapPixel(board, x, y));
        DestroyWindow(w);
        DeleteObject(board);
        DeleteObject(paper);
        DeleteObject(mark);
        board = nullptr;
        Probe::clear();
    }
    EXPECT_EQ(read[0], RGB(250, 240, 200));
    EXPECT_EQ(read[1], read[0]);
    ASSERT_EQ(shown[0].size(), 60u * 40u);
    // The corner lies outside the ellipse, so it must show the paper colour.
    EXPECT_EQ(shown[0][0], RGB(250, 240, 200)) << "the copy covers the erased background";
    EXPECT_TRUE(shown[0] == shown[1]);
    EXPECT_TRUE(bitmap[0] == bitmap[1]);
}

} // namespace
