// The program's resources: menus, strings, icons, bitmaps (rendered from SVG) and dialog templates.
#include "resources_internal.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include "host/host.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace win32 {
namespace {

// Keeps the program's resources in one shared ResourceState: the register calls store templates by
// number, and the Load calls turn them into live objects with handles. Menus are built afresh on
// each load, icons and cursors are made once and shared, and bitmaps are drawn into a new GDI
// bitmap. A load finds only what was registered before it. The functions in res and core::menu
// give access to the same tables.
struct BitmapEntry {
    std::string svg;
    int width = 0, height = 0;
    BitmapKind kind = BitmapKind::Picture;
    int bitsPerPixel = 32;
    std::vector<std::uint32_t> pixels; // when given pixel by pixel
};

struct IconEntry {
    std::string svg;
    int width = 32, height = 32;
};

// The first five maps are keyed by resource number, the live ones by handle id. liveIcons and
// iconSizes must hold the same ids.
struct ResourceState {
    std::map<int, std::vector<MenuItemTemplate>> menus;
    std::map<UINT, std::string> strings;
    std::map<int, IconEntry> icons;
    std::map<int, BitmapEntry> bitmaps;
    std::map<int, DialogTemplate> dialogs;
    std::map<std::uint32_t, core::Menu> liveMenus;
    std::map<std::uint32_t, std::vector<std::uint32_t>> liveIcons; // ARGB pixels
    std::map<std::uint32_t, SIZE> iconSizes;
};

// Built on the first call, so registering from another file's static initialiser works in whatever
// order those run.
ResourceState& rs() {
    static ResourceState s;
    return s;
}

constexpr std::uint32_t kInstance = (core::KindInstance << 24) | 1;

bool ourInstance(HINSTANCE h) {
    return h == nullptr || core::handleId(h) == kInstance;
}

// Takes a MAKEINTRESOURCE value or a "#123" string, which gives 123. Null and other names give -1,
// which finds nothing unless a resource was registered under -1.
int resourceNumber(LPCSTR name) {
    if (!name)
        return -1;
    if (IS_INTRESOURCE(name))
        return LOWORD(name);
    if (name[0] == '#')
        return std::atoi(name + 1);
    return -1;
}

QImage renderSvg(const std::string& path, int w, int h) {
    host::ensureApp();
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QSvgRenderer r(QString::fromStdString(path));
    // A picture that cannot be loaded leaves the image transparent but of full size. LoadBitmapA
    // then makes an all-white mask or an all-black picture of it.
    if (r.isValid()) {
        QPainter p(&img);
        r.render(&p, QRectF(0, 0, w, h));
    }
    // Painting was done premultiplied; callers read straight colours. Half-transparent red goes
    // from 0x80800000 to 0x80FF0000.
    return img.convertToFormat(QImage::Format_ARGB32);
}

// Each submenu becomes a menu of its own in liveMenus, and its parent's item holds the handle. An
// entry without items gets no popup.
HMENU buildMenu(const std::vector<MenuItemTemplate>& items) {
    const std::uint32_t id = core::newId(core::KindMenu);
    core::Menu m;
    for (const MenuItemTemplate& t : items) {
        core::MenuItem item;
        item.text = t.text;
        item.id = t.id;
        item.separator = t.separator;
        if (!t.items.empty())
            item.popup = buildMenu(t.items);
        m.items.push_back(item);
    }
    rs().liveMenus[id] = m;
    return core::makeHandle<HMENU>(id);
}

void destroyMenuTree(std::uint32_t id) {
    auto it = rs().liveMenus.find(id);
    if (it == rs().liveMenus.end())
        return;
    // The copy and the erase come before the recursion: the loop must not walk an entry that is
    // gone, and a menu reached a second time is no longer found, which ends the descent.
    const core::Menu m = it->second;
    rs().liveMenus.erase(it);
    for (const core::MenuItem& i : m.items)
        if (i.popup)
            destroyMenuTree(core::handleId(i.popup));
}

// Needs an image with 4 bytes per pixel. Rows are copied singly because the target is packed to
// exactly width pixels a row, whatever the image's own stride.
HICON makeIcon(const QImage& img) {
    const std::uint32_t id = core::newId(core::KindIcon);
    std::vector<std::uint32_t> px(static_cast<std::size_t>(img.width()) * img.height());
    for (int y = 0; y < img.height(); ++y)
        std::memcpy(px.data() + static_cast<std::size_t>(y) * img.width(), img.constScanLine(y),
                    img.width() * 4);
    rs().liveIcons[id] = std::move(px);
    rs().iconSizes[id] = SIZE{img.width(), img.height()};
    return core::makeHandle<HICON>(id);
}

// A neutral picture for the standard icons and cursors: a rounded square.
QImage standardIcon() {
    QImage img(32, 32, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(60, 110, 180));
    p.setPen(Qt::black);
    p.drawRoundedRect(QRectF(3, 3, 26, 26), 5, 5);
    return img;
}

} // namespace

void registerMenu(int id, std::vector<MenuItemTemplate> bar) {
    rs().menus[id] = std::move(bar);
}
void registerString(UINT id, std::string text) {
    rs().strings[id] = std::move(text);
}
// An icon already loaded under this number keeps its old picture, since LoadIconA draws again only
// when its handle is not live.
void registerIcon(int id, std::string svgPath, int width, int height) {
    rs().icons[id] = IconEntry{std::move(svgPath), width, height};
}
void registerBitmap(int id, std::string svgPath, int width, int height, BitmapKind kind) {
    BitmapEntry e;
    e.svg = std::move(svgPath);
    e.width = width;
    e.height = height;
    e.kind = kind;
    e.bitsPerPixel = kind == BitmapKind::MaskFromAlpha ? 1 : 32;
    rs().bitmaps[id] = std::move(e);
}
void registerBitmapPixels(int id, int width, int height, int bitsPerPixel,
                          std::vector<std::uint32_t> pixels) {
    BitmapEntry e;
    e.width = width;
    e.height = height;
    e.bitsPerPixel = bitsPerPixel == 1 ? 1 : 32;
    // Pads with black or cuts to width times height, so LoadBitmapA can index every pixel: a 4 by
    // 2 bitmap given 5 values gets 3 zeros. A negative side counts as 0.
    pixels.resize(static_cast<std::size_t>(std::max(width, 0)) * std::max(height, 0), 0);
    e.pixels = std::move(pixels);
    rs().bitmaps[id] = std::move(e);
}
void registerDialog(int id, DialogTemplate dialog) {
    rs().dialogs[id] = std::move(dialog);
}

namespace res {

HINSTANCE instance() {
    return core::makeHandle<HINSTANCE>(kInstance);
}

// The pointer leads into the map. Registering other numbers leaves it valid; registering the same
// one replaces the contents under it.
const DialogTemplate* dialog(HINSTANCE inst, LPCSTR name) {
    if (!ourInstance(inst))
        return nullptr;
    auto it = rs().dialogs.find(resourceNumber(name));
    return it == rs().dialogs.end() ? nullptr : &it->second;
}

// When the icon is not live, the outputs are left untouched.
bool iconPixels(HICON icon, std::vector<std::uint32_t>* argb, int* w, int* h) {
    auto it = rs().liveIcons.find(core::handleId(icon));
    if (it == rs().liveIcons.end())
        return false;
    *argb = it->second;
    *w = rs().iconSizes[it->first].cx;
    *h = rs().iconSizes[it->first].cy;
    return true;
}

std::vector<host::MenuEntry> menuEntries(HMENU m) {
    std::vector<host::MenuEntry> out;
    core::Menu* menu = core::menu(m);
    if (!menu)
        return out;
    for (const core::MenuItem& i : menu->items) {
        host::MenuEntry e;
        e.text = i.text;
        e.id = i.id;
        e.separator = i.separator;
        if (i.popup)
            e.items = menuEntries(i.popup);
        out.push_back(e);
    }
    return out;
}

// found tells a missing string from one registered as empty.
std::string string(UINT id, bool* found) {
    auto it = rs().strings.find(id);
    if (found)
        *found = it != rs().strings.end();
    return it == rs().strings.end() ? std::string() : it->second;
}

} // namespace res
} // namespace win32

namespace win32::core {
// The pointer stays valid while other menus come and go, but not past the destruction of this one.
Menu* menu(HMENU h) {
    auto it = rs().liveMenus.find(handleId(h));
    return it == rs().liveMenus.end() ? nullptr : &it->second;
}
} // namespace win32::core

using namespace win32;

HMODULE WINAPI GetModuleHandleA(LPCSTR moduleName) {
    return moduleName ? nullptr : res::instance();
}

// A null instance names the program itself, except for icons and cursors, where it names the
// system's.
HMENU WINAPI LoadMenuA(HINSTANCE inst, LPCSTR name) {
    if (!ourInstance(inst))
        return nullptr;
    auto it = rs().menus.find(resourceNumber(name));
    if (it == rs().menus.end())
        return nullptr;
    // Every load gives a separate tree, which stays in liveMenus until DestroyMenu takes it and
    // its popups out.
    return buildMenu(it->second);
}

BOOL WINAPI DestroyMenu(HMENU m) {
    if (!core::menu(m))
        return FALSE;
    destroyMenuTree(core::handleId(m));
    return TRUE;
}

HMENU WINAPI GetMenu(HWND hwnd) {
    core::Window* w = core::window(hwnd);
    return w && w->parent == 0 ? w->menu : nullptr;
}

HICON WINAPI LoadIconA(HINSTANCE inst, LPCSTR name) {
    if (!ourInstance(inst))
        return nullptr;
    if (!inst) {
        // The system's own icons.
        static std::map<int, HICON> system;
        const int n = resourceNumber(name);
        if (n < 32512 || n > 32517)
            return nullptr;
        // A new entry starts null and is filled on the first request. The numbers share one
        // picture, but each has its own handle.
        HICON& h = system[n];
        if (!rs().liveIcons.count(core::handleId(h)))
            h = makeIcon(standardIcon());
        return h;
    }
    auto it = rs().icons.find(resourceNumber(name));
    if (it == rs().icons.end())
        return nullptr;
    // Loaded icons are shared: the same number gives the same handle.
    static std::map<int, HICON> loaded;
    HICON& h = loaded[it->first];
    if (!rs().liveIcons.count(core::handleId(h)))
        h = makeIcon(renderSvg(it->second.svg, it->second.width, it->second.height));
    return h;
}

// Frees nothing: the Load calls give the same handle to all callers, so one caller's destroy must
// not take it from the rest. The result only says whether the icon is live.
BOOL WINAPI DestroyIcon(HICON icon) {
    return rs().liveIcons.count(core::handleId(icon)) ? TRUE : FALSE;
}

HCURSOR WINAPI LoadCursorA(HINSTANCE inst, LPCSTR name) {
    if (inst)
        return nullptr; // programs here carry no cursors of their own
    const int n = resourceNumber(name);
    if (n < 32512 || n > 32650)
        return nullptr;
    static std::map<int, HICON> cursors;
    HICON& h = cursors[n];
    if (!rs().liveIcons.count(core::handleId(h)))
        h = makeIcon(standardIcon());
    return h;
}

HBITMAP WINAPI LoadBitmapA(HINSTANCE inst, LPCSTR name) {
    if (!ourInstance(inst))
        return nullptr;
    auto it = rs().bitmaps.find(resourceNumber(name));
    if (it == rs().bitmaps.end())
        return nullptr;
    const BitmapEntry& e = it->second;
    if (e.width <= 0 || e.height <= 0)
        return nullptr;
    HBITMAP bmp = CreateBitmap(e.width, e.height, 1, static_cast<UINT>(e.bitsPerPixel), nullptr);
    core::GdiObject* o = core::gdi(bmp, core::GdiType::Bitmap);
    if (!o)
        return nullptr;
    // Pixels given directly take precedence over an SVG path.
    if (!e.pixels.empty()) {
        for (int y = 0; y < e.height; ++y)
            for (int x = 0; x < e.width; ++x) {
                std::uint32_t p = e.pixels[static_cast<std::size_t>(y) * e.width + x] & 0xFFFFFF;
                // On a 1-bit bitmap any colour but black turns white, even 0x000001.
                if (e.bitsPerPixel == 1)
                    p = p == 0 ? 0x000000 : 0xFFFFFF;
                o->bits.row(y)[x] = p;
            }
        return bmp;
    }
    const QImage img = renderSvg(e.svg, e.width, e.height);
    for (int y = 0; y < e.height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < e.width; ++x) {
            const QRgb c = line[x];
            // Alpha is cut to all or nothing: 127 counts as transparent, 128 as drawn.
            const bool opaque = qAlpha(c) >= 128;
            // The mask is black where the picture is drawn and white around it, while the picture
            // is black where transparent. SRCAND with the mask and then SRCPAINT with the picture
            // thus keeps the background outside (d & white | 0 = d) and gives the picture's colour
            // inside (d & 0 | p = p).
            if (e.kind == BitmapKind::MaskFromAlpha) {
                o->bits.row(y)[x] = opaque ? 0x000000 : 0xFFFFFF;
            } else if (!opaque) {
                o->bits.row(y)[x] = 0x000000;
            } else {
                // Un-premultiplied colour over nothing: the picture as drawn.
                o->bits.row(y)[x] =
                    (static_cast<std::uint32_t>(qRed(c)) << 16) | (qGreen(c) << 8) | qBlue(c);
            }
        }
    }
    return bmp;
}

int WINAPI LoadStringA(HINSTANCE inst, UINT id, LPSTR buffer, int bufferMax) {
    if (!ourInstance(inst) || !buffer || bufferMax <= 0)
        return 0;
    bool found = false;
    const std::string s = res::string(id, &found);
    if (!found) {
        buffer[0] = 0;
        return 0;
    }
    // bufferMax includes the closing zero: "Hello" with bufferMax 4 stores "Hel" and returns 3.
    const int n = std::min<int>(static_cast<int>(s.size()), bufferMax - 1);
    std::memcpy(buffer, s.data(), static_cast<std::size_t>(n));
    buffer[n] = 0;
    return n;
}
