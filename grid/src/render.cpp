// The board picture: everything is drawn into the back buffer first and reaches the window by
// copying the rectangle that changed.
#include "vumo/render.h"
#include "vumo/board_window.h"
#include "vumo/main_window.h"
#include "vumo/model.h"

// Keeps a picture of the board in a bitmap and copies it to the window. layoutBoard rebuilds the
// bitmap and cell size for a new window size, starting a pending game first, and then has
// redrawLinesAndBoxes add the played lines and marks from the model. During play
// claimCompletedBoxes draws just the new marks. The cell size set by layoutBoard underlies all the
// geometry, so it must run before the other drawing functions.
std::int32_t g_cellWidth;
std::int32_t g_cellHeight;
// Owned by layoutBoard, which deletes the old bitmap before making another. It must not stay
// selected in a device context between calls.
HBITMAP g_backBuffer;
// Shared scratch rectangle: lineRect leaves its result here, and redrawLinesAndBoxes overwrites it
// with marks and finally the client area.
RECT g_drawRect;

PaperStyle paperStyle(int paper, int bitsPerPixel) {
    // At 8 bits per pixel or fewer the soft yellow and grey give way to plain yellow and light
    // grey, which belong to the standard system colours.
    bool lowDepth = bitsPerPixel <= 8;
    switch (paper) {
    case PAPER_LOOSE_LEAF:
        return {0xFFFFFF, 0xFF4444, 1, 1};
    case PAPER_LEGAL:
        return {lowDepth ? 0x00FFFFu : 0x6FF8FFu, 0x00AA00, 1, 2};
    case PAPER_RECYCLED:
        return {lowDepth ? 0xC0C0C0u : 0xD1CDD1u, 0x007700, 1, 2};
    default:
        return {0xFFFFFF, 0, 0, 0};
    }
}

void lineRect(int x1, int y1, int x2, int y2) {
    int cw = g_cellWidth, ch = g_cellHeight;
    if (x1 != x2) {
        int x = x1 < x2 ? x1 : x2;
        int cx = x * cw + cw / 2, cy = y1 * ch + ch / 2;
        // The bar stops 5 pixels short of each point's centre. With 40-pixel cells, (0,0) to (1,0)
        // has centres at 20 and 60 and gives left 25, right 55, top 18 and bottom 22.
        g_drawRect.left = cx + 5;
        g_drawRect.top = cy - 2;
        g_drawRect.right = g_drawRect.left + cw - 10;
        g_drawRect.bottom = g_drawRect.top + 4;
    } else {
        int y = y1 > y2 ? y1 : y2;
        int cx = x1 * cw + cw / 2, cy = y * ch + ch / 2;
        g_drawRect.left = cx - 2;
        g_drawRect.top = cy - 5;
        g_drawRect.right = g_drawRect.left + 4;
        // For vertical lines the rectangle runs upwards, so bottom is smaller than top. With
        // 40-pixel cells, (0,0) to (0,1) gives top 55 and bottom 25; code that reads g_drawRect
        // has to allow for this.
        g_drawRect.bottom = g_drawRect.top - ch + 10;
    }
}

RECT boxMarkRect(int x, int y) {
    RECT r;
    // Points sit in the middle of their cells, so box x is centred on x * g_cellWidth. At 40
    // pixels, box 1 lies between points at 20 and 60 and its mark spans 30 to 50.
    r.left = x * g_cellWidth - g_cellWidth / 4;
    r.top = y * g_cellHeight - g_cellHeight / 4;
    r.right = r.left + g_cellWidth / 2;
    r.bottom = r.top + g_cellHeight / 2;
    return r;
}

void layoutBoard(HWND hwnd, WORD width, WORD height) {
    // The reset comes first because it sets the point counts and paper used below.
    if (g_newGamePending)
        resetGame();
    if (g_backBuffer)
        DeleteObject(g_backBuffer);
    // Cleared at once, so the early return below cannot leave a deleted handle behind.
    g_backBuffer = nullptr;
    if (g_pointColumns <= 0 || g_pointRows <= 0)
        return;
    g_cellWidth = width / g_pointColumns;
    g_cellHeight = height / g_pointRows;

    HDC hdc = GetDC(hwnd);
    RECT client;
    GetClientRect(hwnd, &client);
    int w = client.right, h = client.bottom;
    // The bitmap is made from the window's context; a fresh memory context holds a monochrome
    // bitmap and would yield a monochrome copy.
    g_backBuffer = CreateCompatibleBitmap(hdc, w, h);
    HDC mem = CreateCompatibleDC(hdc);
    HGDIOBJ initialBitmap = SelectObject(mem, g_backBuffer);

    PaperStyle paper = paperStyle(g_paper, g_bitsPerPixel);
    HBRUSH fill = CreateSolidBrush(paper.fill);
    FillRect(mem, &client, fill);
    DeleteObject(fill);
    if (paper.rules) {
        HPEN rulePen = CreatePen(PS_SOLID, 1, paper.rule);
        HGDIOBJ oldPen = SelectObject(mem, rulePen);
        // The rules sit at fifteenths of the height and leave the top free: at 300 pixels they run
        // from 60 to 280 in steps of 20.
        for (int k = 3; k <= 14; ++k) {
            MoveToEx(mem, 0, h * k / 15, nullptr);
            LineTo(mem, w, h * k / 15);
        }
        SelectObject(mem, oldPen);
        DeleteObject(rulePen);
    }
    if (paper.margins) {
        HPEN marginPen = CreatePen(PS_SOLID, 1, 0x7777FF);
        HGDIOBJ oldPen = SelectObject(mem, marginPen);
        MoveToEx(mem, w / 8, 0, nullptr);
        LineTo(mem, w / 8, h);
        if (paper.margins > 1) {
            MoveToEx(mem, w / 8 + 4, 0, nullptr);
            LineTo(mem, w / 8 + 4, h);
        }
        SelectObject(mem, oldPen);
        DeleteObject(marginPen);
    }

    HBRUSH pointBrush = CreateSolidBrush(0x0000FF);
    HGDIOBJ oldBrush = SelectObject(mem, pointBrush);
    for (int x = 0; x < g_pointColumns; ++x)
        for (int y = 0; y < g_pointRows; ++y) {
            int cx = x * g_cellWidth + g_cellWidth / 2, cy = y * g_cellHeight + g_cellHeight / 2;
            Ellipse(mem, cx - 3, cy - 3, cx + 3, cy + 3);
        }
    SelectObject(mem, oldBrush);
    DeleteObject(pointBrush);

    ReleaseDC(hwnd, hdc);
    // The bitmap is deselected because it can be selected into only one context at a time, and
    // later drawing selects it again.
    SelectObject(mem, initialBitmap);
    DeleteDC(mem);

    InvalidateRect(hwnd, nullptr, TRUE);
    UpdateWindow(hwnd);
    redrawLinesAndBoxes(hwnd);

    // resetGame sets g_startNotifyPending, and clearing it here keeps later resizes of the same
    // game from repeating the messages.
    if (g_players[0].controller == CONTROLLER_COMPUTER && g_startNotifyPending) {
        SendMessageA(hwnd, WM_LINE_PLAYED, 0, 0);
        SendMessageA(hwnd, WM_LINE_PLAYED, 0, 0);
        g_startNotifyPending = 0;
    }
}

void redrawLinesAndBoxes(HWND hwnd) {
    HDC hdc = GetDC(hwnd);
    HDC mem = CreateCompatibleDC(hdc);
    HGDIOBJ initialBitmap = SelectObject(mem, g_backBuffer);
    HBRUSH brushOne = CreateSolidBrush(g_players[0].color);
    HBRUSH brushTwo = CreateSolidBrush(g_players[1].color);
    HGDIOBJ initialBrush = SelectObject(mem, brushOne);

    // Lines do not remember who drew them: the scan colours them in turn.
    int n = 0;
    auto bar = [&](int x1, int y1, int x2, int y2) {
        lineRect(x1, y1, x2, y2);
        FillRect(mem, &g_drawRect, n % 2 ? brushOne : brushTwo);
        ++n;
    };
    // Row and column 0 can be skipped: their lines are also stored in the neighbouring cell. A
    // line shared by two scanned cells is drawn twice, and the later colour stays.
    for (int x = 1; x < BOARD_CELLS; ++x)
        for (int y = 1; y < BOARD_CELLS; ++y) {
            int cell = g_board[x][y];
            if (cell & SIDE_TOP) {
                bar(x - 1, y - 1, x, y - 1);
                // Testing the owner inside the top side loses nothing, since a box is claimed only
                // when all its sides are drawn.
                if (cell & (OWNER_ONE | OWNER_TWO)) {
                    g_drawRect = boxMarkRect(x, y);
                    if (cell & OWNER_ONE) {
                        Ellipse(mem, g_drawRect.left, g_drawRect.top, g_drawRect.right,
                                g_drawRect.bottom);
                    } else {
                        SelectObject(mem, brushTwo);
                        Ellipse(mem, g_drawRect.left, g_drawRect.top, g_drawRect.right,
                                g_drawRect.bottom);
                        SelectObject(mem, brushOne);
                    }
                }
            }
            if (cell & SIDE_RIGHT)
                bar(x, y - 1, x, y);
            if (cell & SIDE_BOTTOM)
                bar(x - 1, y, x, y);
            if (cell & SIDE_LEFT)
                bar(x - 1, y - 1, x - 1, y);
        }

    GetClientRect(hwnd, &g_drawRect);
    BitBlt(hdc, 0, 0, g_drawRect.right, g_drawRect.bottom, mem, 0, 0, SRCCOPY);

    // The brushes and the bitmap are deselected first, as a GDI object should not be deleted while
    // a context still holds it.
    SelectObject(mem, initialBitmap);
    SelectObject(mem, initialBrush);
    ReleaseDC(hwnd, hdc);
    DeleteDC(mem);
    DeleteObject(brushOne);
    DeleteObject(brushTwo);
}

// Call it after addLine has stored the line and before the turn passes on, because g_currentPlayer
// decides both owner and colour. It returns 0 to 2 boxes and leaves the score to the caller.
int claimCompletedBoxes(int x1, int y1, int x2, int y2, HWND hwnd) {
    int boxX[2], boxY[2];
    int count = findCompletedBoxes(x1, y1, x2, y2, boxX, boxY);
    if (count == 0)
        return 0;
    HDC hdc = GetDC(hwnd);
    HDC mem = CreateCompatibleDC(hdc);
    HGDIOBJ initialBitmap = SelectObject(mem, g_backBuffer);
    HBRUSH brush = CreateSolidBrush(g_players[g_currentPlayer].color);
    HGDIOBJ initialBrush = SelectObject(mem, brush);
    for (int i = 0; i < count; ++i) {
        claimBox(boxX[i], boxY[i]);
        RECT mark = boxMarkRect(boxX[i], boxY[i]);
        Ellipse(mem, mark.left, mark.top, mark.right, mark.bottom);
        // Only the mark's own rectangle is copied, so the rest of the window is not redrawn.
        BitBlt(hdc, mark.left, mark.top, mark.right - mark.left, mark.bottom - mark.top, mem,
               mark.left, mark.top, SRCCOPY);
    }
    SelectObject(mem, initialBitmap);
    SelectObject(mem, initialBrush);
    ReleaseDC(hwnd, hdc);
    DeleteDC(mem);
    DeleteObject(brush);
    return count;
}
