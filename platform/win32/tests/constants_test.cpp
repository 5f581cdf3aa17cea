// The values programs rely on; a wrong number here silently breaks a program's dispatch.
#include "win32/windows.h"

#include <gtest/gtest.h>

#include <cstring>

// Pins the numeric values of window styles, messages, raster operations and control messages at
// compile time, so a changed constant stops the build. The two tests at the end check at run time
// the macros that split and pack parameters, the class names and the text formatting.
static_assert(WS_OVERLAPPEDWINDOW == 0x00CF0000);
static_assert((WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | 0x0200) == 0x02CF0200);
static_assert((WS_CHILD | WS_VISIBLE) == 0x50000000);
static_assert((WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | SBARS_SIZEGRIP | CCS_BOTTOM) ==
              0x54000103);
static_assert((WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT |
               DS_3DLOOK) == 0x90C800C4);
static_assert(WM_PAINT == 0x0F && WM_TIMER == 0x113 && WM_MENUSELECT == 0x11F &&
              WM_HSCROLL == 0x114);
static_assert(WM_MOUSEMOVE == 0x200 && WM_LBUTTONDOWN == 0x201 && WM_LBUTTONUP == 0x202);
static_assert(SRCCOPY == 0x00CC0020 && SRCAND == 0x008800C6 && SRCPAINT == 0x00EE0086);
static_assert(HOLLOW_BRUSH == 5 && BITSPIXEL == 12 && HELP_CONTENTS == 3);
static_assert(SND_ASYNC == 1 && SND_NODEFAULT == 2);
static_assert(SB_SETTEXTA == 0x401 && SB_SETPARTS == 0x404 && SB_SIMPLE == 0x409);
static_assert(TBM_GETPOS == 0x400 && TBM_SETPOS == 0x405 && TBM_SETRANGE == 0x406);
// Red sits in the lowest byte of a COLORREF: 220, 209, 150 is DC, D1, 96 in hex, and reads
// backwards as 0x0096D1DC.
static_assert(RGB(220, 209, 150) == 0x0096D1DC);
static_assert(CW_USEDEFAULT == static_cast<int>(0x80000000u));

TEST(Constants, MacrosSplitAndBuildParameters) {
    const LPARAM lp = MAKELPARAM(130, 338);
    EXPECT_EQ(LOWORD(lp), 130);
    EXPECT_EQ(HIWORD(lp), 338);
    // The low word must be sign-extended: -3 is packed as 0xFFFD, which LOWORD would return as
    // 65533.
    EXPECT_EQ(GET_X_LPARAM(MAKELPARAM(-3, 4)), -3);
    EXPECT_TRUE(IS_INTRESOURCE(MAKEINTRESOURCEA(100)));
    EXPECT_FALSE(IS_INTRESOURCE("Vumo"));
    EXPECT_EQ(std::strcmp(STATUSCLASSNAME, "msctls_statusbar32"), 0);
    EXPECT_EQ(std::strcmp(TRACKBAR_CLASS, "msctls_trackbar32"), 0);
}

TEST(Constants, WsprintfFormatsLikeTheStatusTexts) {
    char text[64];
    // The result counts characters without the terminating null, here 11 up to the number plus 2
    // digits.
    EXPECT_EQ(wsprintfA(text, "Player 1:  %d", 12), 13);
    EXPECT_STREQ(text, "Player 1:  12");
    wsprintfA(text, "Game over\tPlayer %d wins", 2);
    EXPECT_STREQ(text, "Game over\tPlayer 2 wins");
}
