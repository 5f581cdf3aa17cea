// How the computer draws a side: its two move circles on the window only, the bar left for the
// board window, and the pauses that only a game against a human gets.
#include "computer_fixture.h"

#include "host/host.h"

using namespace fixture;

namespace {

class ComputerDrawing : public ::testing::Test {
  protected:
    void SetUp() override {
        resetModelState();
        window = testWindow();
        if (window == nullptr) {
            GTEST_SKIP() << "the window layer makes no windows yet";
        }
    }
    // A game of 8 by 8 points laid out on the 400 by 340 window: cells of 50 by 42 pixels, the
    // window showing what the back buffer holds.
    void layOut(int controllerOne, int controllerTwo) {
        newBoard(8, 8, controllerOne, controllerTwo);
        g_startNotifyPending = 0;
        layoutBoard(window, 400, 340);
    }
    HWND window = nullptr;
};

struct Square {
    int left, top, right, bottom;
    bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};
// Where the circle around point (px, py) may put pixels.
Square circleSquare(int px, int py) {
    const int cx = px * 50 + 25;
    const int cy = py * 42 + 21;
    return {cx - 6, cy - 6, cx + 7, cy + 7};
}

TEST_F(ComputerDrawing, EachSideIsDrawnBetweenItsPointsWithACircleOnEachOnTheWindowOnly) {
    struct Case {
        int side;
        Line line;
    } cases[] = {
        {SIDE_TOP, {0, 2, 1, 2}},
        {SIDE_RIGHT, {1, 2, 1, 3}},
        {SIDE_BOTTOM, {0, 3, 1, 3}},
        {SIDE_LEFT, {0, 2, 0, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "side " << c.side);
        layOut(CONTROLLER_COMPUTER, CONTROLLER_COMPUTER);
        const Snapshot before = snapshot();
        EXPECT_EQ(playBoxSide(1, 3, c.side, window), 0);
        EXPECT_EQ(linesSince(before), std::vector<Line>{c.line});

        const RECT bar = g_drawRect;
        lineRect(c.line.x1, c.line.y1, c.line.x2, c.line.y2);
        EXPECT_EQ(bar.left, g_drawRect.left);
        EXPECT_EQ(bar.top, g_drawRect.top);
        EXPECT_EQ(bar.right, g_drawRect.right);
        EXPECT_EQ(bar.bottom, g_drawRect.bottom);

        // The window differs from the back buffer only by black circle pixels around the two
        // points; the back buffer never gets them.
        const Square first = circleSquare(c.line.x1, c.line.y1);
        const Square second = circleSquare(c.line.x2, c.line.y2);
        int onFirst = 0;
        int onSecond = 0;
        int elsewhere = 0;
        for (int y = 0; y < 340; ++y) {
            for (int x = 0; x < 400; ++x) {
                const COLORREF shown = win32::testing::windowPixel(window, x, y);
                if (shown == win32::testing::bitmapPixel(g_backBuffer, x, y)) {
                    continue;
                }
                if (shown == 0 && first.contains(x, y)) {
                    ++onFirst;
                } else if (shown == 0 && second.contains(x, y)) {
                    ++onSecond;
                } else {
                    ++elsewhere;
                }
            }
        }
        EXPECT_GT(onFirst, 20);
        EXPECT_GT(onSecond, 20);
        EXPECT_EQ(elsewhere, 0);
    }
}

TEST_F(ComputerDrawing, ItClaimsTheBoxesItsLineCompletes) {
    layOut(CONTROLLER_COMPUTER, CONTROLLER_COMPUTER);
    drawSides(2, 2, SIDE_TOP | SIDE_BOTTOM | SIDE_LEFT);
    drawSides(3, 2, SIDE_TOP | SIDE_BOTTOM | SIDE_RIGHT);
    g_currentPlayer = 1;
    EXPECT_EQ(playBoxSide(2, 2, SIDE_RIGHT, window), 2);
    EXPECT_EQ(g_board[2][2], ALL_SIDES | OWNER_TWO);
    EXPECT_EQ(g_board[3][2], ALL_SIDES | OWNER_TWO);
    // The mark of box (2, 2) is in player two's colour, in the back buffer and on the window.
    EXPECT_EQ(win32::testing::bitmapPixel(g_backBuffer, 100, 84), 0xFF0000u);
    EXPECT_EQ(win32::testing::windowPixel(window, 100, 84), 0xFF0000u);
}

TEST_F(ComputerDrawing, PausesOnlyBetweenAHumanAndTheComputer) {
    struct Case {
        const char* what;
        int one, two;
        int accepted, refused; // milliseconds held by an accepted and by a refused line
    } cases[] = {
        {"human against computer", CONTROLLER_HUMAN, CONTROLLER_COMPUTER, 450, 150},
        {"computer against human", CONTROLLER_COMPUTER, CONTROLLER_HUMAN, 450, 150},
        {"two computers", CONTROLLER_COMPUTER, CONTROLLER_COMPUTER, 0, 0},
        {"two humans", CONTROLLER_HUMAN, CONTROLLER_HUMAN, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        layOut(c.one, c.two);
        std::int64_t start = host::nowMs();
        EXPECT_EQ(chooseComputerMove(window), 0);
        EXPECT_EQ(host::nowMs() - start, c.accepted);
        start = host::nowMs();
        EXPECT_EQ(playBoxSide(4, 4, SIDE_TOP, window), 0);
        EXPECT_EQ(playBoxSide(4, 4, SIDE_TOP, window), 0);
        EXPECT_EQ(host::nowMs() - start, c.accepted + c.refused);
    }
}

TEST_F(ComputerDrawing, ARefusedSideDrawsNothingAndLeavesTheBar) {
    struct Case {
        const char* what;
        int x, y, side;
    } cases[] = {
        {"a drawn side", 4, 4, SIDE_TOP},
        {"no side", 4, 4, 0},
        {"two sides at once", 4, 4, SIDE_LEFT | SIDE_RIGHT},
        {"a ring cell", 0, 3, SIDE_RIGHT},
        {"beyond the grid", 8, 3, SIDE_LEFT},
    };
    layOut(CONTROLLER_HUMAN, CONTROLLER_COMPUTER);
    drawSides(4, 4, SIDE_TOP);
    redrawLinesAndBoxes(window);
    const std::vector<COLORREF> shown = win32::testing::windowPixels(window);
    const Snapshot before = snapshot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_drawRect = {1, 2, 3, 4};
        const std::int64_t start = host::nowMs();
        EXPECT_EQ(playBoxSide(c.x, c.y, c.side, window), 0);
        EXPECT_EQ(host::nowMs() - start, 150) << "only the first pause is made";
        EXPECT_EQ(snapshot(), before);
        EXPECT_EQ(g_drawRect.left, 1);
        EXPECT_EQ(g_drawRect.bottom, 4);
        EXPECT_TRUE(win32::testing::windowPixels(window) == shown) << "no circle drawn";
    }
}

} // namespace
