// The computer player's chain walks and its drawn moves.
#include "vumo/computer.h"

#include "vumo/model.h"
#include "vumo/render.h"

int32_t g_chainIsLoop = 0;
int32_t g_lastSideCount = 0;

namespace {

// A walk stands in a box whose view (its value with the side it was entered by) covers three
// sides. Moves (x, y) to the neighbour across the one open side and gives the side by which that
// neighbour is entered. False, with nothing moved, for a view that does not cover exactly three
// sides: such a start is outside what the callers pass, and the walk then ends where it stands.
bool lookAcross(int32_t view, int32_t& x, int32_t& y, int32_t& enteredBy) {
    switch (view & ALL_SIDES) {
    case 7: // top, right, bottom drawn: look left
        x -= 1;
        enteredBy = SIDE_RIGHT;
        return true;
    case 11: // top, right, left: look down
        y += 1;
        enteredBy = SIDE_TOP;
        return true;
    case 13: // top, bottom, left: look right
        x += 1;
        enteredBy = SIDE_LEFT;
        return true;
    case 14: // right, bottom, left: look up
        y -= 1;
        enteredBy = SIDE_BOTTOM;
        return true;
    default:
        return false;
    }
}

// countSides for the walks, which look at one cell per step: the innermost step of a move.
inline int32_t walkSideCount(int32_t value) {
    static constexpr int8_t SIDES[16] = {0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4};
    return SIDES[value & ALL_SIDES];
}

bool isBoxOfGrid(int32_t x, int32_t y) {
    return g_pointColumns <= MAX_POINTS && g_pointRows <= MAX_POINTS && x >= 1 &&
           x <= g_pointColumns - 1 && y >= 1 && y <= g_pointRows - 1;
}

// A pause is made only between a human and the computer, so a game of two computers runs at
// full speed and the human can follow each computer line.
void computerPause() {
    if (g_players[0].controller + g_players[1].controller ==
        CONTROLLER_HUMAN + CONTROLLER_COMPUTER) {
        Sleep(COMPUTER_PAUSE_MS);
    }
}

void drawMoveCircle(HDC dc, int32_t px, int32_t py) {
    const int32_t cx = px * g_cellWidth + g_cellWidth / 2;
    const int32_t cy = py * g_cellHeight + g_cellHeight / 2;
    Ellipse(dc, cx - 6, cy - 6, cx + 6, cy + 6);
}

} // namespace

int32_t measureChain(int32_t x, int32_t y, int32_t side) {
    g_chainIsLoop = 0;
    int32_t count = 0;
    if (!isBoxOfGrid(x, y)) {
        return count;
    }
    const int32_t startX = x;
    const int32_t startY = y;
    int32_t view = g_board[x][y];
    if (walkSideCount(view) == 2) {
        view |= side;
    }
    for (;;) {
        int32_t nx = x;
        int32_t ny = y;
        int32_t enteredBy = 0;
        if (!lookAcross(view, nx, ny, enteredBy)) {
            return count;
        }
        ++count;
        g_lastSideCount = walkSideCount(g_board[nx][ny]);
        const bool moved = g_lastSideCount == 2;
        if (moved) {
            x = nx;
            y = ny;
        }
        if (x == startX && y == startY && count > 1) {
            g_chainIsLoop = 1;
            return count;
        }
        if (!moved) {
            return count;
        }
        view = g_board[x][y] | enteredBy;
    }
}

int32_t playChainHandout(int32_t x, int32_t y, HWND window) {
    if (!isBoxOfGrid(x, y) || countSides(g_board[x][y]) != 3) {
        return 0; // only a three-sided box starts a hand-out; nothing is drawn
    }
    int32_t view = g_board[x][y];
    int32_t entrySide = ALL_SIDES - (view & ALL_SIDES);
    for (;;) {
        int32_t nx = x;
        int32_t ny = y;
        int32_t enteredBy = 0;
        if (!lookAcross(view, nx, ny, enteredBy) || countSides(g_board[nx][ny]) != 2) {
            break;
        }
        x = nx;
        y = ny;
        entrySide = enteredBy;
        view = g_board[x][y] | entrySide;
    }
    return playBoxSide(x, y, entrySide, window);
}

int32_t playBoxSide(int32_t x, int32_t y, int32_t side, HWND window) {
    HDC dc = GetDC(window);
    HGDIOBJ previousBrush = SelectObject(dc, GetStockObject(HOLLOW_BRUSH));
    computerPause();

    // The first point is always the upper or the left end of the side.
    int32_t x1 = x - 1;
    int32_t y1 = y - 1;
    int32_t x2 = x;
    int32_t y2 = y;
    bool known = true;
    switch (side) {
    case SIDE_TOP:
        y2 = y - 1;
        break;
    case SIDE_RIGHT:
        x1 = x;
        break;
    case SIDE_BOTTOM:
        y1 = y;
        break;
    case SIDE_LEFT:
        x2 = x - 1;
        break;
    default:
        known = false;
        break;
    }
    // A box off the grid would give points off the grid, which addLine must never see.
    if (!known || !isBoxOfGrid(x, y) || addLine(x1, y1, x2, y2) == 0) {
        SelectObject(dc, previousBrush);
        ReleaseDC(window, dc);
        return 0;
    }

    drawMoveCircle(dc, x1, y1);
    computerPause();
    drawMoveCircle(dc, x2, y2);
    computerPause();
    SelectObject(dc, previousBrush);
    ReleaseDC(window, dc);

    lineRect(x1, y1, x2, y2);
    return claimCompletedBoxes(x1, y1, x2, y2, window);
}
