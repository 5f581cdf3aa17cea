// vumo's drawing costs: a full relayout of the largest board, and one human move.
#include "host/testing.h"
#include "vumo/main_window.h"
#include "vumo/model.h"
#include "vumo/render.h"
#include "win32/testing.h"

#include "full_board.h"

#include <cstdlib>
#include <cstring>

#include <benchmark/benchmark.h>

namespace {

// vumo on the virtual clock with a board of 100 * scale by 85 * scale pixels.
HWND startBoard(int columns, int rows, int scale) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    win32::testing::reset();
    resetModelState();
    resetWindowState();
    g_options.controllerTwo = CONTROLLER_HUMAN;
    g_options.pointColumns = columns;
    g_options.pointRows = rows;
    HWND mainWnd = startVumo(GetModuleHandleA(nullptr), SW_SHOWDEFAULT);
    win32::testing::pumpMessages();
    RECT status;
    GetWindowRect(g_statusWnd, &status);
    win32::testing::resizeClient(mainWnd, 100 * scale, 85 * scale + status.bottom - status.top);
    win32::testing::pumpMessages();
    return mainWnd;
}

void BM_LayoutFullBoard24By24AtScale8(benchmark::State& state) {
    startBoard(24, 24, 8);
    fillBoard();
    for (auto _ : state) {
        layoutBoard(g_boardWnd, 800, 680);
        win32::testing::pumpMessages();
    }
}
BENCHMARK(BM_LayoutFullBoard24By24AtScale8)->Unit(benchmark::kMillisecond);

LPARAM at(int x, int y) {
    return MAKELPARAM(x * g_cellWidth + g_cellWidth / 2, y * g_cellHeight + g_cellHeight / 2);
}

// A human line that closes a box: two presses and two releases, with the hover circles, the
// bar, the mark, their copies to the window and the bookkeeping. withPaints adds the paints that
// follow (the cells that erase the circles, and the main window with the status bar).
void humanMove(benchmark::State& state, bool withPaints) {
    startBoard(8, 8, 4);
    for (auto _ : state) {
        state.PauseTiming();
        win32::testing::pumpMessages();
        std::memset(g_board, 0, sizeof g_board);
        addLine(0, 0, 1, 0);
        addLine(1, 0, 1, 1);
        addLine(0, 0, 0, 1);
        g_players[0].score = g_players[1].score = 0;
        g_currentPlayer = 0;
        state.ResumeTiming();
        SendMessageA(g_boardWnd, WM_LBUTTONDOWN, MK_LBUTTON, at(0, 1));
        SendMessageA(g_boardWnd, WM_LBUTTONUP, 0, at(0, 1));
        SendMessageA(g_boardWnd, WM_LBUTTONDOWN, MK_LBUTTON, at(1, 1));
        SendMessageA(g_boardWnd, WM_LBUTTONUP, 0, at(1, 1));
        if (withPaints)
            win32::testing::pumpMessages();
    }
}
void BM_HumanMoveClosingABox(benchmark::State& state) {
    humanMove(state, false);
}
BENCHMARK(BM_HumanMoveClosingABox)->Unit(benchmark::kMicrosecond);
void BM_HumanMoveClosingABoxWithPaints(benchmark::State& state) {
    humanMove(state, true);
}
BENCHMARK(BM_HumanMoveClosingABoxWithPaints)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
