// The computer in a running vumo: answering a human at the board window's tick after its three
// pauses, and two computers playing a game at one line per tick with no pause at all.
#include "computer_fixture.h"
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

} // namespace
