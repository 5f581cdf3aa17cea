// The board window: the move timer, painting from the back buffer, the human's two releases and
// the bookkeeping after every line.
#include "vumo/board_window.h"
#include "vumo/computer.h"
#include "vumo/model.h"
#include "vumo/render.h"

// Turns timer ticks and mouse releases into lines, then keeps the score and the turn. Both routes
// end alike: the bar goes from g_drawRect into the back buffer, is copied to the window, and
// WM_LINE_PLAYED carries the number of closed boxes to onLinePlayed. g_drawRect is shared scratch
// space that invalidateCell overwrites, so a bar must be filled and copied first. Move circles are
// drawn on the window alone, which is why repainting a cell from the back buffer erases them. A
// g_hoverPoint of (-1, -1) means that no circle is being tracked.
POINT g_hoverPoint = {-1, -1};
POINT g_firstPoint = {0, 0};
UINT_PTR g_timerId;

POINT pointAt(int mx, int my) {
    // Before the first layout (or after a degenerate one) there are no cells to map to.
    if (g_cellWidth <= 0 || g_cellHeight <= 0)
        return {-1, -1};
    // Division truncates: with cells 40 wide, x = 95 gives column 2. The result can lie past the
    // last column or row, so callers check it with pointExists.
    return {mx / g_cellWidth, my / g_cellHeight};
}

int pointExists(POINT p) {
    return p.x >= 0 && p.y >= 0 && p.x < g_pointColumns && p.y < g_pointRows;
}

RECT pointCell(POINT p) {
    RECT r;
    r.left = p.x * g_cellWidth;
    r.top = p.y * g_cellHeight;
    r.right = r.left + g_cellWidth;
    r.bottom = r.top + g_cellHeight;
    return r;
}

static bool samePoint(POINT a, POINT b) {
    return a.x == b.x && a.y == b.y;
}

static void invalidateCell(HWND hwnd, POINT p) {
    g_drawRect = pointCell(p);
    InvalidateRect(hwnd, &g_drawRect, FALSE);
}

static POINT pointUnderMouse(LPARAM lParam) {
    return pointAt(LOWORD(lParam), HIWORD(lParam));
}

// The bar in g_drawRect, filled in the current player's colour into the back buffer.
static void fillBar(HDC mem) {
    HBRUSH brush = CreateSolidBrush(g_players[g_currentPlayer].color);
    FillRect(mem, &g_drawRect, brush);
    DeleteObject(brush);
}

static LRESULT onTimer(HWND hwnd) {
    if (g_players[g_currentPlayer].controller != CONTROLLER_COMPUTER)
        return 0;
    if (g_newGamePending)
        return 0;
    // This already records the line and claims its boxes; against a human it also sleeps on this
    // thread between the circles.
    int n = chooseComputerMove(hwnd);
    HDC hdc = GetDC(hwnd);
    HDC mem = CreateCompatibleDC(hdc);
    HGDIOBJ initialBitmap = SelectObject(mem, g_backBuffer);
    fillBar(mem);
    // One copy puts the bar on the window and erases both move circles around it.
    int left = g_drawRect.left - g_cellWidth - 1, top = g_drawRect.top - g_cellHeight - 1;
    BitBlt(hdc, left, top, 2 * g_cellWidth + 2, 2 * g_cellHeight + 2, mem, left, top, SRCCOPY);
    SelectObject(mem, initialBitmap);
    DeleteDC(mem);
    ReleaseDC(hwnd, hdc);
    // Must follow fillBar: the message is handled before SendMessageA returns and may change
    // g_currentPlayer, and with it the bar's colour.
    SendMessageA(hwnd, WM_LINE_PLAYED, 0, n);
    return 0;
}

// Serves both a press and a drag with the left button held, moving the circle from point to point.
// The chosen first point is skipped so that its circle stays as it is.
static LRESULT onPress(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    POINT p = pointUnderMouse(lParam);
    if (!pointExists(p) || samePoint(p, g_hoverPoint) ||
        (g_firstPointChosen == 1 && samePoint(p, g_firstPoint)))
        return DefWindowProcA(hwnd, message, wParam, lParam);
    // The circle sits in the middle of the point's cell: with cells 40 wide, column 2 has its
    // centre at 2 * 40 + 20 = 100.
    int cx = p.x * g_cellWidth + g_cellWidth / 2, cy = p.y * g_cellHeight + g_cellHeight / 2;
    HDC hdc = GetDC(hwnd);
    HGDIOBJ initialBrush = SelectObject(hdc, GetStockObject(HOLLOW_BRUSH));
    Ellipse(hdc, cx + 6, cy + 6, cx - 6, cy - 6);
    SelectObject(hdc, initialBrush);
    ReleaseDC(hwnd, hdc);
    if (g_hoverPoint.x != -1 && g_hoverPoint.y != -1)
        invalidateCell(hwnd, g_hoverPoint);
    g_hoverPoint = p;
    return 0;
}

static LRESULT onRelease(HWND hwnd, LPARAM lParam) {
    if (g_players[g_currentPlayer].controller != CONTROLLER_HUMAN)
        return 0;
    if (g_firstPointChosen == 0) {
        g_firstPointChosen = 1;
        // The first point is the last one circled, not the release position. Clearing g_hoverPoint
        // keeps the next press from erasing this circle.
        g_firstPoint = g_hoverPoint;
        g_hoverPoint = {-1, -1};
        return 0;
    }
    POINT q = pointUnderMouse(lParam);
    // Back on the first point, q and g_firstPoint are the same cell, so the two repaints at the
    // end would miss a circle left elsewhere.
    if (samePoint(q, g_firstPoint) && g_hoverPoint.x != -1 && g_hoverPoint.y != -1)
        invalidateCell(hwnd, g_hoverPoint);
    int r = 0;
    // addLine needs both points on the grid. The other branch sets the started flag itself, as
    // addLine does even for a line it refuses.
    if (pointExists(g_firstPoint) && pointExists(q)) {
        r = addLine(g_firstPoint.x, g_firstPoint.y, q.x, q.y);
    } else {
        g_gameStarted = 1;
    }
    if (r == 1) {
        HDC hdc = GetDC(hwnd);
        HDC mem = CreateCompatibleDC(hdc);
        HGDIOBJ initialBitmap = SelectObject(mem, g_backBuffer);
        lineRect(g_firstPoint.x, g_firstPoint.y, q.x, q.y);
        fillBar(mem);
        // A vertical bar is stored bottom-up, so its height here is negative; source and
        // destination share the same origin and extent.
        BitBlt(hdc, g_drawRect.left, g_drawRect.top, g_drawRect.right - g_drawRect.left,
               g_drawRect.bottom - g_drawRect.top, mem, g_drawRect.left, g_drawRect.top, SRCCOPY);
        SelectObject(mem, initialBitmap);
        DeleteDC(mem);
        ReleaseDC(hwnd, hdc);
        // Claims go to the current player, so this has to come before the message that may pass
        // the turn.
        int n = claimCompletedBoxes(g_firstPoint.x, g_firstPoint.y, q.x, q.y, hwnd);
        SendMessageA(hwnd, WM_LINE_PLAYED, 0, n);
    } else {
        MessageBeep(0);
    }
    invalidateCell(hwnd, q);
    invalidateCell(hwnd, g_firstPoint);
    g_firstPointChosen = 0;
    g_hoverPoint = {-1, -1};
    return 0;
}

static LRESULT onLinePlayed(HWND hwnd, LPARAM lParam) {
    g_players[g_currentPlayer].score += static_cast<std::int32_t>(lParam);
    if (g_players[0].score + g_players[1].score == boxCount())
        g_newGamePending = 1;
    InvalidateRect(GetParent(hwnd), nullptr, TRUE);
    // Closing a box earns another line; the turn passes only when the line closed none.
    if (lParam == 0)
        g_currentPlayer = g_currentPlayer == 0 ? 1 : 0;
    return 0;
}

LRESULT CALLBACK BoardWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        g_backBuffer = nullptr;
        g_timerId = SetTimer(hwnd, 0, MOVE_TIMER_MS, nullptr);
        if (g_timerId == 0) {
            MessageBoxA(hwnd, "Could not create timer!", "Vumo", MB_ICONHAND);
            PostQuitMessage(0);
        }
        return 0;
    case WM_DESTROY:
        KillTimer(hwnd, 0);
        if (g_backBuffer)
            DeleteObject(g_backBuffer);
        g_backBuffer = nullptr;
        return 0;
    case WM_SIZE:
        // A zero width or height leaves the previous layout and back buffer in place.
        if (LOWORD(lParam) != 0 && HIWORD(lParam) != 0)
            layoutBoard(hwnd, LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hwnd, &ps);
        HDC mem = CreateCompatibleDC(hdc);
        HGDIOBJ initialBitmap = SelectObject(mem, g_backBuffer);
        BitBlt(hdc, ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right - ps.rcPaint.left,
               ps.rcPaint.bottom - ps.rcPaint.top, mem, ps.rcPaint.left, ps.rcPaint.top, SRCCOPY);
        EndPaint(hwnd, &ps);
        SelectObject(mem, initialBitmap);
        DeleteDC(mem);
        return 0;
    }
    case WM_TIMER:
        return onTimer(hwnd);
    case WM_MOUSEMOVE:
        if (!(wParam & MK_LBUTTON))
            return 0;
        return onPress(hwnd, message, wParam, lParam);
    case WM_LBUTTONDOWN:
        return onPress(hwnd, message, wParam, lParam);
    case WM_LBUTTONUP:
        return onRelease(hwnd, lParam);
    case WM_LINE_PLAYED:
        return onLinePlayed(hwnd, lParam);
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}
