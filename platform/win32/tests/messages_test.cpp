// Message order and delivery: sends are direct and nest, posts wait for the loop, WM_PAINT and
// WM_TIMER are made only when nothing is posted, timers run on the one (virtual) clock.
#include "fixture.h"

#include "host/testing.h"

namespace {

using Log = std::vector<std::string>;

// Drives Probe windows through the win32 calls and compares the logged message names with the
// exact sequence expected. Setup clears the probe and registers a class with a blue brush; top()
// then shows a window, pumps the messages this causes and empties the log, so a test starts with a
// quiet window that has already been painted. Handlers set by a test refer to its locals, so
// teardown clears the probe before it resets the layer.
class Messages : public Win32Test {
  protected:
    void SetUp() override {
        Win32Test::SetUp();
        Probe::clear();
        // The class keeps this brush for erasing, so nobody here deletes it. It is the one GDI
        // object that the stale-handle test still counts at its end.
        Probe::registerClass("Probe", CreateSolidBrush(RGB(0, 0, 255)), CS_HREDRAW | CS_VREDRAW);
    }
    void TearDown() override {
        Probe::clear();
        Win32Test::TearDown();
    }
    HWND top(int w = 200, int h = 100) {
        HWND t = CreateWindowExA(0, "Probe", "t", WS_OVERLAPPEDWINDOW, 0, 0, w, h, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
        ShowWindow(t, SW_SHOW);
        win32::testing::pumpMessages();
        Probe::log.clear();
        return t;
    }
};

TEST_F(Messages, SendIsDirectAndNestsWhilePostWaitsForTheLoop) {
    HWND w = top();
    Probe::onMessage = [&](HWND h, UINT m, WPARAM, LPARAM, bool* handled) -> LRESULT {
        if (m == WM_USER + 1) {
            Probe::log.push_back("1-begin");
            PostMessageA(h, WM_USER + 3, 0, 0);
            // The send runs the procedure inside this handler, so user2 is logged between 1-begin
            // and 1-end although user3 was posted first.
            EXPECT_EQ(SendMessageA(h, WM_USER + 2, 0, 0), 42);
            Probe::log.push_back("1-end");
        }
        *handled = m == WM_USER + 2;
        // The 42 reaches the sender only for WM_USER + 2. For other messages handled stays false
        // and DefWindowProcA answers.
        return 42;
    };
    SendMessageA(w, WM_USER + 1, 0, 0);
    EXPECT_EQ(Probe::log, (Log{"user1", "1-begin", "user2", "1-end"})) << "the post waits";
    Probe::log.clear();
    // The result is the number of messages served: the single post left over from the nested send.
    EXPECT_EQ(win32::testing::pumpMessages(), 1);
    EXPECT_EQ(Probe::log, (Log{"user3"}));
}

TEST_F(Messages, PaintComesAfterPostedMessagesAndOnlyWhenInvalid) {
    HWND w = top();
    EXPECT_EQ(win32::testing::pumpMessages(), 0) << "a validated window is not painted again";
    PostMessageA(w, WM_USER + 1, 0, 0);
    // Invalidating between the two posts shows that paint has no place in the queue. It only marks
    // an area, and the message is made once both posts are served.
    InvalidateRect(w, nullptr, FALSE);
    PostMessageA(w, WM_USER + 2, 0, 0);
    win32::testing::pumpMessages();
    EXPECT_EQ(Probe::log, (Log{"user1", "user2", "paint"}));
}

TEST_F(Messages, BeginPaintGivesTheUpdateRectangleAndErasesWithTheClassBrushOnlyWhenAsked) {
    HWND w = top();
    RECT got{};
    Probe::onMessage = [&](HWND h, UINT m, WPARAM, LPARAM, bool* handled) -> LRESULT {
        if (m != WM_PAINT)
            return 0;
        PAINTSTRUCT ps;
        // BeginPaint does the erase and validates the area. A handler that claimed WM_PAINT
        // without it would leave the window invalid, and the paint would come again.
        BeginPaint(h, &ps);
        got = ps.rcPaint;
        EndPaint(h, &ps);
        *handled = true;
        return 0;
    };
    // Paint the client white by hand, then invalidate a part without erase: it stays white.
    HDC dc = GetDC(w);
    RECT all;
    GetClientRect(w, &all);
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    ReleaseDC(w, dc);
    RECT part{10, 20, 30, 40};
    InvalidateRect(w, &part, FALSE);
    win32::testing::pumpMessages();
    EXPECT_EQ(got.left, 10);
    EXPECT_EQ(got.bottom, 40);
    EXPECT_EQ(win32::testing::windowPixel(w, 15, 25), RGB(255, 255, 255));
    // The handler draws nothing itself, so blue pixels after this call can come only from the
    // class brush.
    InvalidateRect(w, &part, TRUE);
    win32::testing::pumpMessages();
    EXPECT_EQ(win32::testing::windowPixel(w, 10, 20), RGB(0, 0, 255))
        << "erased with the class brush";
    // The rectangle excludes its right and bottom edges: for {10, 20, 30, 40} the last pixel
    // inside is (29, 39), and (30, 40) is the first one outside on the diagonal.
    EXPECT_EQ(win32::testing::windowPixel(w, 29, 39), RGB(0, 0, 255));
    EXPECT_EQ(win32::testing::windowPixel(w, 30, 40), RGB(255, 255, 255)) << "only the update area";
}

TEST_F(Messages, PaintingIsClippedToTheUpdateRegionNotItsBoundingBox) {
    HWND w = top();
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    Probe::onMessage = [&](HWND h, UINT m, WPARAM, LPARAM, bool* handled) -> LRESULT {
        if (m != WM_PAINT)
            return 0;
        PAINTSTRUCT ps;
        BeginPaint(h, &ps);
        // rcPaint is the box round both squares, (0, 0) to (60, 60), so this fill asks for (30,
        // 30) too. Only the clip of the DC to the update region keeps that pixel white.
        FillRect(ps.hdc, &ps.rcPaint, red);
        EndPaint(h, &ps);
        *handled = true;
        return 0;
    };
    HDC dc = GetDC(w);
    RECT all;
    GetClientRect(w, &all);
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    ReleaseDC(w, dc);
    RECT a{0, 0, 10, 10}, b{50, 50, 60, 60};
    InvalidateRect(w, &a, FALSE);
    InvalidateRect(w, &b, FALSE);
    win32::testing::pumpMessages();
    EXPECT_EQ(win32::testing::windowPixel(w, 5, 5), RGB(255, 0, 0));
    EXPECT_EQ(win32::testing::windowPixel(w, 55, 55), RGB(255, 0, 0));
    EXPECT_EQ(win32::testing::windowPixel(w, 30, 30), RGB(255, 255, 255))
        << "a circle there would survive";
    // The handler uses the brush whenever it paints, so it is deleted after the last pump.
    DeleteObject(red);
}

TEST_F(Messages, UpdateWindowPaintsAtOnceAndBottomUpRectanglesInvalidateTheirArea) {
    HWND w = top();
    // Top 58 lies below bottom 26. Put in order, the bar covers columns 23 to 26 and rows 26 to
    // 57, so it must count as an area to paint and not as an empty one.
    RECT bar{23, 58, 27, 26}; // stored bottom-up
    InvalidateRect(w, &bar, FALSE);
    UpdateWindow(w);
    EXPECT_EQ(Probe::log, (Log{"paint"}));
    Probe::log.clear();
    // The first call's paint validated the window, so a second one finds nothing to do.
    UpdateWindow(w);
    EXPECT_TRUE(Probe::log.empty());
}

TEST_F(Messages, TimersTickOnTheVirtualClockAfterPostsAndStopWhenKilledOrDestroyed) {
    HWND w = top();
    // The timer keeps the id 0 it was given, whatever non-zero value comes back, so KillTimer
    // below names it by 0.
    const UINT_PTR id = SetTimer(w, 0, 55, nullptr);
    EXPECT_NE(id, 0u) << "a window timer with id 0 still reports success";
    // One millisecond short of the period; the single step further down brings the clock to 55.
    win32::testing::advance(54);
    EXPECT_TRUE(Probe::log.empty());
    PostMessageA(w, WM_USER + 1, 0, 0);
    host::testing::advance(1); // the tick falls due while a message waits
    win32::testing::pumpMessages();
    EXPECT_EQ(Probe::log, (Log{"user1", "timer"}));
    Probe::log.clear();
    // Stepping through 165 ms serves each of the three ticks as it falls due, unlike the sleep in
    // the next test, where missed ticks merge.
    win32::testing::advance(55 * 3);
    EXPECT_EQ(Probe::log, (Log{"timer", "timer", "timer"}));
    EXPECT_TRUE(KillTimer(w, 0));
    EXPECT_FALSE(KillTimer(w, 0));
    Probe::log.clear();
    win32::testing::advance(500);
    EXPECT_TRUE(Probe::log.empty());

    SetTimer(w, 7, 10, nullptr);
    DestroyWindow(w);
    // DestroyWindow itself logs a message, so the log is emptied before the clock moves.
    Probe::log.clear();
    win32::testing::advance(100);
    EXPECT_TRUE(Probe::log.empty()) << "a destroyed window's timers are gone";
}

TEST_F(Messages, SleepHoldsTheThreadAndInputMadeMeanwhileWaitsInOrder) {
    HWND w = top();
    SetTimer(w, 1, 55, nullptr);
    win32::testing::mouseDown(w, 5, 5); // handled at once by the test pump
    Probe::log.clear();
    // With a period of 55, ticks fall due at 55 and 110 within these 150 ms, yet one timer message
    // is expected afterwards.
    Sleep(150);
    EXPECT_TRUE(Probe::log.empty()) << "a sleep serves nothing";
    host::testing::fireDueTimers();
    win32::testing::pumpMessages();
    EXPECT_EQ(Probe::log, (Log{"timer"})) << "missed ticks coalesce into one";
}

TEST_F(Messages, ChildCreationSizesItAndTopLevelGetsItsSizeWhenShown) {
    Probe::registerClass("Kid");
    // Without WS_VISIBLE the window stays hidden, so its size message is held back until
    // ShowWindow.
    HWND t = CreateWindowExA(0, "Probe", "t", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                             GetModuleHandleA(nullptr), nullptr);
    EXPECT_EQ(Probe::log, (Log{"create"})) << "no size before the first show";
    // For a child window the menu argument carries the control id, here 500, by which GetDlgItem
    // finds it. The child gets its size message at creation even though it is 0 by 0.
    HWND c = CreateWindowExA(0, "Kid", nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, t,
                             reinterpret_cast<HMENU>(500), GetModuleHandleA(nullptr), nullptr);
    EXPECT_EQ(Probe::log, (Log{"create", "create", "size"}));
    EXPECT_EQ(GetParent(c), t);
    EXPECT_EQ(GetDlgItem(t, 500), c);
    Probe::log.clear();
    ShowWindow(t, SW_SHOWDEFAULT);
    EXPECT_EQ(Probe::log, (Log{"size"}));
    Probe::log.clear();
    MoveWindow(c, 10, 20, 100, 50, TRUE);
    EXPECT_EQ(Probe::log, (Log{"size"}));
    RECT r;
    GetClientRect(c, &r);
    // The child has no border or caption, so its client area is the full 100 by 50 it was moved
    // to, and its client origin is the window's own left edge.
    EXPECT_EQ(r.right, 100);
    EXPECT_EQ(r.bottom, 50);
    RECT wr, tr;
    GetWindowRect(c, &wr);
    GetWindowRect(t, &tr);
    EXPECT_EQ(wr.bottom - wr.top, 50);
    POINT origin{0, 0};
    ClientToScreen(c, &origin);
    EXPECT_EQ(origin.x, wr.left);
}

TEST_F(Messages, CloseDestroysThroughTheDefaultHandlingAndTheQuitCodeReachesTheLoop) {
    HWND w = top();
    Probe::onMessage = [](HWND, UINT m, WPARAM, LPARAM, bool* handled) -> LRESULT {
        if (m == WM_DESTROY) {
            // WM_CLOSE is left unhandled, so DefWindowProcA destroys the window, and that brings
            // the control here.
            PostQuitMessage(3);
            *handled = true;
        }
        return 0;
    };
    win32::testing::closeBox(w);
    EXPECT_EQ(Probe::log, (Log{"close", "destroy"}));
    EXPECT_FALSE(IsWindow(w));
    MSG m;
    // GetMessageA returns FALSE for the quit message alone, and wParam then holds the code given
    // to PostQuitMessage.
    EXPECT_EQ(GetMessageA(&m, nullptr, 0, 0), FALSE);
    EXPECT_EQ(m.wParam, 3u);
    EXPECT_EQ(win32::testing::quitCode(), 3);
}

TEST_F(Messages, MouseInputGoesToTheChildUnderThePointInItsCoordinates) {
    Probe::registerClass("Kid");
    HWND t = top(300, 200);
    HWND c = CreateWindowExA(0, "Kid", nullptr, WS_CHILD | WS_VISIBLE, 50, 40, 100, 80, t, nullptr,
                             GetModuleHandleA(nullptr), nullptr);
    std::vector<std::pair<HWND, LPARAM>> got;
    WPARAM keys = 0;
    Probe::onMessage = [&](HWND h, UINT m, WPARAM wp, LPARAM lp, bool*) -> LRESULT {
        if (m == WM_LBUTTONDOWN || m == WM_MOUSEMOVE) {
            got.emplace_back(h, lp);
            keys = wp;
        }
        return 0;
    };
    // The point is in the parent's client area. The child starts at (50, 40), so it receives (60 -
    // 50, 45 - 40) = (10, 5), with x in the low word and y in the high word.
    win32::testing::mouseDown(t, 60, 45);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].first, c);
    EXPECT_EQ(LOWORD(got[0].second), 10);
    EXPECT_EQ(HIWORD(got[0].second), 5);
    EXPECT_EQ(keys, static_cast<WPARAM>(MK_LBUTTON));
    // This point is left of and above the child, so the parent gets it.
    win32::testing::mouseMove(t, 10, 10, MK_LBUTTON);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1].first, t);
    EnableWindow(t, FALSE);
    // The same point as before lies over the child, so disabling the parent must silence its
    // children too.
    win32::testing::mouseDown(t, 60, 45);
    EXPECT_EQ(got.size(), 2u) << "a disabled window takes no input";
}

TEST_F(Messages, MessageBoxKeepsDispatchingTheQueue) {
    HWND w = top();
    // Starts as TRUE, so FALSE at the end proves that the handler ran while the box was open.
    BOOL enabledInside = TRUE;
    Probe::onMessage = [&](HWND h, UINT m, WPARAM, LPARAM, bool*) -> LRESULT {
        if (m == WM_USER + 5)
            enabledInside = IsWindowEnabled(h);
        return 0;
    };
    PostMessageA(w, WM_USER + 5, 0, 0);
    // The answer must be queued before the call, because MessageBoxA returns only once it has one.
    host::testing::scriptMessageBoxAnswers({IDNO});
    EXPECT_EQ(MessageBoxA(w, "Do you wish to end the current game?", "Question",
                          MB_YESNO | MB_ICONQUESTION),
              IDNO);
    EXPECT_EQ(Probe::log, (Log{"user5"}));
    ASSERT_EQ(host::testing::messageBoxes().size(), 1u);
    // 0x24 is MB_YESNO, 0x04, combined with MB_ICONQUESTION, 0x20.
    EXPECT_EQ(host::testing::messageBoxes()[0].type, 0x24u);
    EXPECT_FALSE(enabledInside) << "the owner takes no input while its box is open";
    EXPECT_TRUE(IsWindowEnabled(w));
}

TEST_F(Messages, StaleAndForeignHandlesAreRefused) {
    HWND w = top();
    HDC dc = GetDC(w);
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    DestroyWindow(w);
    // Removes the destroy entry, so the empty log checked below shows that none of the refused
    // calls reached the procedure.
    Probe::log.clear();
    EXPECT_FALSE(IsWindow(w));
    EXPECT_EQ(SendMessageA(w, WM_USER, 0, 0), 0);
    EXPECT_FALSE(PostMessageA(w, WM_USER, 0, 0));
    EXPECT_FALSE(InvalidateRect(w, nullptr, TRUE));
    RECT r;
    EXPECT_FALSE(GetClientRect(w, &r));
    EXPECT_EQ(SetTimer(w, 1, 10, nullptr), 0u);
    EXPECT_EQ(GetDC(w), nullptr);
    EXPECT_TRUE(Probe::log.empty());
    RECT box{0, 0, 5, 5};
    EXPECT_EQ(FillRect(dc, &box, brush), 0) << "a DC of a destroyed window draws nowhere";
    // The DC outlives its window as a handle and can be given back once; the second release finds
    // it gone.
    EXPECT_EQ(ReleaseDC(w, dc), 1);
    EXPECT_EQ(ReleaseDC(w, dc), 0);
    // Handles of another kind, or made up, are refused too.
    EXPECT_EQ(SelectObject(reinterpret_cast<HDC>(brush), GetStockObject(BLACK_PEN)), nullptr);
    EXPECT_FALSE(IsWindow(reinterpret_cast<HWND>(brush)));
    EXPECT_FALSE(DeleteDC(reinterpret_cast<HDC>(0x1234)));
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_FALSE(DeleteObject(brush));
    HWND again = top();
    EXPECT_NE(again, w) << "ids are never reused";
    EXPECT_EQ(win32::testing::liveGdiObjects(), 1); // the class brush
}

} // namespace
