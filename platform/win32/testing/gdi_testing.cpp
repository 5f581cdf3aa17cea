// Test hooks of the graphics: bitmap pixels, live objects and the reported colour depth.
#include "core.h"

#include "host/testing.h"
#include "win32/testing.h"

using namespace win32::core;

namespace win32::testing {

// Looks the handle up as a bitmap and reads the object's own bits, with no device context
// involved. A handle that yields no bitmap gives CLR_INVALID or zeros.
COLORREF bitmapPixel(HBITMAP bitmap, int x, int y) {
    GdiObject* b = gdi(bitmap, GdiType::Bitmap);
    // Coordinates start at 0, so in a 4 by 3 bitmap (3, 2) is the last pixel and (4, 2) gives
    // CLR_INVALID.
    if (!b || x < 0 || y < 0 || x >= b->bits.width || y >= b->bits.height)
        return CLR_INVALID;
    return toColorRef(b->bits.row(y)[x]);
}

SIZE bitmapSize(HBITMAP bitmap) {
    GdiObject* b = gdi(bitmap, GdiType::Bitmap);
    return b ? SIZE{b->bits.width, b->bits.height} : SIZE{0, 0};
}

int bitmapBitsPerPixel(HBITMAP bitmap) {
    GdiObject* b = gdi(bitmap, GdiType::Bitmap);
    return b ? b->bits.bitsPerPixel : 0;
}

int liveGdiObjects() {
    return liveGdiCount();
}

void setColorDepth(int bits) {
    host::testing::setScreenBitsPerPixel(bits);
}

} // namespace win32::testing
