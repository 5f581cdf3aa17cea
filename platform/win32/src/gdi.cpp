// Graphics objects and device contexts: pens, brushes, bitmaps, stock objects, selection, and the
// drawing calls, which hand their pixels to the rasteriser.
#include "core.h"

#include "host/host.h"

#include <algorithm>
#include <optional>

namespace win32::core {

// ---- object table
namespace {

// Objects by serial, in pages of a fixed size made when first needed and dropped when the last
// object in them goes: a lookup is two loads, and memory follows the objects that live.
constexpr std::uint32_t kPageBits = 10;
// A serial splits into page and slot: 5000 is page 4 (5000 >> 10) and slot 904 (5000 & 1023).
constexpr std::uint32_t kPageSize = 1u << kPageBits;
// The low 24 bits of a handle; the kind sits above them.
constexpr std::uint32_t kSerialMask = 0xFFFFFF;
// The live count must match the filled slots, since reaching zero is what frees the page.
struct Page {
    std::unique_ptr<GdiObject> slots[kPageSize];
    std::uint32_t live = 0;
};

// The page table is allocated at full length, 16384 pointers for 24-bit serials, so an index taken
// from a masked id is always in range. The maps hold ids rather than pointers, and their users
// check with find() that the object still exists.
struct GdiState {
    std::vector<std::unique_ptr<Page>> pages{(kSerialMask >> kPageBits) + 1};
    std::map<int, std::uint32_t> stock;
    std::uint32_t defaultBitmap = 0;
    std::map<int, std::uint32_t> sysBrushes;
    std::vector<std::uint32_t> usedPages; // the pages that exist
    std::vector<GdiObject*> dcs;          // every DC, for the checks that ask what is selected

    // Ignores the kind bits, so the caller must check them first. Null means the page does not
    // exist; an existing slot may still be empty.
    std::unique_ptr<GdiObject>* slot(std::uint32_t id) {
        Page* page = pages[(id & kSerialMask) >> kPageBits].get();
        return page ? &page->slots[id & (kPageSize - 1)] : nullptr;
    }
    // Calls fn(id, object) for every object, in serial order.
    template <class Fn> void each(Fn fn) {
        // Sorted because pages are listed in the order they were made. The callback must not erase
        // objects: losing its last one would free the page being walked. Collect the ids first, as
        // destroyAllGdi() does.
        std::vector<std::uint32_t> order = usedPages;
        std::sort(order.begin(), order.end());
        for (std::uint32_t pi : order)
            if (Page* page = pages[pi].get())
                for (std::uint32_t i = 0; i < kPageSize; ++i)
                    if (page->slots[i])
                        fn((KindGdi << 24) | (pi << kPageBits) | i, *page->slots[i]);
    }
    void erase(std::uint32_t id) {
        const std::uint32_t pi = (id & kSerialMask) >> kPageBits;
        Page* page = pages[pi].get();
        if (!page || !page->slots[id & (kPageSize - 1)])
            return;
        auto& slot = page->slots[id & (kPageSize - 1)];
        // The DC list holds plain pointers, so the entry has to go before the object is freed.
        if (slot->type == GdiType::Dc)
            dcs.erase(std::find(dcs.begin(), dcs.end(), slot.get()));
        slot.reset();
        if (--page->live == 0)
            dropPage(pi);
    }
    // Makes the page on demand; a caller that then puts nothing in it must drop it again, as add()
    // does.
    Page& pageFor(std::uint32_t pi) {
        if (!pages[pi]) {
            pages[pi] = std::make_unique<Page>();
            usedPages.push_back(pi);
        }
        return *pages[pi];
    }
    void dropPage(std::uint32_t pi) {
        pages[pi].reset();
        usedPages.erase(std::find(usedPages.begin(), usedPages.end(), pi));
    }
};

GdiState& gs() {
    static GdiState s;
    return s;
}

// Takes ownership and returns the new handle value. Serial 0 is skipped as well as occupied slots.
std::uint32_t add(std::unique_ptr<GdiObject> o) {
    GdiState& s = gs();
    // Serials wrap after 2^24; one still in use (a stock object) is passed over, never replaced.
    std::uint32_t id = newId(KindGdi);
    for (;;) {
        const std::uint32_t pi = (id & kSerialMask) >> kPageBits;
        Page& page = s.pageFor(pi);
        auto& slot = page.slots[id & (kPageSize - 1)];
        if (!slot && (id & kSerialMask) != 0) {
            // The pointer stays valid across the move below, which transfers ownership and leaves
            // the object where it is.
            if (o->type == GdiType::Dc)
                s.dcs.push_back(o.get());
            slot = std::move(o);
            ++page.live;
            return id;
        }
        // The page was made only for this probe and holds nothing, so it is dropped before the
        // next serial is tried.
        if (page.live == 0)
            s.dropPage(pi);
        id = newId(KindGdi);
    }
}

// The gate for handles from programs: null, another kind of handle and an object already deleted
// all give a null pointer here.
GdiObject* find(std::uint32_t id) {
    if (kindOf(id) != KindGdi)
        return nullptr;
    const auto* slot = gs().slot(id);
    return slot ? slot->get() : nullptr;
}

// Builds the object without remembering it; stockObject() does the caching. An unknown index gives
// 0, which GetStockObject turns into a null handle.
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

// One black 1x1 monochrome bitmap is shared by new memory DCs. Its depth of 1 matters:
// CreateCompatibleBitmap reads it to decide that a fresh memory DC is monochrome.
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

// Colours here are COLORREF values, red in the low byte, and pass through toPixel() before they
// reach a surface.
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
    // Real GDI handles carry their kind in the top byte and are far above 31, so the two ranges
    // cannot meet. COLOR_BTNFACE is 15, so a value of 16 gives RGB(240, 240, 240). Zero is not a
    // colour and fails the lookup below.
    if (v > 0 && v <= 31) {
        *pixel = toPixel(sysColor(static_cast<int>(v) - 1));
        return true;
    }
    GdiObject* b = find(static_cast<std::uint32_t>(v));
    // A hollow brush fails just like a bad handle; a caller that must tell them apart looks the
    // handle up itself, as FillRect does.
    if (!b || b->type != GdiType::Brush || b->hollow)
        return false;
    *pixel = toPixel(b->color);
    return true;
}

// One drawing operation on a DC: the canvas of its surface and clip; what it touched is shown
// after.
struct Painter {
    GdiObject* dc = nullptr;
    Surface* s = nullptr;
    std::optional<raster::Canvas> canvas;
    Region area; // a window DC's clip with its covered children and siblings taken away

    // Leaves canvas empty when the handle is no DC or the DC has no surface. dc is set in the
    // second case, which lets the drawing calls tell a bad handle from a DC that draws nowhere.
    explicit Painter(HDC h) {
        dc = gdi(h, GdiType::Dc);
        if (!dc)
            return;
        s = targetOf(dc);
        if (!s)
            return;
        const Region* clip = dc->clipped ? &dc->clip : nullptr;
        // Narrows the clip further where children or siblings cover the window. The canvas may
        // then refer to the area member, so a Painter must stay where it was built.
        if (dc->windowId != 0)
            if (const Window* w = window(dc->windowId); w && clippedDrawArea(w, clip, &area))
                clip = &area;
        canvas.emplace(*s, clip);
    }
    ~Painter() {
        // Memory DCs have nothing on screen to update, and an operation that touched no pixel
        // reports nothing.
        if (!canvas || dc->windowId == 0 || rectEmpty(canvas->touched))
            return;
        // A clipped operation changed nothing outside its clip: report the pieces, so a fill
        // around a covering child is not shown as the whole window.
        if (!canvas->clip) {
            surfaceChanged(dc->windowId, canvas->touched);
            return;
        }
        // Touched is one bounding rectangle, while the clip may be several pieces; only their
        // overlaps are reported.
        for (const RECT& c : canvas->clip->rects)
            if (const RECT r = intersect(c, canvas->touched); !rectEmpty(r))
                surfaceChanged(dc->windowId, r);
    }
    bool ok() const { return canvas.has_value(); }
};

// A DC's pen and brush as a shape's rim and fill.
raster::ShapeStyle styleOf(GdiObject* pen, GdiObject* brush) {
    // A null pen or brush leaves that part of the style at its default. penOf() and brushOf() pass
    // null for a null pen and a hollow brush.
    raster::ShapeStyle style;
    if (pen) {
        style.penWidth = pen->penWidth;
        style.rim = toPixel(pen->color);
    }
    if (brush) {
        style.filled = true;
        style.inner = toPixel(brush->color);
    }
    return style;
}

GdiObject* penOf(GdiObject* dc) {
    GdiObject* p = find(dc->pen);
    return p && p->type == GdiType::Pen && p->penStyle != PS_NULL ? p : nullptr;
}
GdiObject* brushOf(GdiObject* dc) {
    GdiObject* b = find(dc->brush);
    return b && b->type == GdiType::Brush && !b->hollow ? b : nullptr;
}

// Lets the shape calls accept corners in either order: 30 and 10 become 10 and 30.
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

// Made on first use and then shared, so repeated calls return the same handle. A cached id whose
// object is gone is replaced.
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

// A window DC leads to its window's surface as it is now, and to null once the window is gone. A
// memory DC leads to the pixels of its selected bitmap.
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
    // The region is copied, so the DC keeps its own clip. The separate flag tells an empty clip,
    // which lets nothing through, from no clip at all.
    if (clip) {
        o->clip = *clip;
        o->clipped = true;
    }
    return makeHandle<HDC>(add(std::move(o)));
}

void releaseWindowDcs(std::uint32_t windowId) {
    // Their window is gone: they stay as handles (so ReleaseDC succeeds) but draw nowhere.
    for (GdiObject* dc : gs().dcs)
        if (dc->windowId == windowId)
            dc->windowId = 0x00FFFFFF; // an id of no kind: names no window
}

// Stock objects stay, because their ids are cached. Their selection marks are cleared, as the DCs
// they name are about to go.
void destroyAllGdi() {
    GdiState& s = gs();
    std::vector<std::uint32_t> doomed;
    s.each([&](std::uint32_t id, GdiObject& o) {
        if (o.stock)
            o.selectedInto = 0;
        else
            doomed.push_back(id);
    });
    for (std::uint32_t id : doomed)
        s.erase(id);
}

int liveGdiCount() {
    int n = 0;
    gs().each([&](std::uint32_t, const GdiObject& o) { n += o.stock ? 0 : 1; });
    return n;
}

// Writes straight to the surface without a DC, so neither clipping by children nor
// surfaceChanged() takes place here; showing the result is up to the caller. A null or hollow
// brush leaves the pixels alone.
void fillWithBrush(Window* w, const RECT& r, HBRUSH brush) {
    std::uint32_t p = 0;
    if (!brushColour(brush, &p))
        return;
    const RECT c = intersect(r, RECT{0, 0, w->surface.width, w->surface.height});
    if (!rectEmpty(c))
        raster::fillRect(w->surface, c, p);
}

} // namespace win32::core

using namespace win32::core;
namespace raster = win32::raster;

// ---- objects
HBRUSH WINAPI CreateSolidBrush(COLORREF color) {
    auto o = std::make_unique<GdiObject>();
    o->type = GdiType::Brush;
    // Keeps the three colour bytes and drops the top one.
    o->color = color & 0xFFFFFF;
    return makeHandle<HBRUSH>(add(std::move(o)));
}

HPEN WINAPI CreatePen(int style, int width, COLORREF color) {
    auto o = std::make_unique<GdiObject>();
    o->type = GdiType::Pen;
    o->penStyle = style;
    // A width of 0 asks for the thinnest line, which is one pixel.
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
    // Marked as stock so that a program calling DeleteObject on it gets success while the shared
    // brush stays alive.
    o->stock = true;
    o->color = sysColor(index);
    const std::uint32_t id = add(std::move(o));
    m[index] = id;
    return makeHandle<HBRUSH>(id);
}

DWORD WINAPI GetSysColor(int index) {
    return sysColor(index);
}

// The object's type picks the slot of the DC it goes into, and the handle it replaces is returned
// so that the program can put it back. Bitmaps have extra rules: only memory DCs take them, and
// the bitmap records which DC holds it.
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
        // Cleared before the new mark is set: when a bitmap is selected again into the same DC,
        // both are the same object and the mark has to survive.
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
    // A bitmap knows the DC that holds it, so one lookup is enough. Pens, brushes and fonts may be
    // in several DCs at once, hence the scan of them all below.
    if (o->type == GdiType::Bitmap && o->selectedInto != 0 && find(o->selectedInto))
        return FALSE;
    for (const GdiObject* dc : gs().dcs)
        if (dc->pen == id || dc->brush == id || dc->font == id)
            return FALSE; // still selected
    gs().erase(id);
    return TRUE;
}

HDC WINAPI CreateCompatibleDC(HDC hdc) {
    // A null handle is allowed and gives a plain memory DC; a handle that is not null must name a
    // DC.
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
    // Frees the bitmap for other DCs, and for deletion. The mark is compared first because it may
    // name another DC.
    if (GdiObject* b = find(dc->bitmap); b && b->selectedInto == handleId(hdc))
        b->selectedInto = 0;
    gs().erase(handleId(hdc));
    return TRUE;
}

// The window argument is not used. A DC whose window was destroyed is still in the table, so
// releasing it succeeds; memory DCs are refused and belong to DeleteDC.
int WINAPI ReleaseDC(HWND, HDC hdc) {
    GdiObject* dc = gdi(hdc, GdiType::Dc);
    if (!dc || dc->memory)
        return 0;
    gs().erase(handleId(hdc));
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
        // So a bitmap made from a fresh memory DC has 1 bit per pixel. Programs that want colour
        // pass a window DC, or a memory DC with a colour bitmap selected.
        mono = !b || b->bits.bitsPerPixel == 1;
    }
    // A zero size yields a 1x1 monochrome bitmap instead of a failure.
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
            // A width of 17 needs two words: (17 + 15) / 16 = 2, times 2 is 4 bytes. The leftmost
            // pixel is the highest bit, so x = 10 is byte 1, mask 0x20.
            const int stride = ((width + 15) / 16) * 2; // rows are word-aligned
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    o->bits.row(y)[x] =
                        (b[y * stride + x / 8] & (0x80 >> (x % 8))) ? 0xFFFFFF : 0x000000;
        } else {
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    // Widened before multiplying, so the offset of a large bitmap does not
                    // overflow an int. Rows follow each other without padding, and the fourth byte
                    // of each pixel is ignored: bytes 10 20 30 in hex become 0x302010.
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
        // 8 bits give 256 colours; deeper screens answer -1 because the count is not meaningful
        // there.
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
    // After the swap the parameter holds the previous colour, which is what the call returns.
    // SetBkColor and SetBkMode work the same way.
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
int WINAPI FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    if (!rect)
        return 0;
    Painter p(hdc);
    if (!p.ok())
        return 0;
    std::uint32_t pixel = 0;
    // A hollow brush is valid and counts as success without painting; a bad handle returns 0.
    if (!brushColour(brush, &pixel))
        return gdi(brush, GdiType::Brush) ? 1 : 0; // hollow: nothing
    // A rectangle stored bottom-up (or right to left) fills the same rows (columns) as its upright
    // twin: from the smaller edge up to, not including, the larger.
    int l = rect->left, r = rect->right, t = rect->top, b = rect->bottom;
    normalise(l, r);
    normalise(t, b);
    p.canvas->fill(RECT{l, t, r, b}, pixel);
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
    // An empty rectangle has no border to draw, and the strips below would otherwise paint outside
    // it.
    if (r <= l || b <= t)
        return 1;
    // The strips lie inside the rectangle, one pixel thick: for 0, 0, 5, 3 they are rows 0 and 2
    // and columns 0 and 4. Corners are painted twice with the same colour.
    p.canvas->fill(RECT{l, t, r, t + 1}, pixel);
    p.canvas->fill(RECT{l, b - 1, r, b}, pixel);
    p.canvas->fill(RECT{l, t, l + 1, b}, pixel);
    p.canvas->fill(RECT{r - 1, t, r, b}, pixel);
    return 1;
}

COLORREF WINAPI SetPixel(HDC hdc, int x, int y, COLORREF color) {
    Painter p(hdc);
    // A point outside the surface or the clip is reported as CLR_INVALID, and the row access below
    // depends on this check.
    if (!p.ok() || !p.canvas->visible(x, y))
        return CLR_INVALID;
    p.canvas->plot(x, y, toPixel(color));
    // Read back from the surface, so the caller learns the colour actually stored, which may
    // differ from the one asked for.
    return toColorRef(p.s->row(y)[x]);
}

COLORREF WINAPI GetPixel(HDC hdc, int x, int y) {
    GdiObject* dc = gdi(hdc, GdiType::Dc);
    if (!dc)
        return CLR_INVALID;
    // Reads the surface directly without a Painter: the clip does not limit reading, and nothing
    // needs to be shown.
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
    // The position belongs to the DC and is kept even when it has no surface to draw on.
    dc->position = POINT{x, y};
    return TRUE;
}

BOOL WINAPI LineTo(HDC hdc, int x, int y) {
    Painter p(hdc);
    if (!p.dc)
        return FALSE;
    const POINT from = p.dc->position;
    // Moved before anything can return, so a chain of LineTo calls stays connected even with a
    // null pen or no surface.
    p.dc->position = POINT{x, y};
    if (!p.ok())
        return TRUE;
    if (GdiObject* pen = penOf(p.dc))
        raster::line(*p.canvas, from, POINT{x, y}, pen->penWidth, toPixel(pen->color));
    return TRUE;
}

BOOL WINAPI Ellipse(HDC hdc, int left, int top, int right, int bottom) {
    Painter p(hdc);
    // A valid DC without a surface counts as success with nothing drawn; only a bad handle fails.
    if (!p.ok())
        return p.dc != nullptr;
    normalise(left, right);
    normalise(top, bottom);
    raster::ellipse(*p.canvas, left, top, right, bottom, styleOf(penOf(p.dc), brushOf(p.dc)));
    return TRUE;
}

BOOL WINAPI Rectangle(HDC hdc, int left, int top, int right, int bottom) {
    Painter p(hdc);
    if (!p.ok())
        return p.dc != nullptr;
    normalise(left, right);
    normalise(top, bottom);
    raster::rectangle(*p.canvas, left, top, right, bottom, styleOf(penOf(p.dc), brushOf(p.dc)));
    return TRUE;
}

BOOL WINAPI BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY,
                   DWORD rop) {
    Painter p(dest);
    if (!p.ok())
        return FALSE;
    // Stays 0 when the DC has no solid brush selected.
    std::uint32_t pat = 0;
    if (GdiObject* b = brushOf(p.dc))
        pat = toPixel(b->color);
    raster::BlitSource from;
    // The source handle is looked at only if the raster operation reads it, so PatBlt can pass
    // null.
    if (raster::ropUsesSource(rop)) {
        GdiObject* sdc = gdi(src, GdiType::Dc);
        if (!sdc)
            return FALSE;
        from.s = targetOf(sdc);
        if (!from.s)
            return FALSE;
        from.x = srcX;
        from.y = srcY;
        // GDI's rules for copying between monochrome and colour bitmaps need these: the
        // destination's text and background colours one way, the source's background colour the
        // other.
        from.text = toPixel(p.dc->textColor);
        from.back = toPixel(p.dc->bkColor);
        from.srcBack = toPixel(sdc->bkColor);
    }
    raster::blit(*p.canvas, x, y, width, height, from, rop, pat);
    return TRUE;
}

BOOL WINAPI PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop) {
    // There is no source here, so an operation that needs one is refused before any drawing.
    if (raster::ropUsesSource(rop))
        return FALSE;
    return BitBlt(hdc, x, y, width, height, nullptr, 0, 0, rop);
}
