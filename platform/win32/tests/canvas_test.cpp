// The rasteriser on a bare surface, with no window or DC: every pixel an operation changes lies in
// its clip and in the area it reports as touched, which is what the screen is told to update.
#include "raster.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using win32::core::Region;
using win32::core::Surface;
namespace raster = win32::raster;

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kRed = 0xFF0000;

struct Case {
    std::string name;
    std::function<void(raster::Canvas&, const Surface& source)> draw;
};

TEST(CanvasTest, ChangesStayInTheClipAndInsideWhatIsReportedTouched) {
    Surface source;
    source.resize(40, 40, 0x0000FF);
    const raster::ShapeStyle ring{3, kRed, true, 0x00FF00};
    const Case cases[] = {
        {"fill",
         [](raster::Canvas& c, const Surface&) {
             c.fill(RECT{-5, -5, 50, 50}, kRed);
         }},
        {"slanting line",
         [](raster::Canvas& c, const Surface&) {
             raster::line(c, POINT{-3, 2}, POINT{37, 31}, 1, kRed);
         }},
        {"wide line",
         [](raster::Canvas& c, const Surface&) {
             raster::line(c, POINT{2, 35}, POINT{35, 4}, 4, kRed);
         }},
        {"ellipse",
         [&](raster::Canvas& c, const Surface&) { raster::ellipse(c, 1, 3, 39, 36, ring); }},
        {"rectangle",
         [&](raster::Canvas& c, const Surface&) { raster::rectangle(c, 4, 2, 33, 38, ring); }},
        {"copy",
         [](raster::Canvas& c, const Surface& s) {
             raster::blit(c, -4, 6, 45, 30, raster::BlitSource{&s, 0, 0}, SRCCOPY, 0);
         }},
        {"copy within the surface",
         [](raster::Canvas& c, const Surface&) {
             raster::blit(c, 3, 3, 30, 30, raster::BlitSource{c.s, 0, 0}, SRCINVERT, 0);
         }},
        {"pattern", [](raster::Canvas& c, const Surface&) {
             raster::blit(c, 0, 0, 40, 40, raster::BlitSource{}, PATCOPY, kRed);
         }}};
    // Two pieces that leave a gap between them and the surface's edges.
    Region clip;
    clip.add(RECT{2, 2, 18, 30});
    clip.add(RECT{24, 10, 38, 37});
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Surface s;
        s.resize(40, 40, kWhite);
        // A pattern to invert, so a copy within the surface changes pixels too.
        for (int y = 0; y < 40; ++y)
            s.row(y)[y] = 0x123456;
        const Surface before = s;
        raster::Canvas c(s, &clip);
        k.draw(c, source);
        int changed = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) {
                if (s.pixels[y * 40 + x] == before.pixels[y * 40 + x])
                    continue;
                ++changed;
                EXPECT_TRUE(clip.contains(x, y)) << x << "," << y;
                EXPECT_TRUE(x >= c.touched.left && x < c.touched.right && y >= c.touched.top &&
                            y < c.touched.bottom)
                    << x << "," << y;
            }
        EXPECT_GT(changed, 0);
    }
}

} // namespace
