// A program's resources, as C++ tables that it registers before it creates its windows (from its
// start-up code or a test fixture). Resources are found by number through the instance handle that
// WinMain receives; registering a number again replaces the entry.
#pragma once

#include "win32/windows.h"

#include <string>
#include <vector>

namespace win32 {

// One menu entry: a command (text and id), a popup (text and items) or a separator.
struct MenuItemTemplate {
    std::string text;
    UINT id = 0;
    std::vector<MenuItemTemplate> items; // non-empty for a popup
    bool separator = false;
};
inline MenuItemTemplate menuSeparator() {
    return MenuItemTemplate{"", 0, {}, true};
}

void registerMenu(int id, std::vector<MenuItemTemplate> bar);
void registerString(UINT id, std::string text);

// Pictures come from SVG files (paths as Qt resource paths, ":/..." or files on disk), rendered at
// the size given.
void registerIcon(int id, std::string svgPath, int width, int height);

enum class BitmapKind {
    Picture,       // 24 bits per pixel; the picture, black where it is transparent
    MaskFromAlpha, // 1 bit per pixel: black (index 0) where the picture is opaque, white elsewhere
};
void registerBitmap(int id, std::string svgPath, int width, int height, BitmapKind kind);
// A bitmap given pixel by pixel (0x00RRGGBB, row by row from the top); bitsPerPixel 1 turns every
// non-black pixel white.
void registerBitmapPixels(int id, int width, int height, int bitsPerPixel,
                          std::vector<std::uint32_t> pixels);

// Dialog templates, in dialog units. className is "Button", "Static", "msctls_trackbar32" (or any
// registered class); for an icon static the text "#4000" names icon resource 4000.
struct DialogItemTemplate {
    std::string className;
    std::string text;
    int id = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
};
struct DialogTemplate {
    DWORD style = 0;
    DWORD exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    std::string title;
    std::string fontName = "MS Sans Serif";
    int pointSize = 8;
    std::vector<DialogItemTemplate> items;
};
void registerDialog(int id, DialogTemplate dialog);

} // namespace win32
