// A clean layer for every test: virtual clock, no windows, no objects, no records.
#pragma once

#include "win32/resources.h"
#include "win32/testing.h"
#include "win32/windows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Resets the win32 layer around each test and supplies a scriptable window procedure. A test
// registers a window class through Probe and creates windows of it; the shared procedure then
// records a message's short name, offers the message to the test's handler and otherwise falls
// back to DefWindowProcA. The log and the handler are static, so windows of different Probe
// classes share them. The reset does not name them, so a test that needs them empty calls clear
// itself.
class Win32Test : public ::testing::Test {
  protected:
    void SetUp() override { win32::testing::reset(); }
    void TearDown() override { win32::testing::reset(); }
};

// A window class whose procedure logs what it receives and lets a test act on each message.
struct Probe {
    static inline std::vector<std::string> log;
    static inline std::function<LRESULT(HWND, UINT, WPARAM, LPARAM, bool*)> onMessage;
    static LRESULT CALLBACK proc(HWND h, UINT m, WPARAM w, LPARAM l) {
        // Messages outside this list are not logged, which lets tests compare the whole log
        // exactly. Logging comes before the handler, so a nested send is listed after its cause.
        if (m == WM_PAINT || m == WM_TIMER || m == WM_CREATE || m == WM_SIZE || m == WM_DESTROY ||
            m == WM_CLOSE || m >= WM_USER || (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) ||
            m == WM_COMMAND || m == WM_MENUSELECT || m == WM_ERASEBKGND)
            log.push_back(name(m));
        if (onMessage) {
            bool handled = false;
            // The handler's result counts only if it sets handled; otherwise it is dropped.
            const LRESULT r = onMessage(h, m, w, l, &handled);
            if (handled)
                return r;
        }
        return DefWindowProcA(h, m, w, l);
    }
    static std::string name(UINT m) {
        switch (m) {
        case WM_PAINT:
            return "paint";
        case WM_TIMER:
            return "timer";
        case WM_CREATE:
            return "create";
        case WM_SIZE:
            return "size";
        case WM_DESTROY:
            return "destroy";
        case WM_CLOSE:
            return "close";
        case WM_COMMAND:
            return "command";
        case WM_MENUSELECT:
            return "menuselect";
        case WM_ERASEBKGND:
            return "erase";
        case WM_MOUSEMOVE:
            return "move";
        case WM_LBUTTONDOWN:
            return "down";
        case WM_LBUTTONUP:
            return "up";
        default:
            return m >= WM_USER ? "user" + std::to_string(m - WM_USER) : std::to_string(m);
        }
    }
    static void registerClass(const char* name, HBRUSH background = nullptr, UINT style = 0) {
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof wc;
        wc.style = style;
        wc.lpfnWndProc = proc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.hbrBackground = background;
        wc.lpszClassName = name;
        RegisterClassExA(&wc);
    }
    // Handlers often capture test locals by reference, so they must go before those locals are
    // used again.
    static void clear() {
        log.clear();
        onMessage = nullptr;
    }
};
