// The computer player's move choice: capture or hand out, else a safe side, else the smallest
// sacrifice.
#include "vumo/computer.h"

#include "vumo/model.h"

#include <cstdlib>

namespace {

// Number of two-sided boxes in the run (or ring) of the two-sided box e: one walk each way from e
// itself. Every two-sided box is measured by its own two walks, so the walk results a move leaves
// are those of the last two-sided box's second walk. A snake through all 529 boxes of the largest
// board costs the square of its length in walk steps, still under a millisecond.
int32_t runLength(const BoxEntry& e) {
    int32_t firstSide = 0;
    int32_t secondSide = 0;
    switch (g_board[e.x][e.y]) {
    case 3: // top, right drawn
        firstSide = SIDE_LEFT;
        secondSide = SIDE_BOTTOM;
        break;
    case 5: // top, bottom
        firstSide = SIDE_RIGHT;
        secondSide = SIDE_LEFT;
        break;
    case 6: // right, bottom
        firstSide = SIDE_LEFT;
        secondSide = SIDE_TOP;
        break;
    case 9: // top, left
        firstSide = SIDE_RIGHT;
        secondSide = SIDE_BOTTOM;
        break;
    case 10: // right, left
        firstSide = SIDE_BOTTOM;
        secondSide = SIDE_TOP;
        break;
    case 12: // bottom, left
        firstSide = SIDE_RIGHT;
        secondSide = SIDE_TOP;
        break;
    }
    // Two statements, so the walks run in this order and the loop flag is the second walk's.
    const int32_t first = measureChain(e.x, e.y, firstSide);
    const int32_t sum = first + measureChain(e.x, e.y, secondSide);
    // Around a ring each walk counts the whole ring; otherwise both walks count the box itself.
    return g_chainIsLoop == 1 ? sum / 2 : sum - 1;
}

// Gives each entry its safe-side mask and returns the number of safe sides over the list. A side
// is safe when the cell across it has fewer than two sides, so drawing it leaves no three-sided
// box; the drawn side of a one-sided box is never offered.
int32_t markSafeSides(BoxEntry* list, int32_t count) {
    int32_t total = 0;
    for (int32_t i = 0; i < count; ++i) {
        BoxEntry& e = list[i];
        const int32_t value = g_board[e.x][e.y];
        const struct {
            int32_t side;
            int32_t x;
            int32_t y;
        } across[4] = {{SIDE_LEFT, e.x - 1, e.y},
                       {SIDE_RIGHT, e.x + 1, e.y},
                       {SIDE_BOTTOM, e.x, e.y + 1},
                       {SIDE_TOP, e.x, e.y - 1}};
        e.measure = 0;
        for (const auto& a : across) {
            if (value != a.side && countSides(g_board[a.x][a.y]) < 2) {
                e.measure |= a.side;
                ++total;
            }
        }
        if (e.measure == 0) {
            e.measure = NO_SAFE_SIDE;
        }
    }
    return total;
}

// Picks an entry with a safe side, each equally likely, then one of its safe sides.
void chooseSafeSide(const BoxEntry* list, int32_t count, int32_t& index, int32_t& side) {
    do {
        index = std::rand() % count;
    } while (list[index].measure == NO_SAFE_SIDE);
    do {
        side = 1 << (std::rand() % 4);
    } while ((list[index].measure & side) == 0);
}

// The side of a sacrificed two-sided box: where the run turns back on itself, the side shared
// with the neighbour; otherwise a fixed open side.
int32_t sacrificeSide(const BoxEntry& s) {
    switch (g_board[s.x][s.y]) {
    case 3:
        return g_board[s.x - 1][s.y] == 9 ? SIDE_LEFT : SIDE_BOTTOM;
    case 5:
        return SIDE_RIGHT;
    case 6:
        return g_board[s.x][s.y - 1] == 3 ? SIDE_TOP : SIDE_LEFT;
    case 9:
        return g_board[s.x + 1][s.y] == 3 ? SIDE_RIGHT : SIDE_BOTTOM;
    case 10:
        return SIDE_TOP;
    case 12:
        return g_board[s.x][s.y - 1] == 9 ? SIDE_TOP : SIDE_RIGHT;
    }
    return 0;
}

} // namespace

int32_t chooseComputerMove(HWND window) {
    // The lists and the looks across each box's sides stay inside the board array only for the
    // grid sizes a game can have.
    if (g_pointColumns > MAX_POINTS || g_pointRows > MAX_POINTS) {
        return 0;
    }
    // Step 1: the unclaimed boxes by side count, column by column, each from the top.
    BoxEntry lists[4][BOX_LIST_CAPACITY];
    int32_t counts[4] = {0, 0, 0, 0};
    for (int32_t x = 1; x <= g_pointColumns - 1; ++x) {
        for (int32_t y = 1; y <= g_pointRows - 1; ++y) {
            const int32_t k = countSides(g_board[x][y]);
            if (k == 4) {
                continue;
            }
            lists[k][counts[k]++] = BoxEntry{x, y, 0, 0};
        }
    }
    BoxEntry* const emptyList = lists[0];
    BoxEntry* const oneSidedList = lists[1];
    BoxEntry* const twoSidedList = lists[2];
    BoxEntry* const threeSidedList = lists[3];

    // Step 2: a box has three sides.
    if (counts[3] > 0) {
        int32_t c = 0;
        for (int32_t i = 0; i < counts[3]; ++i) {
            BoxEntry& e = threeSidedList[i];
            e.measure = measureChain(e.x, e.y, 0);
            e.endSideCount = g_lastSideCount;
            if (e.measure < threeSidedList[c].measure) {
                c = i;
            }
        }
        const BoxEntry& capture = threeSidedList[c];

        int32_t shortRuns = 0;
        for (int32_t i = 0; i < counts[2]; ++i) {
            if (runLength(twoSidedList[i]) <= 2) {
                ++shortRuns;
            }
        }
        const bool noSafeLeft =
            (g_safeOnEmpty == 0 || counts[0] == 0) && (g_safeOnOneSided == 0 || counts[1] == 0);
        const bool manyLeft =
            (g_pointColumns - 1) * (g_pointRows - 1) > g_players[0].score + g_players[1].score + 3;

        const int32_t value = g_board[capture.x][capture.y];
        const int32_t openSide = ALL_SIDES - value;

        // Leave two: hand the opponent the pair of this two-box chain, taken by one line.
        if (counts[3] == 1 && capture.measure == 2 && noSafeLeft && shortRuns == 1 && manyLeft) {
            int32_t nx = capture.x;
            int32_t ny = capture.y;
            int32_t facing = 0;
            switch (openSide) {
            case SIDE_LEFT:
                nx -= 1;
                facing = SIDE_RIGHT;
                break;
            case SIDE_BOTTOM:
                ny += 1;
                facing = SIDE_TOP;
                break;
            case SIDE_RIGHT:
                nx += 1;
                facing = SIDE_LEFT;
                break;
            case SIDE_TOP:
                ny -= 1;
                facing = SIDE_BOTTOM;
                break;
            }
            return playBoxSide(nx, ny, ALL_SIDES - (g_board[nx][ny] + facing), window);
        }

        // Leave four: split a closed run of four into two pairs.
        if (capture.endSideCount == 3 && capture.measure == 3 && noSafeLeft && manyLeft) {
            return playChainHandout(capture.x, capture.y, window);
        }

        return playBoxSide(capture.x, capture.y, openSide, window);
    }

    // Step 3: a safe side of an empty box.
    if (counts[0] > 0) {
        if (markSafeSides(emptyList, counts[0]) == 0) {
            g_safeOnEmpty = 0;
        } else {
            int32_t i = 0;
            int32_t side = 0;
            chooseSafeSide(emptyList, counts[0], i, side);
            return playBoxSide(emptyList[i].x, emptyList[i].y, side, window);
        }
    }

    // Step 4: a safe side of a one-sided box.
    if (counts[1] > 0) {
        if (markSafeSides(oneSidedList, counts[1]) == 0) {
            g_safeOnOneSided = 0;
        } else {
            int32_t i = 0;
            int32_t side = 0;
            chooseSafeSide(oneSidedList, counts[1], i, side);
            return playBoxSide(oneSidedList[i].x, oneSidedList[i].y, side, window);
        }
    }

    // Step 5: every box is claimed.
    if (counts[2] == 0) {
        return 0;
    }

    // Step 6: sacrifice the shortest run.
    int32_t s = 0;
    for (int32_t i = 0; i < counts[2]; ++i) {
        BoxEntry& e = twoSidedList[i];
        e.measure = runLength(e);
        if (e.measure < twoSidedList[s].measure) {
            s = i;
        }
    }
    const BoxEntry& sacrifice = twoSidedList[s];
    return playBoxSide(sacrifice.x, sacrifice.y, sacrificeSide(sacrifice), window);
}
