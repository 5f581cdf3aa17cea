// The main window: status bar, board placement, the menu commands, and the program's start.
#include "vumo/main_window.h"
#include "vumo/about.h"
#include "vumo/board_window.h"
#include "vumo/model.h"
#include "vumo/options.h"
#include "vumo/render.h"

#include <cstdlib>
#include <cstring>
#include <ctime>

// Creates the main window with its board child and status bar, runs the message loop, and answers
// sizing, painting and menu messages. Sizes flow from onSize through computePlacement into globals
// that placeBoard reads. A new game is only requested here: requestNewGame raises g_newGamePending
// and resizes the board, and layoutBoard resets the model when it finds the flag set. startVumo
// must register both window classes before it creates the main window, because WM_CREATE arrives
// during that call and already creates the board.
HINSTANCE g_hInstance;
HWND g_boardWnd;
HWND g_statusWnd;
std::int32_t g_bitsPerPixel;
std::int32_t g_boardScale = 4;
std::int32_t g_clientWidth;
// After onSize has placed the windows this is the height above the status bar, not the full client
// height; placeBoard centres the board in it.
std::int32_t g_clientHeight;

BoardPlacement computePlacement(int clientWidth, int clientHeight, int statusHeight) {
    BoardPlacement p;
    // The status parts are given by their right edges: a client width of 640 gives 160, 320 and
    // 640.
    p.statusRight[0] = clientWidth / 4;
    p.statusRight[1] = clientWidth / 2;
    p.statusRight[2] = clientWidth;
    p.heightAboveStatus = clientHeight - statusHeight;
    int byWidth = clientWidth / BOARD_UNIT_WIDTH;
    int byHeight = p.heightAboveStatus / BOARD_UNIT_HEIGHT;
    // The smaller whole-number scale wins, so the board fits in both directions and keeps its
    // proportions; the division drops any remainder.
    p.scale = byWidth < byHeight ? byWidth : byHeight;
    // A client area shorter than the status bar makes heightAboveStatus negative, which could
    // otherwise give the board a negative size.
    if (p.scale < 0)
        p.scale = 0;
    if (p.scale > MAX_BOARD_SCALE)
        p.scale = MAX_BOARD_SCALE;
    p.width = BOARD_UNIT_WIDTH * p.scale;
    p.height = BOARD_UNIT_HEIGHT * p.scale;
    p.left = (clientWidth - p.width) / 2;
    p.top = (p.heightAboveStatus - p.height) / 2;
    return p;
}

void formatStatusTexts(char parts[3][64]) {
    wsprintfA(parts[0], "Player 1:  %d", g_players[0].score);
    wsprintfA(parts[1], "Player 2:  %d", g_players[1].score);
    // While a new game is pending the last part names the winner instead of the turn. Equal scores
    // would name player 1, but the options dialog yields only even point counts, so a board has an
    // odd number of boxes, such as 7 * 7 = 49. The tab centres the text after it within the part.
    if (g_newGamePending)
        wsprintfA(parts[2], "Game over\tPlayer %d wins",
                  g_players[0].score >= g_players[1].score ? 1 : 2);
    else
        wsprintfA(parts[2], "Turn:  Player %d", g_currentPlayer + 1);
}

int buildHelpPath(char* buffer, std::size_t size) {
    static const char fileName[] = "\\vumo.hlp";
    if (size == 0)
        return 0;
    buffer[0] = '\0';
    // The file name takes 10 bytes with its backslash and terminator, so a 512-byte buffer accepts
    // a directory of up to 502 characters. On failure the buffer holds an empty string.
    DWORD length = GetCurrentDirectoryA(static_cast<DWORD>(size), buffer);
    // 0 is a failure; a length of size or more means the directory alone did not fit.
    if (length == 0 || length >= size || length + sizeof fileName > size) {
        buffer[0] = '\0';
        return 0;
    }
    std::memcpy(buffer + length, fileName, sizeof fileName);
    return 1;
}

void placeBoard() {
    int s = g_boardScale;
    // Windows reports a size change only when the size really differs. Shrinking to nothing first
    // makes the second move a change even if the board ends up at its old size, which a new game
    // on an unchanged window depends on.
    MoveWindow(g_boardWnd, 0, 0, 0, 0, TRUE);
    MoveWindow(g_boardWnd, (g_clientWidth - BOARD_UNIT_WIDTH * s) / 2,
               (g_clientHeight - BOARD_UNIT_HEIGHT * s) / 2, BOARD_UNIT_WIDTH * s,
               BOARD_UNIT_HEIGHT * s, TRUE);
}

void requestNewGame() {
    // Both flags are set before placeBoard, since the resize is handled while MoveWindow runs and
    // layoutBoard reads g_newGamePending.
    g_gameStarted = 0;
    g_newGamePending = 1;
    placeBoard();
}

static LRESULT onCreate(HWND hwnd, LPARAM lParam) {
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    HDC hdc = GetDC(hwnd);
    g_bitsPerPixel = GetDeviceCaps(hdc, BITSPIXEL);
    ReleaseDC(hwnd, hdc);
    if (g_bitsPerPixel <= 8) {
        HBRUSH grey = CreateSolidBrush(0x808080);
        // SetClassLongPtrA returns the brush the class used before, here the one from startVumo.
        // The class no longer refers to it, so it is deleted; the grey brush now belongs to the
        // class.
        HGDIOBJ replaced = reinterpret_cast<HGDIOBJ>(
            SetClassLongPtrA(hwnd, GCLP_HBRBACKGROUND, reinterpret_cast<LONG_PTR>(grey)));
        if (replaced)
            DeleteObject(replaced);
    }
    auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
    g_hInstance = create->hInstance;
    // The board starts with no size and gets its real one from onSize. For a child window the menu
    // argument carries its id.
    g_boardWnd = CreateWindowExA(0, "Gridwarden", nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, hwnd,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(ID_BOARD)),
                                 create->hInstance, nullptr);
    // 0x54000103
    const DWORD statusStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | SBARS_SIZEGRIP | CCS_BOTTOM;
    g_statusWnd = CreateStatusWindowA(statusStyle, "Player 1:  0", hwnd, ID_STATUS);
    return 0;
}

static LRESULT onSize(LPARAM lParam) {
    g_clientWidth = LOWORD(lParam);
    g_clientHeight = HIWORD(lParam);
    // Minimising reports a size of zero; the scale, the status bar and the board then stay as they
    // were.
    if (g_clientWidth == 0 || g_clientHeight == 0)
        return 0;
    RECT status;
    GetWindowRect(g_statusWnd, &status);
    // GetWindowRect gives screen coordinates, so only the difference of the edges is used.
    int statusHeight = status.bottom - status.top;
    BoardPlacement p = computePlacement(g_clientWidth, g_clientHeight, statusHeight);
    // This has to come before placeBoard, which would otherwise centre the board in an area that
    // includes the status bar.
    g_clientHeight = p.heightAboveStatus;
    MoveWindow(g_statusWnd, 0, g_clientHeight, g_clientWidth, statusHeight, TRUE);
    SendMessageA(g_statusWnd, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(p.statusRight));
    g_boardScale = p.scale;
    placeBoard();
    UpdateWindow(g_boardWnd);
    return 0;
}

static LRESULT onPaint(HWND hwnd) {
    PAINTSTRUCT ps;
    // Nothing is drawn by hand here; painting is the moment at which the status texts are
    // refreshed, so invalidating the main window updates them. BeginPaint also validates the
    // window, without which WM_PAINT would keep coming.
    BeginPaint(hwnd, &ps);
    char parts[3][64];
    formatStatusTexts(parts);
    for (int i = 0; i < 3; ++i)
        SendMessageA(g_statusWnd, SB_SETTEXTA, i, reinterpret_cast<LPARAM>(parts[i]));
    EndPaint(hwnd, &ps);
    return 0;
}

static LRESULT onCommand(HWND hwnd, WPARAM wParam) {
    switch (LOWORD(wParam)) {
    case IDM_NEW_GAME:
        // The question is asked only when there is a running game to lose; before the first line,
        // or with a new game already pending, the request goes straight through.
        if (g_gameStarted && !g_newGamePending &&
            MessageBoxA(hwnd, "Do you wish to end the current game?", "Question",
                        MB_YESNO | MB_ICONQUESTION) != IDYES)
            return 0;
        requestNewGame();
        return 0;
    case IDM_OPTIONS:
        optionsCommand(hwnd);
        return 0;
    case IDM_ABOUT:
        aboutCommand(hwnd);
        return 0;
    case IDM_EXIT:
        DestroyWindow(g_boardWnd);
        PostQuitMessage(0);
        return 0;
    case IDM_HELP_CONTENTS: {
        char path[512];
        // A directory too long for the buffer: the bare name still names the file in the
        // current directory, and the viewer reports it if it is not there.
        if (!buildHelpPath(path, sizeof path))
            std::strcpy(path, "vumo.hlp");
        WinHelpA(hwnd, path, HELP_CONTENTS, 0);
        return 0;
    }
    }
    return 0;
}

LRESULT CALLBACK MainWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        return onCreate(hwnd, lParam);
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    case WM_SIZE:
        return onSize(lParam);
    case WM_PAINT:
        return onPaint(hwnd);
    case WM_COMMAND:
        return onCommand(hwnd, wParam);
    case WM_MENUSELECT: {
        static UINT noPopupHelp[2] = {0, 0};
        MenuHelp(WM_MENUSELECT, wParam, lParam, nullptr, g_hInstance, g_statusWnd, noPopupHelp);
        return 0;
    }
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

HWND startVumo(HINSTANCE hInstance, int showCmd) {
    // Resources are registered before the icons, the menu and the dialogs are looked up by id.
    registerVumoResources();
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof wc;
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = MainWndProc;
    wc.cbClsExtra = 0;
    wc.cbWndExtra = 0;
    wc.hInstance = hInstance;
    wc.hIcon = LoadIconA(hInstance, MAKEINTRESOURCEA(IDI_APP));
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = CreateSolidBrush(0x0096D1DC);
    wc.lpszMenuName = MAKEINTRESOURCEA(IDR_MAIN_MENU);
    wc.lpszClassName = "Vumo";
    wc.hIconSm = LoadIconA(hInstance, MAKEINTRESOURCEA(IDI_APP));
    RegisterClassExA(&wc);

    // The same structure is reused for the board's class, so the style, instance, cursor and menu
    // name carry over unless they are overwritten here.
    wc.hbrBackground = CreateSolidBrush(0xFFFFFF);
    wc.lpfnWndProc = BoardWndProc;
    wc.cbWndExtra = 0;
    wc.hIcon = nullptr;
    wc.lpszClassName = "Gridwarden";
    wc.hIconSm = nullptr;
    RegisterClassExA(&wc);

    InitCommonControls();

    // 0x02CF0200; nothing reads the low bit 0x0200.
    const DWORD mainStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | 0x0200;
    HWND hwnd = CreateWindowExA(0, "Vumo", "Vumo", mainStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                                CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, hInstance, nullptr);
    ShowWindow(hwnd, showCmd);
    UpdateWindow(hwnd);
    return hwnd;
}

int runMessageLoop() {
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    // GetMessageA returns 0 on the quit message, whose wParam is the code given to
    // PostQuitMessage.
    return static_cast<int>(msg.wParam);
}

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR, int showCmd) {
    // Without its main window the program could never be closed: its loop would wait forever
    // for a quit message that nothing is left to post.
    if (!startVumo(hInstance, showCmd)) {
        MessageBoxA(nullptr, "Could not create main window!", "Vumo", MB_ICONHAND);
        return 1;
    }
    return runMessageLoop();
}

// Restores the starting values of the window globals, including those defined in render.cpp.
// Handles are only forgotten, not destroyed, so whatever they name must be released beforehand.
// The scale has to match its initial value of 4 above.
void resetWindowState() {
    g_hInstance = nullptr;
    g_boardWnd = nullptr;
    g_statusWnd = nullptr;
    g_bitsPerPixel = 0;
    g_boardScale = 4;
    g_clientWidth = g_clientHeight = 0;
    g_cellWidth = g_cellHeight = 0;
    g_backBuffer = nullptr;
    g_drawRect = {0, 0, 0, 0};
    g_hoverPoint = {-1, -1};
    g_firstPoint = {0, 0};
    g_timerId = 0;
}
