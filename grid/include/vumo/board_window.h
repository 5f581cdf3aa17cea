// vumo's board window: its procedure, the move timer, the point under the mouse and the message
// it sends itself after every line.
#pragma once

#include "win32/windows.h"

// The board window's own message: sent to itself after every line, lParam = boxes closed.
constexpr UINT WM_LINE_PLAYED = 0x1001;
constexpr UINT MOVE_TIMER_MS = 55;

extern POINT g_hoverPoint;
extern POINT g_firstPoint;
extern UINT_PTR g_timerId;

// The point under a mouse position of the board window, which may lie off the grid (in the
// strips at the right and bottom edges); (-1, -1) while there are no cells to map to.
POINT pointAt(int mx, int my);
// Whether a point lies on the running game's grid.
int pointExists(POINT p);
// The cell of point p: the area that repainting erases its circle from.
RECT pointCell(POINT p);
LRESULT CALLBACK BoardWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
