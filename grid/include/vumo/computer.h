// The computer player: picks a line for the player to move and draws it.
#pragma once

#include "vumo/model.h"
#include "win32/windows.h"

#include <cstdint>

constexpr int32_t BOX_LIST_CAPACITY = 576; // 24 x 24, more than the 529 boxes of the largest board
constexpr int32_t NO_SAFE_SIDE = 16;       // safe-side mask of a box that has no safe side
constexpr int32_t COMPUTER_PAUSE_MS = 150; // each of the three pauses of a line against a human

// One box of the lists a move choice works from.
struct BoxEntry {
    int32_t x;
    int32_t y;
    int32_t measure;      // chain length, run length or safe-side mask, by the list
    int32_t endSideCount; // side count of the cell that ended the chain walk (three-sided list)
};

// Results of the last measureChain walk.
extern int32_t g_chainIsLoop;   // 1 when the walk came back into its start box
extern int32_t g_lastSideCount; // side count of the cell that stopped the walk (2 after a ring)

// Draws one line for the current player and returns how many boxes it closed (0, 1 or 2); 0 with
// nothing drawn when every box is claimed. The line's bar is left in g_drawRect.
int32_t chooseComputerMove(HWND window);

// Walks from box (x, y) along the run of two-sided boxes that follows it and returns the number
// of boxes the run holds. A three-sided start ignores side; a two-sided start treats side (one of
// its open sides) as the side it was entered by. Changes no cell.
int32_t measureChain(int32_t x, int32_t y, int32_t side);

// Plays side (one side bit) of box (x, y) as the current player's line, with the move circles and
// the pauses against a human, and returns the number of boxes it closed; 0 when it is refused.
int32_t playBoxSide(int32_t x, int32_t y, int32_t side, HWND window);

// Walks from the three-sided box (x, y) along its run and draws the line where the walk stopped.
int32_t playChainHandout(int32_t x, int32_t y, HWND window);
