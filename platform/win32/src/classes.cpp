// Window classes: registration, the class and window longs.
#include "wm.h"

#include "host/host.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace win32::core {

// Keeps the table of window classes and gives access to the attributes of classes and windows. The
// table is keyed by lower-case name, so lookups ignore case, and registration, removal and the
// class longs all share it. A window finds its class by name on each call, so changes to an entry
// take effect at the next lookup. The 32-bit Long functions pass through the LongPtr ones, which
// do the work.
std::string lower(std::string s) {
    // tolower is undefined for negative values other than EOF, so bytes above 127 must go through
    // unsigned char first.
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Null when the class is no longer registered. The pointer leads into the table and must not be
// kept past the removal of its class.
const WindowClass* classOf(const Window* w) {
    auto it = st().classes.find(lower(w->className));
    return it == st().classes.end() ? nullptr : &it->second;
}

// Assigns without checking for an existing entry, so a repeated call just rewrites it. The system
// mark lets an application register over the name and stops UnregisterClassA from removing it.
void registerSystemClass(const char* name, WNDPROC proc, UINT style, HBRUSH background) {
    WindowClass c;
    c.name = name;
    c.proc = proc;
    c.style = style;
    c.background = background;
    c.system = true;
    st().classes[lower(name)] = c;
}

} // namespace win32::core

using namespace win32::core;

ATOM WINAPI RegisterClassExA(const WNDCLASSEXA* wc) {
    // Classes are found by string only, so a name that is really an atom is refused before
    // anything reads it as text.
    if (!wc || !wc->lpszClassName || IS_INTRESOURCE(wc->lpszClassName) || !wc->lpfnWndProc)
        return 0;
    const std::string key = lower(wc->lpszClassName);
    auto& classes = st().classes;
    // "Edit" and "EDIT" are the same key. A second application class of one name fails, while a
    // system class gives way to the new one.
    if (auto it = classes.find(key); it != classes.end() && !it->second.system)
        return 0; // already there
    WindowClass c;
    c.name = wc->lpszClassName;
    c.style = wc->style;
    c.proc = wc->lpfnWndProc;
    c.instance = wc->hInstance;
    c.icon = wc->hIcon;
    c.smallIcon = wc->hIconSm;
    c.cursor = wc->hCursor;
    c.background = wc->hbrBackground;
    if (wc->lpszMenuName) {
        // The field holds either a number or a string pointer, and must be tested before it is
        // read as text. MAKEINTRESOURCE(101) gives menuId 101.
        if (IS_INTRESOURCE(wc->lpszMenuName))
            c.menuId = LOWORD(wc->lpszMenuName);
        else
            c.menuName = wc->lpszMenuName;
    }
    classes[key] = c;
    static ATOM atom = 0xC000;
    // The first class gets 0xC001. Zero is the failure result, and a failed registration uses up
    // no number.
    return ++atom;
}

BOOL WINAPI UnregisterClassA(LPCSTR className, HINSTANCE) {
    if (!className || IS_INTRESOURCE(className))
        return FALSE;
    auto& classes = st().classes;
    auto it = classes.find(lower(className));
    // Windows of the class are not looked for. Any that remain find no class afterwards, and their
    // class longs read 0.
    if (it == classes.end() || it->second.system)
        return FALSE;
    classes.erase(it);
    return TRUE;
}

// Keeps the low 32 bits only, so in a 64-bit build handles and procedures should be read with
// GetClassLongPtrA.
DWORD WINAPI GetClassLongA(HWND hwnd, int index) {
    return static_cast<DWORD>(GetClassLongPtrA(hwnd, index));
}

DWORD WINAPI SetClassLongA(HWND hwnd, int index, LONG value) {
    return static_cast<DWORD>(SetClassLongPtrA(hwnd, index, value));
}

// Zero can mean no window, no class, an unknown index or a value that really is zero.
ULONG_PTR WINAPI GetClassLongPtrA(HWND hwnd, int index) {
    Window* w = window(hwnd);
    if (!w)
        return 0;
    const WindowClass* c = classOf(w);
    if (!c)
        return 0;
    switch (index) {
    case GCL_HBRBACKGROUND:
        return reinterpret_cast<ULONG_PTR>(c->background);
    case GCL_HICON:
        return reinterpret_cast<ULONG_PTR>(c->icon);
    case GCL_HICONSM:
        return reinterpret_cast<ULONG_PTR>(c->smallIcon);
    case GCL_HCURSOR:
        return reinterpret_cast<ULONG_PTR>(c->cursor);
    case GCL_STYLE:
        return c->style;
    case GCL_WNDPROC:
        return reinterpret_cast<ULONG_PTR>(c->proc);
    default:
        return 0;
    }
}

ULONG_PTR WINAPI SetClassLongPtrA(HWND hwnd, int index, LONG_PTR value) {
    Window* w = window(hwnd);
    if (!w)
        return 0;
    auto it = st().classes.find(lower(w->className));
    if (it == st().classes.end())
        return 0;
    // A reference to the shared entry: a change made through one window counts for every window of
    // the class.
    WindowClass& c = it->second;
    ULONG_PTR old = 0;
    switch (index) {
    case GCL_HBRBACKGROUND:
        old = reinterpret_cast<ULONG_PTR>(c.background);
        c.background = reinterpret_cast<HBRUSH>(value);
        break;
    case GCL_HICON:
        old = reinterpret_cast<ULONG_PTR>(c.icon);
        c.icon = reinterpret_cast<HICON>(value);
        break;
    case GCL_HICONSM:
        old = reinterpret_cast<ULONG_PTR>(c.smallIcon);
        c.smallIcon = reinterpret_cast<HICON>(value);
        break;
    case GCL_HCURSOR:
        old = reinterpret_cast<ULONG_PTR>(c.cursor);
        c.cursor = reinterpret_cast<HCURSOR>(value);
        break;
    case GCL_STYLE:
        old = c.style;
        c.style = static_cast<UINT>(value);
        break;
    // GCL_WNDPROC ends here as well: it can be read but not replaced.
    default:
        return 0;
    }
    return old;
}

LONG WINAPI GetWindowLongA(HWND hwnd, int index) {
    return static_cast<LONG>(GetWindowLongPtrA(hwnd, index));
}
LONG WINAPI SetWindowLongA(HWND hwnd, int index, LONG value) {
    return static_cast<LONG>(SetWindowLongPtrA(hwnd, index, value));
}

LONG_PTR WINAPI GetWindowLongPtrA(HWND hwnd, int index) {
    Window* w = window(hwnd);
    if (!w)
        return 0;
    switch (index) {
    case GWL_STYLE:
        // Going through LONG extends the sign, so a style with WS_POPUP (0x80000000) comes back
        // negative.
        return static_cast<LONG>(w->style);
    case GWL_EXSTYLE:
        return static_cast<LONG>(w->exStyle);
    case GWL_ID:
        return w->controlId;
    case GWL_HWNDPARENT:
        // A child reports its parent; a window without one reports its owner, or null.
        return static_cast<LONG_PTR>(w->parent ? w->parent : w->owner);
    case GWL_WNDPROC:
        return reinterpret_cast<LONG_PTR>(w->proc);
    case GWL_HINSTANCE:
        return reinterpret_cast<LONG_PTR>(w->instance);
    default: {
        // Indexes without a case of their own live in a map for each window; one never set reads
        // 0.
        auto it = w->longs.find(index);
        return it == w->longs.end() ? 0 : it->second;
    }
    }
}

LONG_PTR WINAPI SetWindowLongPtrA(HWND hwnd, int index, LONG_PTR value) {
    Window* w = window(hwnd);
    if (!w)
        return 0;
    // Read before the switch overwrites it, through the getter so that both functions report a
    // value in the same form.
    LONG_PTR old = GetWindowLongPtrA(hwnd, index);
    switch (index) {
    case GWL_STYLE:
        // Only stores the bits; nothing is repainted or laid out again here.
        w->style = static_cast<DWORD>(value);
        break;
    case GWL_EXSTYLE:
        w->exStyle = static_cast<DWORD>(value);
        break;
    case GWL_ID:
        w->controlId = static_cast<int>(value);
        break;
    case GWL_WNDPROC:
        // The caller gets the previous procedure back and can pass messages on to it when
        // subclassing.
        w->proc = reinterpret_cast<WNDPROC>(value);
        break;
    default:
        w->longs[index] = value;
        break;
    }
    return old;
}
