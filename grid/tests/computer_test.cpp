// The computer player's walks and move choice on small board positions.
#include "computer_fixture.h"

#include <cstdlib>
#include <functional>
#include <string>

using namespace fixture;

namespace {

class ComputerPlayer : public ::testing::Test {
  protected:
    void SetUp() override {
        window = testWindow();
        resetModelState();
    }
    void TearDown() override { g_chainIsLoop = g_lastSideCount = 0; }

    // One move of the computer: the lines it drew and its result.
    struct Move {
        std::vector<Line> lines;
        int result;
    };
    Move move() {
        const Snapshot before = snapshot();
        const int result = chooseComputerMove(window);
        return {linesSince(before), result};
    }

    HWND window = nullptr;
};

// ---- measureChain ---------------------------------------------------------------------------

struct Walk {
    const char* what;
    std::function<void()> position;
    int x, y, side;
    int count, loop, lastSideCount;
};

// A closed run of four in row 1: three-sided ends, two two-sided boxes between.
void runOfFour() {
    drawSides(1, 1, SIDE_TOP | SIDE_BOTTOM | SIDE_LEFT);
    drawSides(2, 1, SIDE_TOP | SIDE_BOTTOM);
    drawSides(3, 1, SIDE_TOP | SIDE_BOTTOM);
    drawSides(4, 1, SIDE_TOP | SIDE_BOTTOM | SIDE_RIGHT);
}
// Two three-sided boxes whose one open side is the line between them.
void pair() {
    drawSides(2, 2, SIDE_TOP | SIDE_BOTTOM | SIDE_LEFT);
    drawSides(3, 2, SIDE_TOP | SIDE_BOTTOM | SIDE_RIGHT);
}
// Boxes (2, 2) to (3, 3) with their eight outer sides drawn.
void ringOfFour(int left = 2, int top = 2) {
    drawSides(left, top, SIDE_TOP | SIDE_LEFT);
    drawSides(left + 1, top, SIDE_TOP | SIDE_RIGHT);
    drawSides(left, top + 1, SIDE_BOTTOM | SIDE_LEFT);
    drawSides(left + 1, top + 1, SIDE_BOTTOM | SIDE_RIGHT);
}
// Boxes (1, 2) to (4, 2) with top and bottom drawn: a run open to the ring on the left and to
// an empty box on the right.
void rowRun() {
    for (int x = 1; x <= 4; ++x) {
        drawSides(x, 2, SIDE_TOP | SIDE_BOTTOM);
    }
}

TEST_F(ComputerPlayer, MeasureChainCountsRunsAndReportsHowTheyEnd) {
    const Walk walks[] = {
        {"open side faces the ring", [] { drawSides(1, 1, SIDE_TOP | SIDE_RIGHT | SIDE_BOTTOM); },
         1, 1, 0, 1, 0, 0},
        {"closed run of four from the left", runOfFour, 1, 1, 0, 3, 0, 3},
        {"closed run of four from the right", runOfFour, 4, 1, 0, 3, 0, 3},
        {"three-sided start ignores the side", runOfFour, 1, 1, SIDE_TOP, 3, 0, 3},
        {"three-sided start ignores an open side", runOfFour, 1, 1, SIDE_RIGHT, 3, 0, 3},
        {"pair from the left", pair, 2, 2, 0, 1, 0, 3},
        {"pair from the right", pair, 3, 2, 0, 1, 0, 3},
        {"value 5 entered on the left walks right", rowRun, 2, 2, SIDE_LEFT, 3, 0, 0},
        {"value 5 entered on the right walks left", rowRun, 2, 2, SIDE_RIGHT, 2, 0, 0},
        {"run stopped by a one-sided box",
         [] {
             rowRun();
             drawSides(5, 2, SIDE_TOP);
         },
         2, 2, SIDE_LEFT, 3, 0, 1},
    };
    for (const Walk& w : walks) {
        SCOPED_TRACE(w.what);
        newBoard(6, 6);
        w.position();
        g_chainIsLoop = 1;
        g_lastSideCount = 4;
        const Snapshot before = snapshot();
        EXPECT_EQ(measureChain(w.x, w.y, w.side), w.count);
        EXPECT_EQ(g_chainIsLoop, w.loop);
        EXPECT_EQ(g_lastSideCount, w.lastSideCount);
        EXPECT_EQ(snapshot(), before) << "a walk changes no cell";
    }
}

TEST_F(ComputerPlayer, MeasureChainGoesOnceAroundARingFromEveryBoxAndSide) {
    newBoard(6, 6);
    ringOfFour();
    for (int x = 2; x <= 3; ++x) {
        for (int y = 2; y <= 3; ++y) {
            for (int side : {SIDE_TOP, SIDE_RIGHT, SIDE_BOTTOM, SIDE_LEFT}) {
                if (g_board[x][y] & side) {
                    continue;
                }
                SCOPED_TRACE(::testing::Message() << "box " << x << "," << y << " side " << side);
                g_chainIsLoop = 0;
                EXPECT_EQ(measureChain(x, y, side), 4);
                EXPECT_EQ(g_chainIsLoop, 1);
                EXPECT_EQ(g_lastSideCount, 2);
            }
        }
    }
}

// A start that the move choice never makes would leave the walk with no open side to look
// across; it must end rather than run on.
TEST_F(ComputerPlayer, WalksFromStartsOutsideTheirRulesEndWithoutDrawing) {
    newBoard(6, 6);
    pair();
    drawSides(1, 5, SIDE_TOP | SIDE_BOTTOM); // two-sided
    drawSides(5, 5, SIDE_TOP);               // one-sided
    drawSides(1, 1, ALL_SIDES);
    g_board[1][1] |= OWNER_ONE;
    const Snapshot before = snapshot();
    struct Start {
        const char* what;
        int x, y, side;
    } starts[] = {
        {"empty box", 4, 4, 0},
        {"empty box with a side", 4, 4, SIDE_LEFT},
        {"one-sided box", 5, 5, SIDE_LEFT},
        {"claimed box", 1, 1, 0},
        {"two-sided box given a drawn side", 1, 5, SIDE_TOP},
        {"two-sided box given no side", 1, 5, 0},
        {"ring cell", 0, 3, 0},
        {"beyond the ring", 6, 2, 0},
        {"off the array", -1, 30, 0},
    };
    for (const Start& s : starts) {
        SCOPED_TRACE(s.what);
        EXPECT_EQ(measureChain(s.x, s.y, s.side), 0);
        EXPECT_EQ(g_chainIsLoop, 0);
        EXPECT_EQ(playChainHandout(s.x, s.y, window), 0);
    }
    EXPECT_EQ(snapshot(), before);
}

// ---- playChainHandout ------------------------------------------------------------------------

TEST_F(ComputerPlayer, ChainHandoutDrawsWhereItsWalkStops) {
    struct Case {
        const char* what;
        std::function<void()> position;
        int x, y;
        Line line;
        int result;
        int threeSidedAfter;
    } cases[] = {
        {"run of four: the middle line", runOfFour, 1, 1, {2, 0, 2, 1}, 0, 4},
        {"run of four from its other end", runOfFour, 4, 1, {2, 0, 2, 1}, 0, 4},
        {"pair: the line between them", pair, 2, 2, {2, 1, 2, 2}, 2, 0},
        {"one two-sided box: the line that closes the start",
         [] {
             drawSides(1, 1, SIDE_TOP | SIDE_BOTTOM | SIDE_LEFT);
             drawSides(2, 1, SIDE_TOP | SIDE_BOTTOM);
         },
         1,
         1,
         {1, 0, 1, 1},
         1,
         1},
        {"no two-sided box: the start's open side",
         [] { drawSides(1, 1, SIDE_TOP | SIDE_RIGHT | SIDE_BOTTOM); },
         1,
         1,
         {0, 0, 0, 1},
         1,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        newBoard(6, 6);
        c.position();
        g_currentPlayer = 1;
        const Snapshot before = snapshot();
        EXPECT_EQ(playChainHandout(c.x, c.y, window), c.result);
        EXPECT_EQ(linesSince(before), std::vector<Line>{c.line});
        EXPECT_EQ(threeSidedBoxes(), c.threeSidedAfter);
    }
}

// ---- chooseComputerMove ----------------------------------------------------------------------

struct Position {
    const char* what;
    std::function<void()> position;
    Line line;
    int result;
};

TEST_F(ComputerPlayer, CapturesTheShortestChainFirstInScanOrder) {
    const Position positions[] = {
        {"a chain of one before a chain of two",
         [] {
             drawSides(1, 1, SIDE_TOP | SIDE_LEFT | SIDE_BOTTOM); // chain of two with (2, 1)
             drawSides(2, 1, SIDE_TOP | SIDE_BOTTOM);
             drawSides(5, 4, SIDE_TOP | SIDE_BOTTOM | SIDE_LEFT); // open to the right border
         },
         {5, 3, 5, 4},
         1},
        {"equal chains: the lower column",
         [] {
             drawSides(5, 2, SIDE_TOP | SIDE_BOTTOM | SIDE_LEFT);
             drawSides(1, 4, SIDE_TOP | SIDE_RIGHT | SIDE_BOTTOM);
         },
         {0, 3, 0, 4},
         1},
        {"equal chains in one column: the upper box",
         [] {
             drawSides(3, 5, SIDE_TOP | SIDE_RIGHT | SIDE_LEFT);
             drawSides(3, 1, SIDE_RIGHT | SIDE_BOTTOM | SIDE_LEFT);
         },
         {2, 0, 3, 0},
         1},
        {"a border open side is captured before a run of four",
         [] {
             runOfFour();
             drawSides(5, 4, SIDE_TOP | SIDE_BOTTOM | SIDE_LEFT);
             g_safeOnEmpty = g_safeOnOneSided = 0; // the hand-out would otherwise be made
         },
         {5, 3, 5, 4},
         1},
        {"two three-sided boxes sharing their open side: both at once", pair, {2, 1, 2, 2}, 2},
    };
    for (const Position& p : positions) {
        SCOPED_TRACE(p.what);
        newBoard(6, 6);
        p.position();
        g_currentPlayer = 1;
        const Move m = move();
        EXPECT_EQ(m.lines, std::vector<Line>{p.line});
        EXPECT_EQ(m.result, p.result);
    }
    // The double capture gives both boxes to the mover.
    EXPECT_EQ(g_board[2][2], ALL_SIDES | OWNER_TWO);
    EXPECT_EQ(g_board[3][2], ALL_SIDES | OWNER_TWO);
}

// Box (2, 1) three-sided and open towards (1, 1), which has top and bottom drawn; row 3 a run of
// five; every other box claimed, unless the case leaves more open.
void leaveTwoPosition(std::initializer_list<std::pair<int, int>> alsoOpen = {}) {
    std::vector<std::pair<int, int>> open = {{1, 1}, {2, 1}, {1, 3}, {2, 3},
                                             {3, 3}, {4, 3}, {5, 3}};
    open.insert(open.end(), alsoOpen.begin(), alsoOpen.end());
    claimAllBut(open);
    drawSides(1, 1, SIDE_TOP);
    drawSides(2, 1, SIDE_TOP);
    for (int x = 1; x <= 5; ++x) {
        drawSides(x, 3, SIDE_TOP | SIDE_BOTTOM);
    }
}

// The same with rows 4 and 5 open as well: empty and one-sided boxes with safe sides.
void leaveTwoWithLowerRowsOpen() {
    leaveTwoPosition(
        {{1, 4}, {2, 4}, {3, 4}, {4, 4}, {5, 4}, {1, 5}, {2, 5}, {3, 5}, {4, 5}, {5, 5}});
}

TEST_F(ComputerPlayer, LeavesTwoOnlyWhenNothingSaferOrShorterIsLeft) {
    const Line leaveTwo{0, 0, 0, 1};      // the left side of (1, 1), a border line
    const Line captureTwoOne{1, 0, 1, 1}; // the open side of (2, 1)
    const Position positions[] = {
        {"leave two", [] { leaveTwoPosition(); }, leaveTwo, 0},
        {"a run of one elsewhere: capture",
         [] {
             leaveTwoPosition({{1, 5}});
         },
         captureTwoOne, 1},
        {"a second three-sided box with a chain of one is taken first",
         [] {
             leaveTwoPosition({{1, 5}});
             drawSides(1, 5, SIDE_BOTTOM);
         },
         {0, 4, 0, 5},
         1},
        {"two boxes left: capture",
         [] {
             claimAllBut({{1, 1}, {2, 1}});
             drawSides(1, 1, SIDE_TOP);
             drawSides(2, 1, SIDE_TOP);
         },
         captureTwoOne, 1},
        // Safe sides left that the flags may no longer know about.
        {"empty and one-sided boxes, both flags set: capture", [] { leaveTwoWithLowerRowsOpen(); },
         captureTwoOne, 1},
        {"the one-sided flag still set: capture",
         [] {
             leaveTwoWithLowerRowsOpen();
             g_safeOnEmpty = 0;
         },
         captureTwoOne, 1},
        {"the empty flag still set: capture",
         [] {
             leaveTwoWithLowerRowsOpen();
             g_safeOnOneSided = 0;
         },
         captureTwoOne, 1},
        {"both flags cleared: leave two, though safe sides are left",
         [] {
             leaveTwoWithLowerRowsOpen();
             g_safeOnEmpty = g_safeOnOneSided = 0;
         },
         leaveTwo, 0},
    };
    for (const Position& p : positions) {
        SCOPED_TRACE(p.what);
        newBoard(6, 6);
        p.position();
        ASSERT_EQ(g_board[2][1], 7);
        ASSERT_EQ(g_board[1][1], 5);
        const int empty = g_safeOnEmpty;
        const int oneSided = g_safeOnOneSided;
        const Move m = move();
        EXPECT_EQ(m.lines, std::vector<Line>{p.line});
        EXPECT_EQ(m.result, p.result);
        EXPECT_EQ(g_safeOnEmpty, empty) << "no search runs while a box has three sides";
        EXPECT_EQ(g_safeOnOneSided, oneSided);
        if (p.line == leaveTwo) {
            EXPECT_EQ(g_board[1][1], 13) << "the pair shares its one open side";
            EXPECT_EQ(g_board[2][1], 7);
        }
    }
}

TEST_F(ComputerPlayer, LeavesFourOnTheLastFourBoxesAndTheOpponentTakesThem) {
    newBoard(6, 6);
    claimAllBut({{1, 1}, {2, 1}, {3, 1}, {4, 1}});
    drawSides(1, 1, SIDE_TOP | SIDE_LEFT);
    drawSides(2, 1, SIDE_TOP);
    drawSides(3, 1, SIDE_TOP);
    drawSides(4, 1, SIDE_TOP);
    ASSERT_EQ(g_board[1][1], 13);
    ASSERT_EQ(g_board[4][1], 7);
    ASSERT_EQ(g_players[0].score + g_players[1].score, 21);

    const Move m = move();
    EXPECT_EQ(m.lines, (std::vector<Line>{Line{2, 0, 2, 1}}));
    EXPECT_EQ(m.result, 0);

    g_currentPlayer = 1;
    const int before = g_players[1].score;
    EXPECT_EQ(computerTurn(window), 2);
    EXPECT_EQ(computerTurn(window), 2);
    EXPECT_EQ(g_players[1].score - before, 4);
    EXPECT_EQ(g_newGamePending, 1);
    for (int x = 1; x <= 4; ++x) {
        EXPECT_EQ(g_board[x][1], ALL_SIDES | OWNER_TWO);
    }
}

TEST_F(ComputerPlayer, LeavesFourOnlyWhenTheFlagsSayNoSafeSideIsLeft) {
    struct Case {
        int safeOnEmpty, safeOnOneSided;
        Line line;
        int result;
    } cases[] = {
        {1, 1, {1, 0, 1, 1}, 1},
        {0, 1, {1, 0, 1, 1}, 1},
        {1, 0, {1, 0, 1, 1}, 1},
        {0, 0, {2, 0, 2, 1}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "flags " << c.safeOnEmpty << c.safeOnOneSided);
        newBoard(6, 6);
        runOfFour(); // the rest of the board is empty or one-sided
        g_safeOnEmpty = c.safeOnEmpty;
        g_safeOnOneSided = c.safeOnOneSided;
        const Move m = move();
        EXPECT_EQ(m.lines, std::vector<Line>{c.line});
        EXPECT_EQ(m.result, c.result);
    }
}

// Every move on a board with a safe line must leave no three-sided box, and the first move of a
// game leaves both flags set.
TEST_F(ComputerPlayer, SafeMovesNeverLeaveAThreeSidedBox) {
    for (unsigned seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        newBoard(8, 6 + 2 * (seed % 3));
        std::srand(seed);
        // Some safe lines first, chosen by the test itself.
        const int lines = static_cast<int>(seed % 40);
        unsigned r = seed * 2654435761u;
        for (int i = 0; i < lines; ++i) {
            r = r * 1103515245u + 12345u;
            const int x = 1 + static_cast<int>((r >> 8) % (g_pointColumns - 1));
            const int y = 1 + static_cast<int>((r >> 16) % (g_pointRows - 1));
            const int side = 1 << ((r >> 4) % 4);
            const Snapshot keep = snapshot();
            drawSides(x, y, side);
            if (threeSidedBoxes() > 0) {
                std::memcpy(g_board, keep.data(), sizeof g_board);
            }
        }
        if (!safeLineExists()) {
            continue;
        }
        const Move m = move();
        ASSERT_EQ(m.lines.size(), 1u);
        EXPECT_EQ(m.result, 0);
        EXPECT_EQ(threeSidedBoxes(), 0) << "drew " << m.lines[0];
        if (lines == 0) {
            EXPECT_EQ(g_safeOnEmpty, 1);
            EXPECT_EQ(g_safeOnOneSided, 1);
        }
    }
}

// The draws are used as they come: the first picks an entry by r mod n over the whole list, those
// without a safe side included and drawn again; the next picks the side 1 << (r mod 4), drawn
// again until it is safe. Replaying the generator from the same seed shows which line that is.
TEST_F(ComputerPlayer, EachRandomDrawPicksAnEntryOfTheWholeListThenASide) {
    const struct {
        const char* what;
        std::function<void()> position;
    } positions[] = {
        {"a fresh board: every side safe", [] {}},
        {"an empty box with no safe side amid others with some",
         [] {
             // Box (3, 2) is empty with a two-sided box on each of its four sides.
             drawSides(2, 2, SIDE_TOP | SIDE_BOTTOM);
             drawSides(4, 2, SIDE_TOP | SIDE_BOTTOM);
             drawSides(3, 1, SIDE_LEFT | SIDE_RIGHT);
             drawSides(3, 3, SIDE_LEFT | SIDE_RIGHT);
         }},
    };
    for (const auto& p : positions) {
        for (unsigned seed = 1; seed <= 60; ++seed) {
            SCOPED_TRACE(::testing::Message() << p.what << ", seed " << seed);
            newBoard(6, 6);
            p.position();
            ASSERT_EQ(threeSidedBoxes(), 0);
            // The empty boxes in scan order with the sides across which the cell counts below 2.
            struct Entry {
                int x, y, mask;
            };
            std::vector<Entry> empty;
            for (int x = 1; x < g_pointColumns; ++x) {
                for (int y = 1; y < g_pointRows; ++y) {
                    if (g_board[x][y] != 0) {
                        continue;
                    }
                    int mask = 0;
                    mask |= countSides(g_board[x][y - 1]) < 2 ? SIDE_TOP : 0;
                    mask |= countSides(g_board[x + 1][y]) < 2 ? SIDE_RIGHT : 0;
                    mask |= countSides(g_board[x][y + 1]) < 2 ? SIDE_BOTTOM : 0;
                    mask |= countSides(g_board[x - 1][y]) < 2 ? SIDE_LEFT : 0;
                    empty.push_back({x, y, mask});
                }
            }
            std::srand(seed);
            const int n = static_cast<int>(empty.size());
            int i = std::rand() % n;
            while (empty[i].mask == 0) {
                i = std::rand() % n;
            }
            int side = 1 << (std::rand() % 4);
            while ((empty[i].mask & side) == 0) {
                side = 1 << (std::rand() % 4);
            }
            std::srand(seed);
            const Move m = move();
            EXPECT_EQ(m.lines, std::vector<Line>{sideLine(empty[i].x, empty[i].y, side)});
            EXPECT_EQ(m.result, 0);
        }
    }
}

TEST_F(ComputerPlayer, NoSafeSideOnAnEmptyBoxClearsItsFlagAndAOneSidedBoxIsTried) {
    // Box (2, 2) is empty with two-sided boxes all round it; box (5, 5) has only its top drawn
    // and the border on two sides.
    int right = 0;
    int bottom = 0;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        newBoard(6, 6);
        claimAllBut({{2, 2},
                     {1, 2},
                     {2, 1},
                     {3, 2},
                     {4, 2},
                     {5, 2},
                     {2, 3},
                     {2, 4},
                     {2, 5},
                     {4, 5},
                     {5, 5}});
        ASSERT_EQ(g_board[2][2], 0);
        ASSERT_EQ(g_board[5][5], SIDE_TOP);
        std::srand(seed);
        const Move m = move();
        ASSERT_EQ(m.lines.size(), 1u);
        right += m.lines[0] == sideLine(5, 5, SIDE_RIGHT);
        bottom += m.lines[0] == sideLine(5, 5, SIDE_BOTTOM);
        EXPECT_EQ(right + bottom, static_cast<int>(seed)) << m.lines[0];
        EXPECT_EQ(m.result, 0);
        EXPECT_EQ(g_safeOnEmpty, 0);
        EXPECT_EQ(g_safeOnOneSided, 1);
    }
    EXPECT_GT(right, 5) << "each safe side gets its turn";
    EXPECT_GT(bottom, 5);
}

TEST_F(ComputerPlayer, AOneSidedBoxNeverOffersItsDrawnBorderSide) {
    // Box (1, 3) has only its left border side drawn; across it the ring cell counts 1, but the
    // side is drawn. Its other three neighbours are two-sided, so no side is safe and the
    // computer sacrifices the run of one above it.
    newBoard(6, 6);
    claimAllBut({{1, 2}, {1, 3}, {1, 4}, {2, 3}, {3, 3}, {4, 3}, {5, 3}});
    drawSides(1, 3, SIDE_LEFT);
    ASSERT_EQ(g_board[1][3], SIDE_LEFT);
    const Move m = move();
    EXPECT_EQ(m.lines, std::vector<Line>{sideLine(1, 2, SIDE_BOTTOM)});
    EXPECT_EQ(m.result, 0);
    EXPECT_EQ(g_safeOnOneSided, 0);
    EXPECT_EQ(g_safeOnEmpty, 1) << "with no empty box the flag is left alone";
}

TEST_F(ComputerPlayer, SacrificesTheShortestRunAtItsTableSide) {
    const Position positions[] = {
        {"2 by 2 ring: between its two upper boxes",
         [] {
             claimAllBut({{2, 2}, {3, 2}, {2, 3}, {3, 3}});
         },
         {2, 1, 2, 2},
         0},
        {"ring of six: below its upper-left box",
         [] {
             claimAllBut({{2, 2}, {3, 2}, {4, 2}, {2, 3}, {3, 3}, {4, 3}});
             drawSides(3, 2, SIDE_BOTTOM);
         },
         {1, 2, 2, 2},
         0},
        {"straight vertical run: the top of its uppermost box",
         [] {
             claimAllBut({{3, 1}, {3, 2}, {3, 3}, {3, 4}, {3, 5}});
         },
         {2, 0, 3, 0},
         0},
        {"straight horizontal run: the right side of its leftmost box",
         [] {
             claimAllBut({{1, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 3}});
         },
         {1, 2, 1, 3},
         0},
        // One-box runs in the four corners, each between two border sides.
        {"value 3 in the lower-left corner: its bottom",
         [] {
             claimAllBut({{1, 5}});
         },
         {0, 5, 1, 5},
         0},
        {"value 6 in the upper-left corner: its left",
         [] {
             claimAllBut({{1, 1}});
         },
         {0, 0, 0, 1},
         0},
        {"value 12 in the upper-right corner: its right",
         [] {
             claimAllBut({{5, 1}});
         },
         {5, 0, 5, 1},
         0},
        {"value 9 in the lower-right corner: its bottom",
         [] {
             claimAllBut({{5, 5}});
         },
         {4, 5, 5, 5},
         0},
        {"a run of three before a ring of four earlier in the scan",
         [] {
             claimAllBut({{1, 3}, {2, 3}, {1, 4}, {2, 4}, {3, 1}, {4, 1}, {5, 1}});
             drawSides(1, 3, SIDE_LEFT);
             drawSides(1, 4, SIDE_LEFT);
             drawSides(4, 1, SIDE_TOP);
             drawSides(5, 1, SIDE_TOP);
         },
         {3, 0, 3, 1},
         0},
        {"a pair whose first box lies among the boxes of a bent run of seven in the scan",
         [] {
             claimAllBut({{1, 1}, {1, 2}, {1, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 3}, {4, 5}, {5, 5}});
             for (int y = 1; y <= 3; ++y) {
                 drawSides(1, y, SIDE_LEFT);
             }
             drawSides(5, 5, SIDE_BOTTOM);
         },
         {3, 5, 4, 5},
         0},
    };
    for (const Position& p : positions) {
        SCOPED_TRACE(p.what);
        newBoard(6, 6);
        p.position();
        ASSERT_EQ(threeSidedBoxes(), 0);
        const Move m = move();
        EXPECT_EQ(m.lines, std::vector<Line>{p.line});
        EXPECT_EQ(m.result, p.result);
    }
}

// A move walks every chain in scan order and then every two-sided box's run twice from that box,
// so the walk results it leaves are those of the last walk: the second walk from the last
// two-sided box in the scan, or with none the last chain's walk.
TEST_F(ComputerPlayer, AMoveLeavesTheResultsOfItsLastWalk) {
    struct Case {
        const char* what;
        std::function<void()> position;
        Line line;
        int result;
        int loop, lastSideCount;
    } cases[] = {
        {"capture beside a bent run whose later box walks to a one-sided box",
         [] {
             // (1, 1) opens left to the ring and down into (1, 2), which opens right to the
             // one-sided (2, 2); (5, 5) is a chain of one.
             drawSides(1, 1, SIDE_TOP | SIDE_RIGHT);
             drawSides(1, 2, SIDE_BOTTOM | SIDE_LEFT);
             drawSides(2, 2, SIDE_RIGHT);
             drawSides(5, 5, SIDE_TOP | SIDE_RIGHT | SIDE_BOTTOM);
         },
         {4, 4, 4, 5},
         1,
         0,
         1},
        {"sacrifice of a run of one scanned between the boxes of a ring",
         [] {
             ringOfFour(1, 2);
             claimAllBut({{1, 2}, {2, 2}, {1, 3}, {2, 3}, {1, 5}});
         },
         {0, 5, 1, 5},
         0,
         1,
         2},
        {"two chains of one and no run: the later chain's walk",
         [] {
             drawSides(1, 1, SIDE_TOP | SIDE_RIGHT | SIDE_BOTTOM); // open to the ring
             drawSides(4, 4, SIDE_TOP | SIDE_RIGHT | SIDE_BOTTOM);
             drawSides(3, 4, SIDE_TOP); // so (4, 4) looks across at a one-sided box
         },
         {0, 0, 0, 1},
         1,
         0,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        newBoard(6, 6);
        c.position();
        g_chainIsLoop = 7;
        g_lastSideCount = 9;
        const Move m = move();
        EXPECT_EQ(m.lines, std::vector<Line>{c.line});
        EXPECT_EQ(m.result, c.result);
        EXPECT_EQ(g_chainIsLoop, c.loop);
        EXPECT_EQ(g_lastSideCount, c.lastSideCount);
    }
}

TEST_F(ComputerPlayer, AFullBoardDrawsNothing) {
    for (int flags : {0, 1}) {
        newBoard(6, 6);
        claimAllBut({});
        g_safeOnEmpty = g_safeOnOneSided = flags;
        g_drawRect = {1, 2, 3, 4};
        const Move m = move();
        EXPECT_TRUE(m.lines.empty());
        EXPECT_EQ(m.result, 0);
        EXPECT_EQ(g_safeOnEmpty, flags);
        EXPECT_EQ(g_safeOnOneSided, flags);
        EXPECT_EQ(g_drawRect.left, 1);
        EXPECT_EQ(g_drawRect.bottom, 4);
    }
    // Nor does a grid too large for the board array, which no game can have.
    newBoard(6, 6);
    g_pointColumns = BOARD_CELLS;
    EXPECT_TRUE(move().lines.empty());
}

} // namespace
