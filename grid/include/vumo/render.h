// vumo's board picture: the paper, the bars of lines and the marks of boxes, drawn into the back
// buffer and copied to the board window. The computer player draws its moves with these too.
#pragma once

#include "win32/windows.h"

#include <cstdint>

extern std::int32_t g_cellWidth;
extern std::int32_t g_cellHeight;
extern HBITMAP g_backBuffer;
extern RECT g_drawRect;

struct PaperStyle {
    COLORREF fill;
    COLORREF rule;
    int rules;   // 0 or 1
    int margins; // 0, 1 or 2
};
// The paper's colours for a paper number at a colour depth.
PaperStyle paperStyle(int paper, int bitsPerPixel);

// The bar between two neighbouring points into g_drawRect (a vertical one stored bottom-up).
void lineRect(int x1, int y1, int x2, int y2);
// The mark of box (x, y): half a cell each way, centred on the box.
RECT boxMarkRect(int x, int y);
void layoutBoard(HWND hwnd, WORD width, WORD height);
void redrawLinesAndBoxes(HWND hwnd);
// Gives the current player every box this line completed, draws their marks; returns how many.
int claimCompletedBoxes(int x1, int y1, int x2, int y2, HWND hwnd);
