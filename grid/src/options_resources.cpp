// The options dialog's template, in dialog units; the order is also the tab order.
#include "grid/options.h"
#include "win32/resources.h"

void registerOptionsResources() {
    win32::DialogTemplate t;
    t.style = 0x90C800C4; // popup, visible, caption, system menu, modal frame, set font, 3D look
    t.x = 13;
    t.y = 46;
    t.cx = 361;
    t.cy = 168;
    t.title = "Vumo Options";
    t.fontName = "MS Sans Serif";
    t.pointSize = 8;
    const char* button = "Button";
    const char* text = "Static";
    const char* slider = TRACKBAR_CLASSA;
    t.items = {
        {button, "OK", IDOK, 126, 150, 50, 14, 0x50010001},
        {button, "Cancel", IDCANCEL, 184, 150, 50, 14, 0x50010000},
        {button, "Player &One", IDC_ONE_GROUP, 4, 9, 111, 50, 0x50020027},
        {button, "Human", IDC_ONE_HUMAN, 12, 32, 98, 10, 0x50010009},
        {button, "Computer", IDC_ONE_COMPUTER, 12, 44, 98, 10, 0x50000009},
        {text, "Color", IDC_CAPTION, 10, 70, 102, 8, 0x50020001},
        {text, "Controller", IDC_CAPTION, 10, 22, 100, 8, 0x50020001},
        {button, "Green", IDC_ONE_COLOR_FIRST + 0, 10, 80, 96, 10, 0x50010009},
        {button, "Blue", IDC_ONE_COLOR_FIRST + 1, 10, 92, 96, 10, 0x50000009},
        {button, "Red", IDC_ONE_COLOR_FIRST + 2, 10, 104, 96, 10, 0x50000009},
        {button, "Purple", IDC_ONE_COLOR_FIRST + 3, 10, 116, 96, 10, 0x50000009},
        {button, "Black", IDC_ONE_COLOR_FIRST + 4, 10, 128, 96, 10, 0x50000009},
        {button, "Player &Two", IDC_TWO_GROUP, 124, 9, 111, 50, 0x50020027},
        {button, "Human", IDC_TWO_HUMAN, 132, 32, 98, 10, 0x50010009},
        {button, "Computer", IDC_TWO_COMPUTER, 132, 44, 98, 10, 0x50000009},
        {text, "Color", IDC_CAPTION, 130, 70, 102, 8, 0x50020001},
        {text, "Controller", IDC_CAPTION, 130, 22, 100, 8, 0x50020001},
        {button, "Green", IDC_TWO_COLOR_FIRST + 0, 130, 80, 96, 10, 0x50010009},
        {button, "Blue", IDC_TWO_COLOR_FIRST + 1, 130, 92, 96, 10, 0x50000009},
        {button, "Red", IDC_TWO_COLOR_FIRST + 2, 130, 104, 96, 10, 0x50000009},
        {button, "Purple", IDC_TWO_COLOR_FIRST + 3, 130, 116, 96, 10, 0x50000009},
        {button, "Black", IDC_TWO_COLOR_FIRST + 4, 130, 128, 96, 10, 0x50000009},
        {button, "&Game", IDC_GAME_GROUP, 244, 9, 111, 70, 0x50020027},
        {slider, "Vumo Wide", IDC_COLUMNS_SLIDER, 250, 30, 102, 16, 0x50010001},
        {slider, "Vumo High", IDC_ROWS_SLIDER, 250, 58, 102, 16, 0x50010001},
        {text, "Paper Type", IDC_CAPTION, 250, 82, 102, 8, 0x50020001},
        {button, "Loose Leaf", IDC_PAPER_FIRST + 0, 250, 92, 96, 10, 0x50010009},
        {button, "Legal", IDC_PAPER_FIRST + 1, 250, 104, 96, 10, 0x50000009},
        {button, "Recycled", IDC_PAPER_FIRST + 2, 250, 116, 96, 10, 0x50000009},
        {button, "None", IDC_PAPER_FIRST + 3, 250, 128, 96, 10, 0x50000009},
        {text, "Vumo Wide", IDC_CAPTION, 252, 22, 34, 8, 0x50020000},
        {text, "Vumo High", IDC_CAPTION, 252, 50, 32, 8, 0x50020000},
        {text, "Vumo Wide", IDC_COLUMNS_VALUE, 316, 22, 34, 8, 0x50020002},
        {text, "Vumo High", IDC_ROWS_VALUE, 318, 50, 32, 8, 0x50020002},
        {button, "", IDC_ONE_COLOR_GROUP, 4, 54, 111, 88, 0x50020027},
        {button, "", IDC_TWO_COLOR_GROUP, 124, 54, 111, 88, 0x50020027},
        {button, "", IDC_PAPER_GROUP, 244, 74, 111, 68, 0x50020027},
    };
    win32::registerDialog(IDD_OPTIONS, t);
}
