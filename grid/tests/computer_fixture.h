// Board positions for the computer player's tests: a board of N by M points, lines drawn on it,
// boxes claimed around the part under test, and what a move changed.
#pragma once

#include "vumo/computer.h"
#include "vumo/model.h"
#include "vumo/render.h"
#include "win32/testing.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <ostream>
#include <utility>
#include <vector>

namespace fixture {

// A line by its two points, the upper or left one first.
struct Line {
    int x1, y1, x2, y2;
    bool operator==(const Line&) const = default;
};
inline std::ostream& operator<<(std::ostream& out, const Line& l) {
    return out << "(" << l.x1 << "," << l.y1 << ")-(" << l.x2 << "," << l.y2 << ")";
}

// The line of one side of box (x, y).
inline Line sideLine(int x, int y, int side) {
    switch (side) {
    case SIDE_TOP:
        return {x - 1, y - 1, x, y - 1};
    case SIDE_RIGHT:
        return {x, y - 1, x, y};
    case SIDE_BOTTOM:
        return {x - 1, y, x, y};
    default:
        return {x - 1, y - 1, x - 1, y};
    }
}

// A fresh game of columns by rows points, by default between two computers (no pauses).
inline void newBoard(int columns, int rows, int controllerOne = CONTROLLER_COMPUTER,
                     int controllerTwo = CONTROLLER_COMPUTER) {
    g_options.pointColumns = columns;
    g_options.pointRows = rows;
    g_options.controllerOne = controllerOne;
    g_options.controllerTwo = controllerTwo;
    resetGame();
}

// Draws the given sides of box (x, y); sides already drawn are left as they are.
inline void drawSides(int x, int y, int sides) {
    for (int side : {SIDE_TOP, SIDE_RIGHT, SIDE_BOTTOM, SIDE_LEFT}) {
        if (sides & side) {
            const Line l = sideLine(x, y, side);
            addLine(l.x1, l.y1, l.x2, l.y2);
        }
    }
}

// Claims every box but the listed ones, alternately for each player, with all their sides drawn
// and the scores to match.
inline void claimAllBut(const std::vector<std::pair<int, int>>& open) {
    auto isOpen = [&](int x, int y) {
        for (auto [ox, oy] : open) {
            if (ox == x && oy == y) {
                return true;
            }
        }
        return false;
    };
    int n = 0;
    for (int x = 1; x < g_pointColumns; ++x) {
        for (int y = 1; y < g_pointRows; ++y) {
            if (!isOpen(x, y)) {
                drawSides(x, y, ALL_SIDES);
                g_board[x][y] |= n % 2 == 0 ? OWNER_ONE : OWNER_TWO;
                ++g_players[n % 2].score;
                ++n;
            }
        }
    }
}

using Snapshot = std::array<std::array<std::uint8_t, BOARD_CELLS>, BOARD_CELLS>;
inline Snapshot snapshot() {
    Snapshot s;
    std::memcpy(s.data(), g_board, sizeof g_board);
    return s;
}

// The lines drawn since the snapshot, each once.
inline std::vector<Line> linesSince(const Snapshot& before) {
    std::vector<Line> lines;
    for (int x = 1; x < g_pointColumns; ++x) {
        for (int y = 1; y < g_pointRows; ++y) {
            const int added = (g_board[x][y] & ~before[x][y]) & ALL_SIDES;
            for (int side : {SIDE_TOP, SIDE_RIGHT, SIDE_BOTTOM, SIDE_LEFT}) {
                // Each inner line is in two boxes: take it from the box above or on the left,
                // and a border line from its one box.
                const bool counted = (side == SIDE_TOP && y > 1) || (side == SIDE_LEFT && x > 1);
                if ((added & side) && !counted) {
                    lines.push_back(sideLine(x, y, side));
                }
            }
        }
    }
    return lines;
}

// A plain window of 400 by 340 pixels for the computer to draw on, with the cells of an 8 by 8
// board; every window and object of an earlier test is gone.
inline HWND testWindow() {
    win32::testing::reset();
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "ComputerTestWindow";
    RegisterClassExA(&wc);
    HWND window = CreateWindowExA(0, "ComputerTestWindow", "", WS_POPUP | WS_VISIBLE, 0, 0, 400,
                                  340, nullptr, nullptr, nullptr, nullptr);
    g_cellWidth = 50;
    g_cellHeight = 42;
    g_backBuffer = nullptr;
    return window;
}

// The board window's handling of a computer move, as its timer tick makes it: the computer
// draws, the mover scores, the game ends on the last box, and the turn passes on a line that
// closed nothing.
inline int computerTurn(HWND window) {
    const int n = chooseComputerMove(window);
    g_players[g_currentPlayer].score += n;
    if (g_players[0].score + g_players[1].score == boxCount()) {
        g_newGamePending = 1;
    }
    if (n == 0) {
        g_currentPlayer = g_currentPlayer == 0 ? 1 : 0;
    }
    return n;
}

inline int threeSidedBoxes() {
    int n = 0;
    for (int x = 1; x < g_pointColumns; ++x) {
        for (int y = 1; y < g_pointRows; ++y) {
            n += countSides(g_board[x][y]) == 3;
        }
    }
    return n;
}

// Whether some undrawn line would leave no box with three sides (worked out line by line).
inline bool safeLineExists() {
    for (int x = 1; x < g_pointColumns; ++x) {
        for (int y = 1; y < g_pointRows; ++y) {
            for (int side : {SIDE_TOP, SIDE_RIGHT, SIDE_BOTTOM, SIDE_LEFT}) {
                if (g_board[x][y] & side) {
                    continue;
                }
                int nx = x, ny = y;
                switch (side) {
                case SIDE_TOP:
                    ny -= 1;
                    break;
                case SIDE_RIGHT:
                    nx += 1;
                    break;
                case SIDE_BOTTOM:
                    ny += 1;
                    break;
                default:
                    nx -= 1;
                    break;
                }
                if (countSides(g_board[x][y]) < 2 && countSides(g_board[nx][ny]) < 2) {
                    return true;
                }
            }
        }
    }
    return false;
}

} // namespace fixture

namespace fixture {

// The board's invariants: both copies of every line agree, ring cells hold at most their one
// border bit and never 15, cells beyond the ring are 0, owned boxes have all four sides and one
// owner, and the scores add up to the owned boxes.
inline ::testing::AssertionResult boardIsSound() {
    const int columns = g_pointColumns;
    const int rows = g_pointRows;
    int owned = 0;
    for (int x = 0; x < BOARD_CELLS; ++x) {
        for (int y = 0; y < BOARD_CELLS; ++y) {
            const int c = g_board[x][y];
            auto fail = [&](const char* what) {
                return ::testing::AssertionFailure()
                       << what << " at cell " << x << "," << y << " = " << c;
            };
            if (x > columns || y > rows) {
                if (c != 0) {
                    return fail("cell beyond the ring set");
                }
                continue;
            }
            if (c & 0x30) {
                return fail("stray bit");
            }
            const bool ring = x == 0 || y == 0 || x == columns || y == rows;
            if (ring) {
                const int allowed = y == 0 && x > 0 && x < columns      ? SIDE_BOTTOM
                                    : y == rows && x > 0 && x < columns ? SIDE_TOP
                                    : x == 0 && y > 0 && y < rows       ? SIDE_RIGHT
                                    : x == columns && y > 0 && y < rows ? SIDE_LEFT
                                                                        : 0;
                if ((c & ~allowed) != 0) {
                    return fail("ring cell holds more than its border bit");
                }
            }
            const int owners = c & (OWNER_ONE | OWNER_TWO);
            if (owners == (OWNER_ONE | OWNER_TWO)) {
                return fail("two owners");
            }
            if (owners != 0) {
                if ((c & ALL_SIDES) != ALL_SIDES || ring) {
                    return fail("owned box without four sides");
                }
                ++owned;
            }
            if (x < columns && ((c & SIDE_RIGHT) != 0) != ((g_board[x + 1][y] & SIDE_LEFT) != 0)) {
                return fail("the two copies of a vertical line disagree");
            }
            if (y < rows && ((c & SIDE_BOTTOM) != 0) != ((g_board[x][y + 1] & SIDE_TOP) != 0)) {
                return fail("the two copies of a horizontal line disagree");
            }
        }
    }
    if (g_players[0].score + g_players[1].score != owned) {
        return ::testing::AssertionFailure()
               << "scores " << g_players[0].score << " + " << g_players[1].score << " but " << owned
               << " boxes owned";
    }
    return ::testing::AssertionSuccess();
}

// Whether some box with the given side count (0 or 1) has a side the computer counts as safe.
inline bool safeSideOnBoxesWith(int sideCount) {
    for (int x = 1; x < g_pointColumns; ++x) {
        for (int y = 1; y < g_pointRows; ++y) {
            const int value = g_board[x][y];
            if (countSides(value) != sideCount) {
                continue;
            }
            const int across[4][3] = {{SIDE_LEFT, x - 1, y},
                                      {SIDE_RIGHT, x + 1, y},
                                      {SIDE_BOTTOM, x, y + 1},
                                      {SIDE_TOP, x, y - 1}};
            for (const auto& a : across) {
                if ((value & a[0]) == 0 && countSides(g_board[a[1]][a[2]]) < 2) {
                    return true;
                }
            }
        }
    }
    return false;
}

// A careless player: any undrawn line, chosen at random, with the board window's bookkeeping.
// It leaves boxes to be taken and opens chains anywhere, so the computer meets positions that
// it would never make itself.
inline int randomTurn(HWND window) {
    std::vector<Line> open;
    for (int x = 1; x < g_pointColumns; ++x) {
        for (int y = 1; y < g_pointRows; ++y) {
            for (int side : {SIDE_TOP, SIDE_RIGHT, SIDE_BOTTOM, SIDE_LEFT}) {
                if ((g_board[x][y] & side) == 0) {
                    open.push_back(sideLine(x, y, side));
                }
            }
        }
    }
    const Line l = open[std::rand() % open.size()];
    EXPECT_EQ(addLine(l.x1, l.y1, l.x2, l.y2), 1);
    const int n = claimCompletedBoxes(l.x1, l.y1, l.x2, l.y2, window);
    g_players[g_currentPlayer].score += n;
    if (g_players[0].score + g_players[1].score == boxCount()) {
        g_newGamePending = 1;
    }
    if (n == 0) {
        g_currentPlayer = g_currentPlayer == 0 ? 1 : 0;
    }
    return n;
}

// Plays one game to its end on the board already set up, checking after every line what a move
// must keep true: between two computers, or with player one the careless player when asked.
// Returns the number of lines drawn.
inline int playCheckedGame(HWND window, bool carelessPlayerOne = false) {
    int lines = 0;
    const int allLines = g_pointColumns * (g_pointRows - 1) + g_pointRows * (g_pointColumns - 1);
    while (g_newGamePending == 0) {
        const Snapshot before = snapshot();
        const bool computerMoves = !carelessPlayerOne || g_currentPlayer == 1;
        const bool safeBefore = computerMoves && threeSidedBoxes() == 0 && safeLineExists();
        const int emptyFlag = g_safeOnEmpty;
        const int oneSidedFlag = g_safeOnOneSided;
        const int mover = g_currentPlayer;
        const int moverScore = g_players[mover].score;

        const int n = computerMoves ? computerTurn(window) : randomTurn(window);

        const std::vector<Line> drawn = linesSince(before);
        EXPECT_EQ(drawn.size(), 1u) << "exactly one line while a box is unclaimed";
        if (drawn.size() != 1) {
            return lines;
        }
        ++lines;
        EXPECT_EQ(g_players[mover].score - moverScore, n);
        int newlyOwned = 0;
        const int moverBit = mover == 0 ? OWNER_ONE : OWNER_TWO;
        for (int x = 1; x < g_pointColumns; ++x) {
            for (int y = 1; y < g_pointRows; ++y) {
                if ((g_board[x][y] & (OWNER_ONE | OWNER_TWO)) !=
                    (before[x][y] & (OWNER_ONE | OWNER_TWO))) {
                    EXPECT_EQ(g_board[x][y] & (OWNER_ONE | OWNER_TWO), moverBit);
                    ++newlyOwned;
                }
            }
        }
        EXPECT_EQ(newlyOwned, n);
        const ::testing::AssertionResult sound = boardIsSound();
        EXPECT_TRUE(sound) << "after " << drawn[0];
        if (!sound) {
            return lines;
        }
        if (safeBefore) {
            EXPECT_EQ(threeSidedBoxes(), 0) << drawn[0] << " was not safe";
        }
        // A flag only ever goes from 1 to 0, and a cleared one stays true to the board.
        EXPECT_LE(g_safeOnEmpty, emptyFlag);
        EXPECT_LE(g_safeOnOneSided, oneSidedFlag);
        if (g_safeOnEmpty == 0) {
            EXPECT_FALSE(safeSideOnBoxesWith(0));
        }
        if (g_safeOnOneSided == 0) {
            EXPECT_FALSE(safeSideOnBoxesWith(1));
        }
        if (lines > allLines) {
            ADD_FAILURE() << "more lines than the board has";
            return lines;
        }
    }
    EXPECT_EQ(lines, allLines);
    EXPECT_EQ(g_players[0].score + g_players[1].score, boxCount());
    return lines;
}

} // namespace fixture
