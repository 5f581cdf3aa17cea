// The options dialog: shows g_options, writes it back at OK, and tells the Options command
// whether the choices may differ from the running game.
#include "vumo/main_window.h"
#include "vumo/model.h"
#include "vumo/options.h"

// Lets the user edit g_options in a modal dialog and decides whether the result calls for a new
// game. onInitDialog fills the controls from g_options, the dialog procedure keeps the players'
// colours apart while it is open, and onOk writes the choices back and compares them with the
// running game. The outcome reaches optionsCommand through the dialog's result and
// g_optionsChanged. The table's order must match the order of the colour buttons, since an index
// here is added to the first button's id.
const COLORREF g_playerColors[PLAYER_COLOR_COUNT] = {
    0x008000, // Green
    0xFF0000, // Blue
    0x0000FF, // Red
    0xFF00FF, // Purple
    0x000000, // Black
};

// Cleared when the dialog opens, set by slider use or by a difference found at OK, and read by
// optionsCommand after the dialog has closed.
std::int32_t g_optionsChanged;
// The colour each player holds at the moment. A click reports only the new button, so the previous
// one must be remembered to free it for the other player.
std::int32_t g_colorIndexOne;
std::int32_t g_colorIndexTwo;

// Finds a stored colour's place in the table: 0xFF0000 gives 1, an unlisted colour -1.
static int colorIndex(std::int32_t color) {
    for (int i = 0; i < PLAYER_COLOR_COUNT; ++i)
        if (static_cast<std::int32_t>(g_playerColors[i]) == color)
            return i;
    return -1;
}

// The place of the checked button among count buttons from first; -1 when none is checked.
static int checkedPlace(HWND dialog, int first, int count) {
    for (int i = 0; i < count; ++i)
        if (IsDlgButtonChecked(dialog, first + i) == BST_CHECKED)
            return i;
    return -1;
}

static int sliderPoints(HWND dialog, int slider) {
    // Positions 1 to 10 stand for 6 to 24 points in steps of 2, so position 2 means 8.
    // onInitDialog uses the inverse, (points - 4) / 2; change both together.
    return 2 * static_cast<int>(SendDlgItemMessageA(dialog, slider, TBM_GETPOS, 0, 0)) + 4;
}

static void noteDifference(std::int32_t chosen, std::int32_t running) {
    // The flag is only ever raised here, so one difference is enough and later equal values cannot
    // clear it.
    if (chosen != running)
        g_optionsChanged = 1;
}

static void enableButton(HWND dialog, int id, BOOL enable) {
    EnableWindow(GetDlgItem(dialog, id), enable);
}

static INT_PTR onInitDialog(HWND dialog) {
    g_optionsChanged = 0;

    SendDlgItemMessageA(dialog, IDC_COLUMNS_SLIDER, TBM_SETRANGE, FALSE, MAKELPARAM(1, 10));
    SendDlgItemMessageA(dialog, IDC_COLUMNS_SLIDER, TBM_SETPOS, TRUE,
                        (g_options.pointColumns - 4) / 2);
    SetDlgItemInt(dialog, IDC_COLUMNS_VALUE, static_cast<UINT>(g_options.pointColumns), FALSE);
    SendDlgItemMessageA(dialog, IDC_ROWS_SLIDER, TBM_SETRANGE, FALSE, MAKELPARAM(1, 10));
    SendDlgItemMessageA(dialog, IDC_ROWS_SLIDER, TBM_SETPOS, TRUE, (g_options.pointRows - 4) / 2);
    SetDlgItemInt(dialog, IDC_ROWS_VALUE, static_cast<UINT>(g_options.pointRows), FALSE);

    // Each player's colour is checked in the own group and unavailable in the other's.
    int one = colorIndex(g_options.colorOne);
    // Button ids follow the table's order, so the default red, at index 2, checks the third button
    // of player one's group and disables the third of player two's.
    CheckDlgButton(dialog, IDC_ONE_COLOR_FIRST + one, BST_CHECKED);
    enableButton(dialog, IDC_TWO_COLOR_FIRST + one, FALSE);
    g_colorIndexOne = one;
    int two = colorIndex(g_options.colorTwo);
    CheckDlgButton(dialog, IDC_TWO_COLOR_FIRST + two, BST_CHECKED);
    enableButton(dialog, IDC_ONE_COLOR_FIRST + two, FALSE);
    g_colorIndexTwo = two;

    CheckDlgButton(dialog,
                   g_options.controllerOne == CONTROLLER_HUMAN ? IDC_ONE_HUMAN : IDC_ONE_COMPUTER,
                   BST_CHECKED);
    CheckDlgButton(dialog,
                   g_options.controllerTwo == CONTROLLER_HUMAN ? IDC_TWO_HUMAN : IDC_TWO_COMPUTER,
                   BST_CHECKED);
    // The stored paper value is itself the offset of its button, and onOk reads it back in the
    // same way.
    CheckDlgButton(dialog, IDC_PAPER_FIRST + g_options.paper, BST_CHECKED);
    return TRUE; // focus to the first tab stop, OK
}

static INT_PTR onOk(HWND dialog) {
    // Each value is compared with the running game, not with what the dialog opened with.
    g_options.pointColumns = sliderPoints(dialog, IDC_COLUMNS_SLIDER);
    // Choices saved earlier but not yet played do not count. If the game runs on paper 0 and paper
    // 1 was saved for later, picking 0 again is no difference.
    noteDifference(g_options.pointColumns, g_pointColumns);
    g_options.pointRows = sliderPoints(dialog, IDC_ROWS_SLIDER);
    noteDifference(g_options.pointRows, g_pointRows);

    g_options.controllerOne = IsDlgButtonChecked(dialog, IDC_ONE_HUMAN) == BST_CHECKED
                                  ? CONTROLLER_HUMAN
                                  : CONTROLLER_COMPUTER;
    noteDifference(g_options.controllerOne, g_players[0].controller);
    g_options.controllerTwo = IsDlgButtonChecked(dialog, IDC_TWO_HUMAN) == BST_CHECKED
                                  ? CONTROLLER_HUMAN
                                  : CONTROLLER_COMPUTER;
    noteDifference(g_options.controllerTwo, g_players[1].controller);

    int one = checkedPlace(dialog, IDC_ONE_COLOR_FIRST, PLAYER_COLOR_COUNT);
    // With no button checked the stored colour is kept, because -1 is no index into the table.
    if (one >= 0)
        g_options.colorOne = static_cast<std::int32_t>(g_playerColors[one]);
    noteDifference(g_options.colorOne, g_players[0].color);
    int two = checkedPlace(dialog, IDC_TWO_COLOR_FIRST, PLAYER_COLOR_COUNT);
    if (two >= 0)
        g_options.colorTwo = static_cast<std::int32_t>(g_playerColors[two]);
    noteDifference(g_options.colorTwo, g_players[1].color);

    int paper = checkedPlace(dialog, IDC_PAPER_FIRST, 4);
    if (paper >= 0)
        g_options.paper = paper;
    noteDifference(g_options.paper, g_paper);

    // The result 1 is what optionsCommand takes as OK; Cancel ends with 0.
    EndDialog(dialog, 1);
    return TRUE;
}

INT_PTR CALLBACK OptionsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        return onInitDialog(dialog);
    case WM_HSCROLL:
        // Any use of a trackbar counts as a change, even one that ends where it started.
        SetDlgItemInt(dialog, IDC_COLUMNS_VALUE,
                      static_cast<UINT>(sliderPoints(dialog, IDC_COLUMNS_SLIDER)), FALSE);
        // Both numbers are refreshed on every scroll message, so the handler need not find out
        // which slider moved.
        SetDlgItemInt(dialog, IDC_ROWS_VALUE,
                      static_cast<UINT>(sliderPoints(dialog, IDC_ROWS_SLIDER)), FALSE);
        g_optionsChanged = 1;
        return FALSE;
    case WM_COMMAND: {
        int id = LOWORD(wParam);
        if (id == IDOK)
            return onOk(dialog);
        if (id == IDCANCEL) {
            EndDialog(dialog, 0);
            return TRUE;
        }
        if (id >= IDC_ONE_COLOR_FIRST && id < IDC_ONE_COLOR_FIRST + PLAYER_COLOR_COUNT) {
            // The colour player one gives up becomes free for player two again.
            enableButton(dialog, IDC_TWO_COLOR_FIRST + g_colorIndexOne, TRUE);
            // The index changes between the two calls: the first still needs the old colour, the
            // second the new one.
            g_colorIndexOne = id - IDC_ONE_COLOR_FIRST;
            enableButton(dialog, IDC_TWO_COLOR_FIRST + g_colorIndexOne, FALSE);
            return TRUE;
        }
        if (id >= IDC_TWO_COLOR_FIRST && id < IDC_TWO_COLOR_FIRST + PLAYER_COLOR_COUNT) {
            // Freeing comes before disabling. If the same colour is clicked again, both calls hit
            // one button and it correctly ends up disabled.
            enableButton(dialog, IDC_ONE_COLOR_FIRST + g_colorIndexTwo, TRUE);
            g_colorIndexTwo = id - IDC_TWO_COLOR_FIRST;
            enableButton(dialog, IDC_ONE_COLOR_FIRST + g_colorIndexTwo, FALSE);
            return TRUE;
        }
        return FALSE;
    }
    }
    return FALSE;
}

void optionsCommand(HWND mainWnd) {
    // Anything but OK, a failure to open included, leaves everything as it was.
    if (DialogBoxParamA(g_hInstance, MAKEINTRESOURCEA(IDD_OPTIONS), mainWnd, OptionsDlgProc, 0) !=
        1)
        return;
    // Only a running game with real changes needs a question. On No, g_options keeps the new
    // choices and resetGame picks them up at the next new game.
    if (g_gameStarted && g_optionsChanged && !g_newGamePending) {
        if (MessageBoxA(mainWnd, "Do you wish to end the current game?", "Question",
                        MB_YESNO | MB_ICONQUESTION) == IDYES)
            requestNewGame();
        else
            MessageBoxA(mainWnd, "Changes will not take effect until the next new game.",
                        "Information", MB_OK | MB_ICONINFORMATION);
        return;
    }
    // Reached with changes when no line has been played or a new game is already pending, so
    // nothing is lost by starting over at once.
    if (g_optionsChanged)
        requestNewGame();
}
