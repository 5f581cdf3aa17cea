// What reaches the layer from outside the program's own intent stays harmless: timer messages that
// name no timer procedure of ours, absurd window sizes, and mouse input anywhere and in any order.
#include "fixture.h"

#include <climits>
#include <functional>

namespace {

// Feeds the layer forged timer messages, extreme sizes, coordinates at the ends of int and far-off
// mouse events, then checks return values, pixels and the messages the Probe saw. The window tests
// share one class, registered in SetUp, and build their windows with top and child. Posted
// messages take effect only when pumped, so pumping comes before checking. The tick counter
// belongs to the whole file, so SetUp resets it.
int ticks = 0;
void CALLBACK countingTimer(HWND, UINT, UINT_PTR, DWORD) {
    ++ticks;
}
// A real function with the right signature, so a call through a forged message would work and be
// noticed here.
void CALLBACK neverHandedOut(HWND, UINT, UINT_PTR, DWORD) {
    ADD_FAILURE() << "a procedure never given to SetTimer was called";
}

class Robustness : public Win32Test {
  protected:
    void SetUp() override {
        Win32Test::SetUp();
        Probe::clear();
        Probe::registerClass("Probe", CreateSolidBrush(RGB(0, 0, 255)));
        ticks = 0;
    }
    // The mouse test's hook refers to that test's locals, gone by now, so the Probe is cleared
    // before the base class tears down.
    void TearDown() override {
        Probe::clear();
        Win32Test::TearDown();
    }
    HWND top(int w = 300, int h = 200) {
        HWND t = CreateWindowExA(0, "Probe", "t", WS_OVERLAPPEDWINDOW, 0, 0, w, h, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
        ShowWindow(t, SW_SHOW);
        win32::testing::pumpMessages();
        Probe::log.clear();
        return t;
    }
    HWND child(HWND parent, int x, int y, int w, int h) {
        return CreateWindowExA(0, "Probe", nullptr, WS_CHILD | WS_VISIBLE, x, y, w, h, parent,
                               nullptr, GetModuleHandleA(nullptr), nullptr);
    }
};

TEST_F(Robustness, TimerMessagesCallOnlyProceduresHandedToSetTimer) {
    HWND w = top();
    SetTimer(w, 3, 50, countingTimer);
    win32::testing::advance(50);
    ASSERT_EQ(ticks, 1) << "a real tick calls its procedure";
    Probe::log.clear();
    struct Case {
        const char* what;
        LPARAM lParam;
    };
    const Case forged[] = {
        {"a made-up number", 0x12345678},
        {"all bits set", -1},
        {"the address of data", reinterpret_cast<LPARAM>(&ticks)},
        {"a procedure never handed to SetTimer", reinterpret_cast<LPARAM>(&neverHandedOut)},
    };
    // Id 3 belongs to a live timer, so only lParam is wrong. Each value goes both through the
    // queue and straight into DispatchMessageA, as a check on one road would not cover the other.
    for (const Case& c : forged) {
        PostMessageA(w, WM_TIMER, 3, c.lParam);
        win32::testing::pumpMessages();
        const MSG direct{w, WM_TIMER, 3, c.lParam, 0, {0, 0}};
        EXPECT_EQ(DispatchMessageA(&direct), 0) << c.what;
        EXPECT_EQ(ticks, 1) << c.what;
    }
    EXPECT_TRUE(Probe::log.empty()) << "nor are they handed to the window procedure";

    // A posted message naming our procedure is honoured while its timer lives.
    PostMessageA(w, WM_TIMER, 3, reinterpret_cast<LPARAM>(&countingTimer));
    win32::testing::pumpMessages();
    EXPECT_EQ(ticks, 2);
    KillTimer(w, 3);
    PostMessageA(w, WM_TIMER, 3, reinterpret_cast<LPARAM>(&countingTimer));
    win32::testing::pumpMessages();
    EXPECT_EQ(ticks, 2) << "a killed timer's procedure is no longer called";
}

TEST_F(Robustness, AbsurdSizesKeepWindowsAliveWithBoundedSurfaces) {
    HWND main = top();
    HWND kid = child(main, 10, 10, 50, 40);
    HWND corner = child(main, 290, 190, 10, 10); // kept at the far corner, as a status bar is
    const COLORREF red = RGB(255, 0, 0);
    HBRUSH brush = CreateSolidBrush(red);
    struct Case {
        const char* what;
        int width, height;
    };
    // Applied in turn to the same windows. The ordinary size must stay last, because the checks
    // after the loop look for its 300 by 200.
    const Case cases[] = {
        {"65535 square", 65535, 65535},
        {"the largest int", INT_MAX, INT_MAX},
        {"nothing", 0, 0},
        {"one pixel", 1, 1},
        {"negative", -7, -7},
        {"a long thin strip", 1000000, 2},
        {"ordinary again", 300, 200},
    };
    for (const Case& c : cases) {
        for (int how = 0; how < 3; ++how) {
            SCOPED_TRACE(std::string(c.what) + (how == 0   ? ", host resize"
                                                : how == 1 ? ", MoveWindow of the main window"
                                                           : ", MoveWindow of the child"));
            HWND target = how == 2 ? kid : main;
            if (how == 0)
                win32::testing::resizeClient(main, c.width, c.height);
            else
                MoveWindow(target, 0, 0, c.width, c.height, TRUE);
            // Holds the main window's client area first, then the target's. A 300 by 200 client
            // puts the corner child at 290, 190; an empty one puts it at -10, -10.
            RECT r;
            ASSERT_TRUE(GetClientRect(main, &r));
            MoveWindow(corner, r.right - 10, r.bottom - 10, 10, 10, TRUE);
            win32::testing::pumpMessages();
            ASSERT_TRUE(IsWindow(target));
            ASSERT_TRUE(GetClientRect(target, &r));
            EXPECT_GE(r.right, 0);
            EXPECT_GE(r.bottom, 0);
            EXPECT_LE(r.right, 32767) << "a size 16-bit coordinates can carry";
            EXPECT_LE(r.bottom, 32767);
            // Drawing over all of it lands where the surface keeps pixels, and nothing beyond.
            HDC dc = GetDC(target);
            EXPECT_EQ(FillRect(dc, &r, brush), 1);
            ReleaseDC(target, dc);
            win32::testing::pumpMessages();
            // An empty client area has no pixel to read. In a 1 by 1 main client the corner child
            // sits at -9, -9 and covers this point, yet red is expected: the target's own pixel is
            // meant.
            if (r.right > 0 && r.bottom > 0)
                EXPECT_EQ(win32::testing::windowPixel(target, 0, 0), red);
            // However large the client area is, the surface is expected to keep no pixel this far
            // out.
            EXPECT_EQ(win32::testing::windowPixel(target, 20000, 20000), CLR_INVALID);
        }
    }
    RECT r;
    GetClientRect(kid, &r);
    EXPECT_EQ(r.right, 300);
    EXPECT_EQ(win32::testing::windowPixel(kid, 299, 199), red) << "an ordinary size works again";

    // A bitmap larger than any surface is refused, as when memory runs out.
    HDC screen = GetDC(nullptr);
    // 65535 squared is 4,294,836,225 and INT_MAX times 2 is 4,294,967,294, both past what an int
    // holds, so a size check must not multiply in int.
    EXPECT_EQ(CreateCompatibleBitmap(screen, 65535, 65535), nullptr);
    EXPECT_EQ(CreateCompatibleBitmap(screen, INT_MAX, 2), nullptr);
    EXPECT_EQ(CreateBitmap(65535, 65535, 1, 32, nullptr), nullptr);
    HBITMAP small = CreateCompatibleBitmap(screen, 1, 1);
    EXPECT_NE(small, nullptr);
    DeleteObject(small);
    ReleaseDC(nullptr, screen);
    DeleteObject(brush);
}

TEST_F(Robustness, ShapesAndCopiesReachingTheEndsOfIntCoverWhatTheyShould) {
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bmp = CreateCompatibleBitmap(screen, 20, 20);
    HGDIOBJ oldBitmap = SelectObject(dc, bmp);
    HDC srcDc = CreateCompatibleDC(screen);
    HBITMAP srcBmp = CreateCompatibleBitmap(screen, 20, 20);
    HGDIOBJ oldSrc = SelectObject(srcDc, srcBmp);
    HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
    RECT all{0, 0, 20, 20};
    FillRect(srcDc, &all, green);
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    HGDIOBJ oldBrush = SelectObject(dc, blue);
    HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    struct Case {
        const char* what;
        std::function<void()> draw;
        COLORREF atCentre;
    };
    // The ends of the spans decide the copies. From INT_MAX with width INT_MIN the copy reaches
    // back to -1 and covers the bitmap, and equal offsets on both sides bring the green source
    // pixel 10, 10 to the centre. From INT_MIN with width INT_MAX a span ends at -1, just short of
    // column 0, so the last copy and the pattern fill leave white.
    const Case cases[] = {
        {"a rectangle from end to end of int",
         [&] {
             RECT r{INT_MIN, INT_MIN, INT_MAX, INT_MAX};
             FillRect(dc, &r, green);
         },
         RGB(0, 255, 0)},
        {"an ellipse whose inside covers everything",
         [&] { Ellipse(dc, INT_MIN, INT_MIN, INT_MAX, INT_MAX); }, RGB(0, 0, 255)},
        {"a framed rectangle, the frame far outside",
         [&] { Rectangle(dc, INT_MAX, INT_MAX, INT_MIN, INT_MIN); }, RGB(0, 0, 255)},
        {"a level line from end to end",
         [&] {
             // Row 10 runs through the sampled pixel. No pen was selected, so the line takes the
             // DC's default black one.
             MoveToEx(dc, INT_MIN, 10, nullptr);
             LineTo(dc, INT_MAX, 10);
         },
         RGB(0, 0, 0)},
        {"a copy given by its far corner with negative sizes",
         [&] { BitBlt(dc, INT_MAX, INT_MAX, INT_MIN, INT_MIN, srcDc, INT_MAX, INT_MAX, SRCCOPY); },
         RGB(0, 255, 0)},
        {"a copy from a source offset beyond int's reach of the destination",
         [&] { BitBlt(dc, INT_MIN, INT_MIN, INT_MAX, INT_MAX, srcDc, INT_MAX, INT_MAX, SRCCOPY); },
         RGB(255, 255, 255)},
        {"a pattern fill from end to end",
         [&] { PatBlt(dc, INT_MIN, INT_MIN, INT_MAX, INT_MAX, PATCOPY); }, RGB(255, 255, 255)},
    };
    for (const Case& c : cases) {
        // White again before each case, so white at the centre means the draw touched nothing
        // there.
        FillRect(dc, &all, white);
        c.draw();
        EXPECT_EQ(win32::testing::bitmapPixel(bmp, 10, 10), c.atCentre) << c.what;
    }
    // The original objects go back in first, because a bitmap or brush should not be deleted while
    // a DC has it selected.
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldBitmap);
    SelectObject(srcDc, oldSrc);
    DeleteDC(dc);
    DeleteDC(srcDc);
    DeleteObject(bmp);
    DeleteObject(srcBmp);
    DeleteObject(green);
    DeleteObject(blue);
    ReleaseDC(nullptr, screen);
}

TEST_F(Robustness, MouseInputAnywhereAndInAnyOrderNeverWrapsIntoTheClientArea) {
    HWND main = top();
    HWND kid = child(main, 50, 40, 100, 80);
    std::vector<POINT> atMain;
    int atKid = 0;
    Probe::onMessage = [&](HWND h, UINT m, WPARAM, LPARAM lp, bool*) -> LRESULT {
        if (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) {
            if (h == main)
                atMain.push_back(POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
            else if (h == kid)
                ++atKid;
        }
        return 0;
    };
    // Chosen so that keeping only the low 16 bits would show: 65536 + 60 would become 60, inside
    // the child in both directions, INT_MIN would become 0 and 100000 would become -31072.
    const int coords[] = {INT_MIN, -70000, -32769, 32768, 65536 + 60, 100000, INT_MAX};
    // Seven values per row against a cycle of three shift the kind of event from row to row, so
    // each x and each y meets all three kinds. The first event is a release without a press.
    int step = 0;
    for (int x : coords)
        for (int y : coords) {
            // Releases before presses, moves with and without buttons, in turn.
            switch (step++ % 3) {
            case 0:
                win32::testing::mouseUp(main, x, y);
                break;
            case 1:
                win32::testing::mouseMove(main, x, y, MK_LBUTTON);
                break;
            default:
                win32::testing::mouseDown(main, x, y);
                break;
            }
        }
    EXPECT_EQ(atKid, 0) << "no far-away point lands on the child";
    ASSERT_FALSE(atMain.empty());
    for (const POINT& p : atMain) {
        EXPECT_TRUE(p.x <= -32767 || p.x >= 32767) << p.x << " wrapped into the client area";
        EXPECT_TRUE(p.y <= -32767 || p.y >= 32767) << p.y << " wrapped into the client area";
    }

    // A captured child keeps taking far-away input until it is gone; then its parent does.
    SetCapture(kid);
    // Sent to the main window at a point far outside the child, so only the capture can bring it
    // to the child.
    win32::testing::mouseMove(main, INT_MAX, INT_MIN);
    EXPECT_EQ(atKid, 1);
    DestroyWindow(kid);
    atMain.clear();
    win32::testing::mouseUp(main, INT_MIN, INT_MAX);
    // The point lies where the child was, so its arrival at the main window shows that neither the
    // child nor its capture lingers.
    win32::testing::mouseDown(main, 60, 45);
    ASSERT_EQ(atMain.size(), 2u);
    EXPECT_EQ(atMain[1].x, 60);
    EXPECT_EQ(atMain[1].y, 45);
}

} // namespace
