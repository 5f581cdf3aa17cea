// vumo's board model: the cell array, the two players, the options of the next game, the running
// state of the game in progress and the rules that change it. Plain globals of the one
// user-interface thread; nothing here touches a window.
#pragma once

#include <cstdint>

// Cells of g_board, indexed [x][y]; the cell of box (x, y) has corner points (x-1, y-1), (x, y).
constexpr int BOARD_CELLS = 26;

constexpr int SIDE_TOP = 0x01;
constexpr int SIDE_RIGHT = 0x02;
constexpr int SIDE_BOTTOM = 0x04;
constexpr int SIDE_LEFT = 0x08;
constexpr int ALL_SIDES = 0x0F;
constexpr int OWNER_ONE = 0x40;
constexpr int OWNER_TWO = 0x80;

constexpr std::int32_t CONTROLLER_HUMAN = 501;
constexpr std::int32_t CONTROLLER_COMPUTER = 502;

constexpr std::int32_t PAPER_LOOSE_LEAF = 0;
constexpr std::int32_t PAPER_LEGAL = 1;
constexpr std::int32_t PAPER_RECYCLED = 2;
constexpr std::int32_t PAPER_NONE = 3;

constexpr int MIN_POINTS = 6;
constexpr int MAX_POINTS = 24;

struct PlayerState {
    std::int32_t color;      // 0x00BBGGRR
    std::int32_t score;      // boxes claimed in this game
    std::int32_t controller; // CONTROLLER_HUMAN or CONTROLLER_COMPUTER
};

struct GameOptions {
    std::int32_t paper;
    std::int32_t controllerOne;
    std::int32_t controllerTwo;
    std::int32_t colorOne;
    std::int32_t colorTwo;
    std::int32_t pointColumns;
    std::int32_t pointRows;
};

extern std::uint8_t g_board[BOARD_CELLS][BOARD_CELLS];
extern PlayerState g_players[2];
extern GameOptions g_options;

extern std::int32_t g_pointColumns;
extern std::int32_t g_pointRows;
extern std::int32_t g_paper;
extern std::int32_t g_currentPlayer;
extern std::int32_t g_newGamePending;
extern std::int32_t g_gameStarted;
extern std::int32_t g_startNotifyPending;
extern std::int32_t g_firstPointChosen;
extern std::int32_t g_safeOnEmpty;
extern std::int32_t g_safeOnOneSided;

// Number of side bits set in a cell value; owner bits are ignored.
int countSides(std::int32_t value);

// Records the line between two neighbouring points (either order) and returns 1, or returns 0 and
// records nothing. Marks the game started either way. Both points must lie on the grid.
int addLine(int x1, int y1, int x2, int y2);

// The unowned complete boxes beside the line just added, in the order they are claimed; returns
// how many (0 to 2). Changes nothing.
int findCompletedBoxes(int x1, int y1, int x2, int y2, int boxX[2], int boxY[2]);

// Sets the mover's owner bit in the cell of box (x, y).
void claimBox(int x, int y);

// Starts the game in g_options afresh: clears the whole board, copies the options, resets the
// turn and the flags.
void resetGame();

// Number of boxes of the running game.
int boxCount();

// Puts every global of this header back to its program-start value (for tests).
void resetModelState();
