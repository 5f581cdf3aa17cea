// What the layer's own parts read from the program's resources.
#pragma once

#include "core.h"
#include "host/window.h"
#include "win32/resources.h"

#include <string>
#include <vector>

namespace win32::res {

HINSTANCE instance();
const DialogTemplate* dialog(HINSTANCE inst, LPCSTR name);
bool iconPixels(HICON icon, std::vector<std::uint32_t>* argb, int* width, int* height);
std::vector<host::MenuEntry> menuEntries(HMENU menu);
std::string string(UINT id, bool* found);

} // namespace win32::res
