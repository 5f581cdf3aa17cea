// vumo's windows: the board's drawing and window procedure, the main window and the program's
// start. Everything the computer player needs to draw a move is declared here too.
#pragma once

#include "grid/model.h"
#include "win32/windows.h"

#include <cstddef>

// ---- resources and ids ----------------------------------------------------------------------
constexpr int ID_BOARD = 500;
constexpr int ID_STATUS = 505;
constexpr int IDR_MAIN_MENU = 100;
constexpr int IDI_APP = 4000;
constexpr int IDD_OPTIONS = 3000;
constexpr int IDD_ABOUT = 3001;
constexpr int IDM_NEW_GAME = 101;
constexpr int IDM_OPTIONS = 102;
constexpr int IDM_EXIT = 103;
constexpr int IDM_ABOUT = 104;
constexpr int IDM_HELP_CONTENTS = 105;
constexpr int BOARD_UNIT_WIDTH = 100;
constexpr int BOARD_UNIT_HEIGHT = 85;
// A bound on the board's size factor, so that an absurd client size cannot ask for a back
// buffer of gigabytes (50 already fills an 8K screen).
constexpr int MAX_BOARD_SCALE = 50;

// The board window's own message: sent to itself after every line, lParam = boxes closed.
constexpr UINT WM_LINE_PLAYED = 0x1001;
constexpr UINT MOVE_TIMER_MS = 55;

// ---- main window ------------------------------------------------------------------------------
extern HINSTANCE g_hInstance;
extern HWND g_boardWnd;
extern HWND g_statusWnd;
extern std::int32_t g_bitsPerPixel;
extern std::int32_t g_boardScale;
extern std::int32_t g_clientWidth;
extern std::int32_t g_clientHeight;

// Where the status parts end and where the board goes for a client area of that size with a
// status bar of that height. Depends on nothing else.
struct BoardPlacement {
    int statusRight[3];
    int heightAboveStatus;
    int scale;
    int left, top, width, height;
};
BoardPlacement computePlacement(int clientWidth, int clientHeight, int statusHeight);

// The three status bar texts for the present scores, turn and game-over flag.
void formatStatusTexts(char parts[3][64]);

// "<current directory>\vumo.hlp" into buffer; 0 when the path does not fit (buffer then empty).
int buildHelpPath(char* buffer, std::size_t size);

// Registers the menu, the menu help strings and the icon; WinMain does it first.
void registerVumoResources();

void placeBoard();
void requestNewGame();
LRESULT CALLBACK MainWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// WinMain in two halves: the classes, the main window shown and updated; then the message loop,
// whose result is the exit code.
HWND startVumo(HINSTANCE hInstance, int showCmd);
int runMessageLoop();
int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR cmdLine, int showCmd);

// ---- board drawing ------------------------------------------------------------------------------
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

// ---- board window -------------------------------------------------------------------------------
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

// Puts the window-side globals back to their program-start values (for tests).
void resetWindowState();
