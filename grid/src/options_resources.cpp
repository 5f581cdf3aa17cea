// The options dialog's template, in dialog units; the order is also the tab order.
#include "vumo/options.h"
#include "win32/resources.h"

// Describes the options dialog as a list of controls and registers it under the id that
// optionsCommand opens. Style combinations are named first and then shared by the items. The order
// of the items matters beyond tabbing, because it also decides which radio buttons exclude each
// other, and the id offsets tie the buttons to the colour table and paper values used by the
// dialog procedure.
void registerOptionsResources() {
    win32::DialogTemplate t;
    // 0x90C800C4
    t.style =
        WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_3DLOOK;
    t.x = 13;
    t.y = 46;
    // The columns of group boxes start at 4, 124 and 244 and are 111 wide, so the last ends at
    // 355, inside this width.
    t.cx = 361;
    t.cy = 168;
    t.title = "Vumo Options";
    // DS_SETFONT makes the dialog use this font, and dialog units are measured from it, so another
    // font or size rescales the whole layout.
    t.fontName = "MS Sans Serif";
    t.pointSize = 8;
    const char* button = "Button";
    const char* text = "Static";
    const char* trackbar = TRACKBAR_CLASSA;
    const DWORD child = WS_CHILD | WS_VISIBLE;
    const DWORD defaultButton = child | WS_TABSTOP | BS_DEFPUSHBUTTON;   // 0x50010001
    const DWORD pushButton = child | WS_TABSTOP | BS_PUSHBUTTON;         // 0x50010000
    const DWORD groupBox = child | WS_GROUP | BS_GROUPBOX | BS_LEFTTEXT; // 0x50020027
    // Only the first button of a set is marked as a tab stop in the template; the arrow keys move
    // within the set.
    const DWORD firstRadio = child | WS_TABSTOP | BS_AUTORADIOBUTTON;    // 0x50010009
    const DWORD radio = child | BS_AUTORADIOBUTTON;                      // 0x50000009
    // Captions carry WS_GROUP, which starts a new radio group. The colour buttons are thereby cut
    // off from Human and Computer before them; without a group start in between, choosing a colour
    // would clear the controller.
    const DWORD centredText = child | WS_GROUP | SS_CENTER;              // 0x50020001
    const DWORD leftText = child | WS_GROUP | SS_LEFT;                   // 0x50020000
    // Used for the two value fields, whose text here is replaced by numbers when onInitDialog
    // runs.
    const DWORD rightText = child | WS_GROUP | SS_RIGHT;                 // 0x50020002
    const DWORD slider = child | WS_TABSTOP | TBS_AUTOTICKS;             // 0x50010001
    // Keep each radio set unbroken and directly after an item with WS_GROUP. Colour offsets 0 to 4
    // must follow g_playerColors, and paper offsets 0 to 3 are the values stored in
    // g_options.paper.
    t.items = {
        {button, "OK", IDOK, 126, 150, 50, 14, defaultButton},
        {button, "Cancel", IDCANCEL, 184, 150, 50, 14, pushButton},
        {button, "Player &One", IDC_ONE_GROUP, 4, 9, 111, 50, groupBox},
        {button, "Human", IDC_ONE_HUMAN, 12, 32, 98, 10, firstRadio},
        {button, "Computer", IDC_ONE_COMPUTER, 12, 44, 98, 10, radio},
        {text, "Color", IDC_CAPTION, 10, 70, 102, 8, centredText},
        {text, "Controller", IDC_CAPTION, 10, 22, 100, 8, centredText},
        {button, "Green", IDC_ONE_COLOR_FIRST + 0, 10, 80, 96, 10, firstRadio},
        {button, "Blue", IDC_ONE_COLOR_FIRST + 1, 10, 92, 96, 10, radio},
        {button, "Red", IDC_ONE_COLOR_FIRST + 2, 10, 104, 96, 10, radio},
        {button, "Purple", IDC_ONE_COLOR_FIRST + 3, 10, 116, 96, 10, radio},
        {button, "Black", IDC_ONE_COLOR_FIRST + 4, 10, 128, 96, 10, radio},
        {button, "Player &Two", IDC_TWO_GROUP, 124, 9, 111, 50, groupBox},
        {button, "Human", IDC_TWO_HUMAN, 132, 32, 98, 10, firstRadio},
        {button, "Computer", IDC_TWO_COMPUTER, 132, 44, 98, 10, radio},
        {text, "Color", IDC_CAPTION, 130, 70, 102, 8, centredText},
        {text, "Controller", IDC_CAPTION, 130, 22, 100, 8, centredText},
        {button, "Green", IDC_TWO_COLOR_FIRST + 0, 130, 80, 96, 10, firstRadio},
        {button, "Blue", IDC_TWO_COLOR_FIRST + 1, 130, 92, 96, 10, radio},
        {button, "Red", IDC_TWO_COLOR_FIRST + 2, 130, 104, 96, 10, radio},
        {button, "Purple", IDC_TWO_COLOR_FIRST + 3, 130, 116, 96, 10, radio},
        {button, "Black", IDC_TWO_COLOR_FIRST + 4, 130, 128, 96, 10, radio},
        {button, "&Game", IDC_GAME_GROUP, 244, 9, 111, 70, groupBox},
        {trackbar, "Vumo Wide", IDC_COLUMNS_SLIDER, 250, 30, 102, 16, slider},
        {trackbar, "Vumo High", IDC_ROWS_SLIDER, 250, 58, 102, 16, slider},
        {text, "Paper Type", IDC_CAPTION, 250, 82, 102, 8, centredText},
        {button, "Loose Leaf", IDC_PAPER_FIRST + 0, 250, 92, 96, 10, firstRadio},
        {button, "Legal", IDC_PAPER_FIRST + 1, 250, 104, 96, 10, radio},
        {button, "Recycled", IDC_PAPER_FIRST + 2, 250, 116, 96, 10, radio},
        {button, "None", IDC_PAPER_FIRST + 3, 250, 128, 96, 10, radio},
        {text, "Vumo Wide", IDC_CAPTION, 252, 22, 34, 8, leftText},
        {text, "Vumo High", IDC_CAPTION, 252, 50, 32, 8, leftText},
        {text, "Vumo Wide", IDC_COLUMNS_VALUE, 316, 22, 34, 8, rightText},
        {text, "Vumo High", IDC_ROWS_VALUE, 318, 50, 32, 8, rightText},
        {button, "", IDC_ONE_COLOR_GROUP, 4, 54, 111, 88, groupBox},
        {button, "", IDC_TWO_COLOR_GROUP, 124, 54, 111, 88, groupBox},
        {button, "", IDC_PAPER_GROUP, 244, 74, 111, 68, groupBox},
    };
    win32::registerDialog(IDD_OPTIONS, t);
}
