// vumo's options dialog: each player's controller and colour, the grid size and the paper of the
// next game, and the File menu command that opens it.
#pragma once

#include "win32/windows.h"

#include <cstdint>

constexpr int IDD_OPTIONS = 3000;

// Controls of the options dialog.
constexpr int IDC_ONE_GROUP = 101;
constexpr int IDC_ONE_HUMAN = 102;
constexpr int IDC_ONE_COMPUTER = 103;
constexpr int IDC_ONE_COLOR_FIRST = 105; // Green, Blue, Red, Purple, Black: 105 to 109
constexpr int IDC_TWO_GROUP = 110;
constexpr int IDC_TWO_HUMAN = 111;
constexpr int IDC_TWO_COMPUTER = 112;
constexpr int IDC_TWO_COLOR_FIRST = 114; // 114 to 118
constexpr int IDC_GAME_GROUP = 119;
constexpr int IDC_PAPER_FIRST = 120; // Loose Leaf, Legal, Recycled, None: 120 to 123
constexpr int IDC_COLUMNS_SLIDER = 124;
constexpr int IDC_ROWS_SLIDER = 125;
constexpr int IDC_ONE_COLOR_GROUP = 126;
constexpr int IDC_COLUMNS_VALUE = 127;
constexpr int IDC_ROWS_VALUE = 128;
constexpr int IDC_TWO_COLOR_GROUP = 129;
constexpr int IDC_PAPER_GROUP = 130;
constexpr int IDC_CAPTION = 65535;

constexpr int PLAYER_COLOR_COUNT = 5;
// The colours a player can take, by their place in a colour group (0x00BBGGRR).
extern const COLORREF g_playerColors[PLAYER_COLOR_COUNT];

// Set when the dialog's choices may differ from the running game: by any trackbar scroll, and by
// OK for every value that differs. Cleared each time the dialog opens.
extern std::int32_t g_optionsChanged;
// The colour checked in player one's and in player two's group, 0 to 4.
extern std::int32_t g_colorIndexOne;
extern std::int32_t g_colorIndexTwo;

// Registers the dialog template IDD_OPTIONS.
void registerOptionsResources();

INT_PTR CALLBACK OptionsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// File > Options...: the dialog, then a new game, a question or nothing, as the choices require.
void optionsCommand(HWND mainWnd);
