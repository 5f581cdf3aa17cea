// vumo's about box: names, version, credits, the program icon and a picture painted through its
// mask into a black frame.
#pragma once

#include "win32/windows.h"

constexpr int IDD_ABOUT = 3001;

constexpr int IDC_ABOUT_FRAME = 78;
constexpr int IDB_ABOUT_MASK = 3004;
constexpr int IDB_ABOUT_PICTURE = 3005;
constexpr int ABOUT_PICTURE_WIDTH = 77;
constexpr int ABOUT_PICTURE_HEIGHT = 133;

// Registers the dialog template IDD_ABOUT and the picture's two bitmaps.
void registerAboutResources();

INT_PTR CALLBACK AboutDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Help > About: the about box; its result is not used.
void aboutCommand(HWND mainWnd);
