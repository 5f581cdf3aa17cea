// A finished board for vumo's benchmarks: every line drawn and every box owned.
#pragma once

#include "vumo/main_window.h"
#include "vumo/model.h"

// Every line drawn and every box owned, alternately.
inline void fillBoard() {
    for (int x = 0; x < g_pointColumns; ++x)
        for (int y = 0; y < g_pointRows; ++y) {
            if (x + 1 < g_pointColumns)
                addLine(x, y, x + 1, y);
            if (y + 1 < g_pointRows)
                addLine(x, y, x, y + 1);
        }
    for (int x = 1; x < g_pointColumns; ++x)
        for (int y = 1; y < g_pointRows; ++y)
            g_board[x][y] |= (x + y) % 2 ? OWNER_ONE : OWNER_TWO;
}
