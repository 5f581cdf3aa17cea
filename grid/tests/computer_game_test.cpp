// The computer in a running vumo: answering a human at the board window's tick after its three
// pauses, and two computers playing a game at one line per tick with no pause at all.
#include "computer_fixture.h"
#include "vumo/board_window.h"
#include "vumo_fixture.h"

#include "host/host.h"

namespace {

using namespace vumo_test;

class ComputerInGame : public VumoTest {
  protected:
    static int linesOnBoard() {
        int n = 0;
        for (int x = 0; x <= g_pointColumns; ++x)
            for (int y = 0; y <= g_pointRows; ++y)
                n += ((g_board[x][y] & SIDE_RIGHT) != 0) + ((g_board[x][y] & SIDE_BOTTOM) != 0);
        return n;
    }
};

TEST_F(ComputerInGame, AnswersAHumanAtTheNextTickAfterThreePauses) {
    g_options.controllerTwo = CONTROLLER_COMPUTER;
    start(640, 400); // 8 by 8 points on 400 by 340: cells 50 by 42
    ASSERT_EQ(g_cellWidth, 50);
    playLine(0, 0, 1, 0);
    ASSERT_EQ(g_currentPlayer, 1);
    ASSERT_EQ(linesOnBoard(), 1);

    const fixture::Snapshot before = fixture::snapshot();
    const std::int64_t start = host::nowMs();
    win32::testing::advance(55);
    EXPECT_EQ(host::nowMs() - start, 55 + 450) << "the tick, then three pauses of 150 ms";
    const std::vector<fixture::Line> drawn = fixture::linesSince(before);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(g_currentPlayer, 0) << "a line that closes nothing passes the turn";
    EXPECT_EQ(status()[2], "Turn:  Player 1");

    // The bar in the computer's colour; both move circles are gone with the tick's copy.
    const fixture::Line l = drawn[0];
    lineRect(l.x1, l.y1, l.x2, l.y2);
    const int midX = (g_drawRect.left + g_drawRect.right) / 2;
    const int midY = (g_drawRect.top + g_drawRect.bottom) / 2;
    EXPECT_EQ(screen(midX, midY), BLUE);
    EXPECT_EQ(pixelsDifferingFromBuffer(), 0);

    // Ticks on the human's turn do nothing.
    win32::testing::advance(55 * 5);
    EXPECT_EQ(linesOnBoard(), 2);
}

TEST_F(ComputerInGame, TwoComputersPlayAGameToItsEndWithoutPauses) {
    g_options.controllerOne = CONTROLLER_COMPUTER;
    g_options.controllerTwo = CONTROLLER_COMPUTER;
    g_options.pointColumns = 6;
    g_options.pointRows = 6;
    start(640, 400);
    const std::int64_t start = host::nowMs();
    int ticks = 0;
    while (g_newGamePending == 0 && ticks < 100) {
        win32::testing::advance(55);
        ++ticks;
        ASSERT_TRUE(fixture::boardIsSound());
        ASSERT_EQ(linesOnBoard(), ticks) << "one line at every tick";
    }
    EXPECT_EQ(ticks, 60);
    EXPECT_EQ(host::nowMs() - start, 60 * 55);
}

// A window that only counts the line notifications it is sent, so that the start notifications
// of a layout can be counted apart from what their handling does.
int g_notifications = 0;
LRESULT CALLBACK countNotifications(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_LINE_PLAYED) {
        EXPECT_EQ(lParam, 0) << "a start notification closes no box";
        ++g_notifications;
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

TEST(ComputerStart, OnlyAComputerPlayerOneGetsTwoStartNotificationsAtTheFirstLayout) {
    struct Case {
        const char* what;
        int one, two;
        int notifications;
        int pendingAfter;
    } cases[] = {
        {"computer against human", CONTROLLER_COMPUTER, CONTROLLER_HUMAN, 2, 0},
        {"two computers", CONTROLLER_COMPUTER, CONTROLLER_COMPUTER, 2, 0},
        {"human against computer", CONTROLLER_HUMAN, CONTROLLER_COMPUTER, 0, 1},
        {"two humans", CONTROLLER_HUMAN, CONTROLLER_HUMAN, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        win32::testing::reset();
        resetModelState();
        WNDCLASSEXA wc = {};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = countNotifications;
        wc.lpszClassName = "NotificationCounter";
        RegisterClassExA(&wc);
        HWND window = CreateWindowExA(0, "NotificationCounter", "", WS_POPUP | WS_VISIBLE, 0, 0,
                                      400, 340, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        g_options.controllerOne = c.one;
        g_options.controllerTwo = c.two;
        g_newGamePending = 1;
        g_notifications = 0;
        layoutBoard(window, 400, 340);
        EXPECT_EQ(g_notifications, c.notifications);
        EXPECT_EQ(g_startNotifyPending, c.pendingAfter);
        EXPECT_EQ(g_currentPlayer, 0);
        // A later layout of the same game, as at a resize, sends none.
        layoutBoard(window, 300, 255);
        EXPECT_EQ(g_notifications, c.notifications);
        // The next game's first layout sends them again.
        g_newGamePending = 1;
        layoutBoard(window, 400, 340);
        EXPECT_EQ(g_notifications, 2 * c.notifications);
    }
    win32::testing::reset();
}

} // namespace
