// Message boxes and beeps: MessageBoxA and MessageBeep.
#include "core.h"

#include "host/host.h"
#include "host/window.h"

int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    QWidget* widget = nullptr;
    HWND top = nullptr;
    if (win32::core::Window* w = win32::core::window(owner)) {
        top = win32::core::makeHandle<HWND>(win32::core::topLevelOf(w->id));
        if (win32::core::Window* t = win32::core::window(top))
            widget = host::windowWidget(t->hostWindow);
    }
    // A box disables its owner while it is open, and gives the focus back when it closes.
    HWND focus = GetFocus();
    const bool disable = top && IsWindowEnabled(top);
    if (disable)
        EnableWindow(top, FALSE);
    const int answer =
        host::messageBox(widget, text ? text : "", caption ? caption : "Error", type);
    if (disable && IsWindow(top)) {
        EnableWindow(top, TRUE);
        if (IsWindow(focus))
            SetFocus(focus);
    }
    return answer;
}

BOOL WINAPI MessageBeep(UINT) {
    host::beep();
    return TRUE;
}
