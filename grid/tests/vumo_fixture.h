// A running vumo for tests: the real classes and windows on the layer's virtual clock, with
// helpers to click points and read pixels.
#pragma once

#include "host/testing.h"
#include "vumo/main_window.h"
#include "vumo/model.h"
#include "vumo/render.h"
#include "win32/testing.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace vumo_test {

constexpr COLORREF RED = 0x0000FF;
constexpr COLORREF BLUE = 0xFF0000;
constexpr COLORREF WHITE = 0xFFFFFF;
constexpr COLORREF BLACK = 0x000000;

class VumoTest : public ::testing::Test {
  public:
    HWND mainWnd = nullptr;

    void SetUp() override {
        win32::testing::reset();
        win32::testing::setColorDepth(0);
        host::testing::clearRecords();
        win32::testing::clearHelpRequests();
        resetModelState();
        resetWindowState();
        // Two humans unless a test says otherwise.
        g_options.controllerTwo = CONTROLLER_HUMAN;
    }
    void TearDown() override {
        win32::testing::setColorDepth(0);
        win32::testing::reset();
    }

    // Starts vumo and gives its main window a client area that makes the board
    // boardWidth by boardHeight above the status bar.
    void start(int clientWidth = 640, int heightAboveStatus = 400) {
        mainWnd = startVumo(GetModuleHandleA(nullptr), SW_SHOWDEFAULT);
        win32::testing::pumpMessages();
        resizeAboveStatus(clientWidth, heightAboveStatus);
    }
    int statusHeight() {
        RECT r;
        GetWindowRect(g_statusWnd, &r);
        return r.bottom - r.top;
    }
    void resizeAboveStatus(int width, int heightAboveStatus) {
        win32::testing::resizeClient(mainWnd, width, heightAboveStatus + statusHeight());
        win32::testing::pumpMessages();
    }

    static POINT centre(int x, int y) {
        return {x * g_cellWidth + g_cellWidth / 2, y * g_cellHeight + g_cellHeight / 2};
    }
    void pressAt(int mx, int my) { win32::testing::mouseDown(g_boardWnd, mx, my, MK_LBUTTON); }
    void dragTo(int mx, int my) { win32::testing::mouseMove(g_boardWnd, mx, my, MK_LBUTTON); }
    void releaseAt(int mx, int my) { win32::testing::mouseUp(g_boardWnd, mx, my, 0); }
    void clickAt(int mx, int my) {
        pressAt(mx, my);
        releaseAt(mx, my);
    }
    void clickPoint(int x, int y) {
        POINT c = centre(x, y);
        clickAt(c.x, c.y);
    }
    // A human's line: press and release on one point, then on the other.
    void playLine(int x1, int y1, int x2, int y2) {
        clickPoint(x1, y1);
        clickPoint(x2, y2);
    }

    static COLORREF screen(int x, int y) { return win32::testing::windowPixel(g_boardWnd, x, y); }
    static COLORREF buffer(int x, int y) { return win32::testing::bitmapPixel(g_backBuffer, x, y); }
    std::vector<std::string> status() { return win32::testing::statusTexts(g_statusWnd); }

    // Whether the board window shows exactly the back buffer (no circle left anywhere).
    static int pixelsDifferingFromBuffer() {
        std::vector<COLORREF> shown = win32::testing::windowPixels(g_boardWnd);
        SIZE size = win32::testing::bitmapSize(g_backBuffer);
        int differing = 0;
        for (int y = 0; y < size.cy; ++y)
            for (int x = 0; x < size.cx; ++x)
                if (shown[static_cast<size_t>(y) * size.cx + x] != buffer(x, y))
                    ++differing;
        return differing;
    }
};

} // namespace vumo_test
