// vumo's main window: its ids and menu commands, the status bar, where the board goes, and the
// program's start (WinMain and its message loop).
#pragma once

#include "win32/windows.h"

#include <cstddef>
#include <cstdint>

// ---- resources and ids -----------------------------------------------------------------------
constexpr int ID_BOARD = 500;
constexpr int ID_STATUS = 505;
constexpr int IDR_MAIN_MENU = 100;
constexpr int IDI_APP = 4000;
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

// ---- main window -----------------------------------------------------------------------------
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

// ---- the program's start ---------------------------------------------------------------------
// WinMain in two halves: the classes, the main window shown and updated; then the message loop,
// whose result is the exit code.
HWND startVumo(HINSTANCE hInstance, int showCmd);
int runMessageLoop();
int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR cmdLine, int showCmd);

// Puts the window-side globals (main window, board window and drawing) back to their
// program-start values (for tests).
void resetWindowState();
