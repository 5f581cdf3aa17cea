// The board model: lines, completed boxes, claims and the reset of a game.
#include "vumo/model.h"

#include <algorithm>
#include <array>
#include <random>

#include <gtest/gtest.h>

namespace {

// Plays lines straight into the global board, without windows, and reads the cells back. A line is
// kept as one side bit in each of the two cells it separates; a ring of border cells around the
// boxes lets edge lines follow the same rule. A move runs in a fixed order: addLine stores the
// line, findCompletedBoxes reports the boxes it closed, and claimBox marks them for
// g_currentPlayer, so the turn may change only after the claims. Options reach the running game
// only through resetGame.
class Model : public ::testing::Test {
  protected:
    void SetUp() override {
        // The order matters: the first call restores the default options and the second copies
        // them into the game. Each test therefore begins on an empty grid of 8 by 8 points,
        // whatever options the test before it left behind.
        resetModelState();
        resetGame();
    }
    void startGame(int columns, int rows) {
        g_options.pointColumns = columns;
        g_options.pointRows = rows;
        resetGame();
    }
};

// Every line is in both cells it borders, ring cells hold at most their one border bit, no stray
// bits, owners only on complete boxes, nothing beyond the grid's ring.
void expectInvariants() {
    for (int x = 0; x < BOARD_CELLS; ++x)
        for (int y = 0; y < BOARD_CELLS; ++y) {
            int c = g_board[x][y];
            SCOPED_TRACE(::testing::Message() << "cell " << x << "," << y << " = " << c);
            // Sides use the low four bits and owners 0x40 and 0x80, so the two bits between them
            // must stay clear.
            EXPECT_EQ(c & 0x30, 0);
            if (c & (OWNER_ONE | OWNER_TWO)) {
                EXPECT_EQ(c & ALL_SIDES, ALL_SIDES);
                EXPECT_NE(c & (OWNER_ONE | OWNER_TWO), OWNER_ONE | OWNER_TWO);
            }
            // With 8 point columns the boxes are in columns 1 to 7 and the ring in columns 0 and
            // 8; from column 9 on nothing may be set.
            if (x > g_pointColumns || y > g_pointRows) {
                EXPECT_EQ(c, 0);
                continue;
            }
            if (c & SIDE_BOTTOM) {
                EXPECT_TRUE(g_board[x][y + 1] & SIDE_TOP);
            }
            if (c & SIDE_RIGHT) {
                EXPECT_TRUE(g_board[x + 1][y] & SIDE_LEFT);
            }
            // Row 0 has no cell above it, so the test on y keeps the index from becoming -1. The
            // test on x below does the same for column 0.
            if (y > 0 && (c & SIDE_TOP)) {
                EXPECT_TRUE(g_board[x][y - 1] & SIDE_BOTTOM);
            }
            if (x > 0 && (c & SIDE_LEFT)) {
                EXPECT_TRUE(g_board[x - 1][y] & SIDE_RIGHT);
            }
            bool ring = x == 0 || y == 0 || x == g_pointColumns || y == g_pointRows;
            // A ring cell touches the grid along one line at most. With two or more sides it could
            // in time look like a complete box and be claimed.
            if (ring) {
                EXPECT_LE(countSides(c), 1);
                EXPECT_NE(c, ALL_SIDES);
            }
        }
}

TEST_F(Model, RefusedLinesChangeNothingButMarkTheGameStarted) {
    struct Case {
        const char* what;
        int x1, y1, x2, y2;
    };
    // On the 8 by 8 grid the point indices run from 0 to 7, so 8 is the first one outside. Each
    // case breaks the rule that both points lie on the grid exactly one step apart.
    for (Case c : {Case{"same point", 2, 2, 2, 2}, Case{"diagonal", 1, 1, 2, 2},
                   Case{"two apart", 1, 1, 3, 1}, Case{"off the grid left", -1, 0, 0, 0},
                   Case{"off the grid right", 7, 0, 8, 0}, Case{"off the grid below", 0, 7, 0, 8},
                   Case{"far away", 1000, 3, 1001, 3}}) {
        SCOPED_TRACE(c.what);
        // Cleared for each case, because even a refused line sets it; otherwise the first case
        // would hide a failure in the later ones.
        g_gameStarted = 0;
        EXPECT_EQ(addLine(c.x1, c.y1, c.x2, c.y2), 0);
        EXPECT_EQ(g_gameStarted, 1);
        for (auto& column : g_board)
            for (auto cell : column)
                ASSERT_EQ(cell, 0);
    }
}

TEST_F(Model, LinesAreStoredInBothCellsInEitherOrder) {
    struct Case {
        int x1, y1, x2, y2;
        int cellA[2], bitA, cellB[2], bitB;
    };
    // A line belongs to the cells numbered by its larger coordinate. The vertical line from (3,4)
    // to (3,5) is in row 5 between columns 3 and 4: the right side of (3,5) and the left side of
    // (4,5).
    for (Case c : {
             Case{2, 0, 1, 0, {2, 0}, SIDE_BOTTOM, {2, 1}, SIDE_TOP}, // top border
             Case{1, 0, 2, 0, {2, 0}, SIDE_BOTTOM, {2, 1}, SIDE_TOP},
             Case{0, 1, 0, 2, {0, 2}, SIDE_RIGHT, {1, 2}, SIDE_LEFT}, // left border
             Case{0, 2, 0, 1, {0, 2}, SIDE_RIGHT, {1, 2}, SIDE_LEFT},
             Case{3, 4, 3, 5, {3, 5}, SIDE_RIGHT, {4, 5}, SIDE_LEFT}, // inside
             Case{6, 7, 7, 7, {7, 7}, SIDE_BOTTOM, {7, 8}, SIDE_TOP}, // bottom border
             Case{7, 6, 7, 5, {7, 6}, SIDE_RIGHT, {8, 6}, SIDE_LEFT}, // right border
         }) {
        SCOPED_TRACE(::testing::Message() << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2);
        resetGame();
        EXPECT_EQ(addLine(c.x1, c.y1, c.x2, c.y2), 1);
        EXPECT_EQ(g_board[c.cellA[0]][c.cellA[1]], c.bitA);
        EXPECT_EQ(g_board[c.cellB[0]][c.cellB[1]], c.bitB);
        int set = 0;
        for (auto& column : g_board)
            for (auto cell : column)
                set += cell != 0;
        // Exactly two cells may change. This catches a stray bit elsewhere, which the two checks
        // above would miss.
        EXPECT_EQ(set, 2);
        // Drawn once, in either direction.
        EXPECT_EQ(addLine(c.x1, c.y1, c.x2, c.y2), 0);
        EXPECT_EQ(addLine(c.x2, c.y2, c.x1, c.y1), 0);
        expectInvariants();
    }
}

TEST_F(Model, FourSidesInAnyOrderMakeACompleteBoxClaimedOnce) {
    // The four sides of box (1,1) as point pairs: top, right, bottom, left.
    std::array<std::array<int, 4>, 4> sides = {
        {{0, 0, 1, 0}, {1, 0, 1, 1}, {0, 1, 1, 1}, {0, 0, 0, 1}}};
    std::array<int, 4> order = {0, 1, 2, 3};
    // next_permutation visits every order only when it starts from the sorted one, as here: 24
    // orders, each played for both movers.
    do {
        for (int mover = 0; mover < 2; ++mover) {
            resetGame();
            g_currentPlayer = mover;
            int bx[2], by[2];
            for (int i = 0; i < 4; ++i) {
                auto& s = sides[order[i]];
                ASSERT_EQ(addLine(s[0], s[1], s[2], s[3]), 1);
                int n = findCompletedBoxes(s[0], s[1], s[2], s[3], bx, by);
                // The box is reported with the fourth side and no sooner, whichever side comes
                // last.
                ASSERT_EQ(n, i == 3 ? 1 : 0);
                for (int k = 0; k < n; ++k)
                    claimBox(bx[k], by[k]);
            }
            // All four sides are 0x0F; player index 0 adds 0x40 and player index 1 adds 0x80.
            EXPECT_EQ(g_board[1][1], mover == 0 ? 0x4F : 0x8F);
            auto& last = sides[order[3]];
            // Once claimed, the box is not reported again for the same line, so asking twice
            // cannot score it twice.
            EXPECT_EQ(findCompletedBoxes(last[0], last[1], last[2], last[3], bx, by), 0);
            expectInvariants();
        }
    } while (std::next_permutation(order.begin(), order.end()));
}

// Two boxes (1,1) and (2,1) each missing only the shared vertical line from (1,0) to (1,1),
// and (1,1), (1,2) missing only the horizontal line from (0,1) to (1,1).
TEST_F(Model, BoxesBesideALineAreClaimedInTheOrderOfThePointsPassed) {
    struct Case {
        int x1, y1, x2, y2;
        int first[2], second[2];
    };
    // The same line closes the same two boxes in either direction, but the order of the claims
    // depends on which point is passed first. For the line between (1,1) and (0,1), starting at
    // (1,1) gives box (1,1) first and starting at (0,1) gives box (1,2) first.
    for (Case c : {Case{1, 1, 0, 1, {1, 1}, {1, 2}},    // first point right: above, then below
                   Case{0, 1, 1, 1, {1, 2}, {1, 1}},    // first point left: below, then above
                   Case{1, 1, 1, 0, {2, 1}, {1, 1}},    // first point lower: right, then left
                   Case{1, 0, 1, 1, {1, 1}, {2, 1}}}) { // first point higher: left, then right
        SCOPED_TRACE(::testing::Message() << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2);
        resetGame();
        g_currentPlayer = 1;
        // Draw every side of the two boxes beside the line except the line itself.
        auto drawBoxExcept = [&](int bx, int by) {
            // Box (bx,by) has its corners at the points (bx-1,by-1) and (bx,by).
            int s[4][4] = {{bx - 1, by - 1, bx, by - 1},
                           {bx, by - 1, bx, by},
                           {bx - 1, by, bx, by},
                           {bx - 1, by - 1, bx - 1, by}};
            for (auto& l : s) {
                // Compared in both directions, since the case may name the shared line from its
                // other end. Drawing it here would make the addLine under test a refused repeat.
                bool same = (l[0] == c.x1 && l[1] == c.y1 && l[2] == c.x2 && l[3] == c.y2) ||
                            (l[0] == c.x2 && l[1] == c.y2 && l[2] == c.x1 && l[3] == c.y1);
                if (!same)
                    addLine(l[0], l[1], l[2], l[3]);
            }
        };
        drawBoxExcept(c.first[0], c.first[1]);
        drawBoxExcept(c.second[0], c.second[1]);
        ASSERT_EQ(addLine(c.x1, c.y1, c.x2, c.y2), 1);
        // No box has the index -1, so a slot that was left unfilled shows up in the comparisons.
        int bx[2] = {-1, -1}, by[2] = {-1, -1};
        ASSERT_EQ(findCompletedBoxes(c.x1, c.y1, c.x2, c.y2, bx, by), 2);
        EXPECT_EQ(bx[0], c.first[0]);
        EXPECT_EQ(by[0], c.first[1]);
        EXPECT_EQ(bx[1], c.second[0]);
        EXPECT_EQ(by[1], c.second[1]);
        claimBox(bx[0], by[0]);
        claimBox(bx[1], by[1]);
        EXPECT_EQ(g_board[bx[0]][by[0]], 0x8F);
        EXPECT_EQ(g_board[bx[1]][by[1]], 0x8F);
        expectInvariants();
    }
}

TEST_F(Model, ABorderLineClosesAtMostOneBox) {
    // Box (1,1) with three sides; its top side is on the border, the ring cell above never fills.
    addLine(1, 0, 1, 1);
    addLine(0, 1, 1, 1);
    addLine(0, 0, 0, 1);
    ASSERT_EQ(addLine(0, 0, 1, 0), 1);
    int bx[2], by[2];
    // The line borders box (1,1) and ring cell (1,0); only the first has four sides.
    EXPECT_EQ(findCompletedBoxes(0, 0, 1, 0, bx, by), 1);
    EXPECT_EQ(bx[0], 1);
    EXPECT_EQ(by[0], 1);
    EXPECT_EQ(g_board[1][0], SIDE_BOTTOM);
}

TEST_F(Model, CountSidesIgnoresOwnerBits) {
    struct Case {
        int value, sides;
    };
    // Only the low four bits count: 0x4F has all four set and gives 4, while 0xC0 holds nothing
    // but owner bits and gives 0.
    for (Case c : {Case{0, 0}, Case{0x05, 2}, Case{0x4F, 4}, Case{0x8F, 4}, Case{0x0F, 4},
                   Case{0x08, 1}, Case{0xC0, 0}, Case{0x0E, 3}})
        EXPECT_EQ(countSides(c.value), c.sides) << c.value;
}

TEST_F(Model, NewGameResetCopiesTheOptionsAndClearsTheWholeBoard) {
    // The largest grid used in these tests comes first, so that the later reset to 6 by 6 has
    // cells to clear far outside the new grid.
    startGame(24, 24);
    std::mt19937 rng(7);
    for (int i = 0; i < 3000; ++i) {
        // Either coordinate can be 23, the last point, and the line then ends at 24. Such lines
        // are refused, which does no harm here.
        int x = rng() % 24, y = rng() % 24;
        if (rng() % 2)
            addLine(x, y, x + 1, y);
        else
            addLine(x, y, x, y + 1);
    }
    for (int x = 1; x < 24; ++x)
        for (int y = 1; y < 24; ++y)
            if (g_board[x][y] == ALL_SIDES)
                claimBox(x, y);
    // Each value is moved away from what the reset should produce; a field that the reset forgot
    // would then be noticed.
    g_players[0].score = 100;
    g_currentPlayer = 1;
    g_newGamePending = 1;
    g_firstPointChosen = 1;
    g_gameStarted = 1;
    g_safeOnEmpty = g_safeOnOneSided = 0;
    g_options = {PAPER_RECYCLED, CONTROLLER_COMPUTER, CONTROLLER_HUMAN, 0x123456, 0x654321, 6, 6};
    resetGame();
    for (auto& column : g_board)
        for (auto cell : column)
            ASSERT_EQ(cell, 0);
    EXPECT_EQ(g_pointColumns, 6);
    EXPECT_EQ(g_pointRows, 6);
    EXPECT_EQ(g_players[0].color, 0x123456);
    EXPECT_EQ(g_players[0].score, 0);
    EXPECT_EQ(g_players[0].controller, CONTROLLER_COMPUTER);
    EXPECT_EQ(g_players[1].color, 0x654321);
    EXPECT_EQ(g_players[1].controller, CONTROLLER_HUMAN);
    EXPECT_EQ(g_currentPlayer, 0);
    EXPECT_EQ(g_startNotifyPending, 1);
    EXPECT_EQ(g_newGamePending, 0);
    EXPECT_EQ(g_firstPointChosen, 0);
    EXPECT_EQ(g_gameStarted, 0);
    EXPECT_EQ(g_paper, PAPER_RECYCLED);
    EXPECT_EQ(g_safeOnEmpty, 1);
    EXPECT_EQ(g_safeOnOneSided, 1);
    // Points outnumber boxes by one in each direction: (6 - 1) * (6 - 1) = 25.
    EXPECT_EQ(boxCount(), 25);
}

TEST_F(Model, ProgramStartValues) {
    // SetUp has already started a game, so the state is put back to see the values from before any
    // resetGame.
    resetModelState();
    // The program starts as if a game had just ended, so the first game begins the same way as
    // later ones.
    EXPECT_EQ(g_newGamePending, 1);
    EXPECT_EQ(g_gameStarted, 0);
    EXPECT_EQ(g_options.paper, PAPER_LOOSE_LEAF);
    EXPECT_EQ(g_options.controllerOne, CONTROLLER_HUMAN);
    EXPECT_EQ(g_options.controllerTwo, CONTROLLER_COMPUTER);
    EXPECT_EQ(g_options.colorOne, 0x0000FF);
    EXPECT_EQ(g_options.colorTwo, 0xFF0000);
    EXPECT_EQ(g_options.pointColumns, 8);
    EXPECT_EQ(g_options.pointRows, 8);
    // The options above already hold the controllers, but the players receive them only when a
    // game is reset.
    EXPECT_EQ(g_players[0].controller, 0);
}

// Random lines, including points off the grid, on every grid size: the invariants hold and a
// full game ends with every box owned exactly once.
TEST_F(Model, AnySequenceOfLinesKeepsTheInvariants) {
    std::mt19937 rng(12345);
    for (int size : {6, 8, 14, 24}) {
        // All sizes but 24 get two more rows than columns, such as 6 by 8, so swapped axes would
        // show.
        startGame(size, size + (size < 24 ? 2 : 0));
        int claimed = 0;
        auto play = [&](int x1, int y1, int x2, int y2) {
            if (addLine(x1, y1, x2, y2)) {
                int bx[2], by[2];
                int n = findCompletedBoxes(x1, y1, x2, y2, bx, by);
                for (int k = 0; k < n; ++k)
                    claimBox(bx[k], by[k]);
                claimed += n;
                // A move that closes a box keeps the turn. The claims come first, because claimBox
                // marks for the current player.
                if (n == 0)
                    g_currentPlayer ^= 1;
            }
        };
        for (int i = 0; i < 5000; ++i) {
            // For size 6 this gives -2 to 7, so points fall off the grid as well. The conversion
            // to int comes before the subtraction; in unsigned arithmetic a small value minus 2
            // would wrap round.
            int x1 = int(rng() % (size + 4)) - 2, y1 = int(rng() % (size + 4)) - 2;
            // Each end moves by -1, 0 or 1, so repeated points and diagonals turn up among the
            // real lines.
            play(x1, y1, x1 + int(rng() % 3) - 1, y1 + int(rng() % 3) - 1);
        }
        expectInvariants();
        // Then every line that is left.
        for (int x = 0; x < g_pointColumns; ++x)
            for (int y = 0; y < g_pointRows; ++y) {
                // Lines already drawn and those that run past the last point are refused, so the
                // loop need not skip them. The second call draws upwards to cover the other point
                // order.
                play(x, y, x + 1, y);
                play(x, y + 1, x, y);
            }
        // On 6 by 8 points this is 5 * 7 = 35. A box claimed twice would push the count over it,
        // and one never reported would leave it short.
        EXPECT_EQ(claimed, boxCount());
        expectInvariants();
    }
}

} // namespace
