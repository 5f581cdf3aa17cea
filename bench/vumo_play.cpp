// vumo as its players start it, but between two computers on a 24 by 24 board, and a new game as
// soon as one ends, so that a span of any length is all play. For bench/idle_cpu.sh; writes one
// line to stdout for every game that ends.
#include "vumo/board_window.h"
#include "vumo/main_window.h"
#include "vumo/model.h"
#include "vumo/render.h"

#include "host/host.h"

#include <cstdio>

int main(int argc, char** argv) {
    host::initApp(argc, argv);
    g_options.controllerOne = CONTROLLER_COMPUTER;
    g_options.controllerTwo = CONTROLLER_COMPUTER;
    g_options.pointColumns = MAX_POINTS;
    g_options.pointRows = MAX_POINTS;
    const std::int64_t start = host::nowMs();
    host::addTimer(250, [start] {
        // A finished game waits for File > New Game, which asks nothing once the game is over.
        if (g_boardWnd && g_newGamePending && g_gameStarted) {
            std::printf("game over after %.1f s\n", double(host::nowMs() - start) / 1000);
            std::fflush(stdout);
            PostMessageA(GetParent(g_boardWnd), WM_COMMAND, IDM_NEW_GAME, 0);
        }
    });
    return WinMain(GetModuleHandleA(nullptr), nullptr, nullptr, SW_SHOWDEFAULT);
}
