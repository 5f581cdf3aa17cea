// vumo's board model: the cells, the two players, the options and the rules that change them.
#include "vumo/model.h"

#include <cstdlib>
#include <cstring>

// Holds the board as a grid of cells whose bits record drawn sides and an owner, together with the
// players, the chosen options and the running game's state. Cell (x, y) is the box whose lower
// right corner is point (x, y), so row and column 0 lie outside the points. A move goes through
// addLine, then findCompletedBoxes, then claimBox, in that order. resetGame copies the options
// into the running state.
std::uint8_t g_board[BOARD_CELLS][BOARD_CELLS];
PlayerState g_players[2];
// These are the choices for the next game; a running game keeps its own copies until resetGame.
// Colours have red in the lowest byte, so player one is red and player two blue.
GameOptions g_options = {
    PAPER_LOOSE_LEAF, CONTROLLER_HUMAN, CONTROLLER_COMPUTER, 0x0000FF, 0xFF0000, 8, 8};

std::int32_t g_pointColumns;
std::int32_t g_pointRows;
std::int32_t g_paper;
std::int32_t g_currentPlayer;
// Starts at 1 so that the first layoutBoard call sets up a game.
std::int32_t g_newGamePending = 1;
std::int32_t g_gameStarted;
std::int32_t g_startNotifyPending;
std::int32_t g_firstPointChosen;
std::int32_t g_safeOnEmpty;
std::int32_t g_safeOnOneSided;

// Owner bits are ignored, so a claimed box still counts 4.
int countSides(std::int32_t value) {
    return ((value & SIDE_TOP) != 0) + ((value & SIDE_RIGHT) != 0) + ((value & SIDE_BOTTOM) != 0) +
           ((value & SIDE_LEFT) != 0);
}

int addLine(int x1, int y1, int x2, int y2) {
    g_gameStarted = 1;
    // The distance must be exactly 1: (2,3) to (3,3) passes, a diagonal gives 2 and a repeated
    // point 0.
    if (std::abs(x1 - x2) + std::abs(y1 - y2) != 1)
        return 0;
    int x = x1 > x2 ? x1 : x2;
    int y = y1 > y2 ? y1 : y2;
    // Callers keep both points on the grid; a point off it is refused rather than written
    // outside the grid's cells.
    if (x1 < 0 || y1 < 0 || x2 < 0 || y2 < 0 || x >= g_pointColumns || y >= g_pointRows ||
        g_pointColumns > MAX_POINTS || g_pointRows > MAX_POINTS)
        return 0;
    // Each line is stored in the cells on both sides of it. From (2,3) to (3,3), x and y are both
    // 3, so cell (3,3) gets its bottom and cell (3,4) its top. Both bits are set together, so
    // testing one is enough to detect a duplicate.
    if (x1 != x2) {
        if (g_board[x][y] & SIDE_BOTTOM)
            return 0;
        g_board[x][y + 1] |= SIDE_TOP;
        g_board[x][y] |= SIDE_BOTTOM;
    } else {
        if (g_board[x][y] & SIDE_RIGHT)
            return 0;
        g_board[x][y] |= SIDE_RIGHT;
        g_board[x + 1][y] |= SIDE_LEFT;
    }
    return 1;
}

int findCompletedBoxes(int x1, int y1, int x2, int y2, int boxX[2], int boxY[2]) {
    int candidates[2][2];
    if (x2 < x1) {
        candidates[0][0] = x1, candidates[0][1] = y1;
        candidates[1][0] = x1, candidates[1][1] = y1 + 1;
    } else if (x1 < x2) {
        candidates[0][0] = x2, candidates[0][1] = y2 + 1;
        candidates[1][0] = x2, candidates[1][1] = y2;
    } else if (y1 > y2) {
        candidates[0][0] = x1 + 1, candidates[0][1] = y1;
        candidates[1][0] = x1, candidates[1][1] = y1;
    } else if (y1 < y2) {
        candidates[0][0] = x2, candidates[0][1] = y2;
        candidates[1][0] = x2 + 1, candidates[1][1] = y2;
    } else {
        return 0;
    }
    int n = 0;
    for (auto& c : candidates) {
        if (c[0] < 0 || c[1] < 0 || c[0] >= BOARD_CELLS || c[1] >= BOARD_CELLS)
            continue;
        // The comparison is with the bare sides, so a box that already carries an owner bit is not
        // reported again.
        if (g_board[c[0]][c[1]] == ALL_SIDES) {
            boxX[n] = c[0];
            boxY[n] = c[1];
            ++n;
        }
    }
    return n;
}

void claimBox(int x, int y) {
    g_board[x][y] |= g_currentPlayer == 0 ? OWNER_ONE : OWNER_TWO;
}

void resetGame() {
    std::memset(g_board, 0, sizeof g_board);
    g_pointColumns = g_options.pointColumns;
    g_pointRows = g_options.pointRows;
    g_players[0] = {g_options.colorOne, 0, g_options.controllerOne};
    g_players[1] = {g_options.colorTwo, 0, g_options.controllerTwo};
    g_currentPlayer = 0;
    g_startNotifyPending = 1;
    g_newGamePending = 0;
    g_firstPointChosen = 0;
    g_gameStarted = 0;
    g_paper = g_options.paper;
    g_safeOnEmpty = 1;
    g_safeOnOneSided = 1;
}

int boxCount() {
    // Needs the point counts set by resetGame; 8 by 8 points give 49 boxes.
    return (g_pointColumns - 1) * (g_pointRows - 1);
}

// Unlike resetGame this also restores the default options and leaves a new game pending, so the
// board has no points until the next layout.
void resetModelState() {
    std::memset(g_board, 0, sizeof g_board);
    std::memset(g_players, 0, sizeof g_players);
    g_options = {PAPER_LOOSE_LEAF, CONTROLLER_HUMAN, CONTROLLER_COMPUTER, 0x0000FF, 0xFF0000, 8, 8};
    g_pointColumns = g_pointRows = g_paper = g_currentPlayer = 0;
    g_newGamePending = 1;
    g_gameStarted = g_startNotifyPending = g_firstPointChosen = 0;
    g_safeOnEmpty = g_safeOnOneSided = 0;
}
