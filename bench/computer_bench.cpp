// The computer player's cost: one move choice on 24 by 24 boards at the opening, in the middle
// game and in the end games that walk the most, how that grows with the board, whole games between
// two computers, and a long soak of checked games.
#include "computer_fixture.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <set>
#include <tuple>

using namespace fixture;

namespace {

// Everything a move reads and writes, to put back before each timed move.
struct Game {
    Snapshot board;
    PlayerState players[2];
    int currentPlayer, safeOnEmpty, safeOnOneSided, newGamePending;
};
Game saveGame() {
    Game g{snapshot(),       {g_players[0], g_players[1]},
           g_currentPlayer,  g_safeOnEmpty,
           g_safeOnOneSided, g_newGamePending};
    return g;
}
void restoreGame(const Game& g) {
    std::memcpy(g_board, g.board.data(), sizeof g_board);
    g_players[0] = g.players[0];
    g_players[1] = g.players[1];
    g_currentPlayer = g.currentPlayer;
    g_safeOnEmpty = g.safeOnEmpty;
    g_safeOnOneSided = g.safeOnOneSided;
    g_newGamePending = g.newGamePending;
}

// Draws every line of a size by size board but the open ones and claims the boxes that are then
// complete, so the open lines alone shape the runs and rings.
void buildFromOpenLines(int size, const std::set<std::tuple<int, int, int, int>>& open) {
    newBoard(size, size);
    for (int x = 1; x < size; ++x) {
        for (int y = 1; y < size; ++y) {
            for (int side : {SIDE_TOP, SIDE_RIGHT, SIDE_BOTTOM, SIDE_LEFT}) {
                const Line l = sideLine(x, y, side);
                if (!open.count({l.x1, l.y1, l.x2, l.y2})) {
                    addLine(l.x1, l.y1, l.x2, l.y2);
                }
            }
        }
    }
    int n = 0;
    for (int x = 1; x < size; ++x) {
        for (int y = 1; y < size; ++y) {
            if (g_board[x][y] == ALL_SIDES) {
                g_board[x][y] |= n % 2 == 0 ? OWNER_ONE : OWNER_TWO;
                ++g_players[n % 2].score;
                ++n;
            }
        }
    }
    g_safeOnEmpty = g_safeOnOneSided = 0;
}

void openLine(std::set<std::tuple<int, int, int, int>>& open, int x, int y, int side) {
    const Line l = sideLine(x, y, side);
    open.insert({l.x1, l.y1, l.x2, l.y2});
}

// One run snaking along the first snakeRows rows of boxes, row by row, open at both ends to the
// border; below it the 2 by 2 rings that fit. Boxes in neither are claimed.
void snakeAndRings(int size, int snakeRows) {
    const int boxes = size - 1;
    std::set<std::tuple<int, int, int, int>> open;
    openLine(open, 1, 1, SIDE_LEFT);
    for (int y = 1; y <= snakeRows; ++y) {
        for (int x = 1; x < boxes; ++x) {
            openLine(open, x, y, SIDE_RIGHT);
        }
        if (y < snakeRows) {
            openLine(open, y % 2 == 1 ? boxes : 1, y, SIDE_BOTTOM);
        }
    }
    openLine(open, snakeRows % 2 == 1 ? boxes : 1, snakeRows,
             snakeRows % 2 == 1 ? SIDE_RIGHT : SIDE_LEFT);
    for (int y = snakeRows + 1; y + 1 <= boxes; y += 2) {
        for (int x = 1; x + 1 <= boxes; x += 2) {
            openLine(open, x, y, SIDE_RIGHT);
            openLine(open, x, y, SIDE_BOTTOM);
            openLine(open, x + 1, y, SIDE_BOTTOM);
            openLine(open, x, y + 1, SIDE_RIGHT);
        }
    }
    buildFromOpenLines(size, open);
}

// A game between two computers from a fixed seed, stopped before the move at which done() first
// holds.
template <typename Done> void playUntil(int size, unsigned seed, HWND window, Done done) {
    std::srand(seed);
    newBoard(size, size);
    int lines = 0;
    while (g_newGamePending == 0 && !done(lines)) {
        computerTurn(window);
        ++lines;
    }
}

// Gives the window a back buffer for the board, so the marks of claimed boxes are drawn too.
void layOut(HWND window) {
    g_startNotifyPending = 0;
    layoutBoard(window, 400, 340);
}

int allLines(int size) {
    return 2 * size * (size - 1);
}

void timeMoves(benchmark::State& state, HWND window) {
    layOut(window);
    const Game g = saveGame();
    std::srand(1);
    for (auto _ : state) {
        restoreGame(g);
        benchmark::DoNotOptimize(chooseComputerMove(window));
    }
    restoreGame(g);
}

void BM_ChooseOpening(benchmark::State& state) {
    const HWND window = testWindow();
    newBoard(static_cast<int>(state.range(0)), static_cast<int>(state.range(0)));
    timeMoves(state, window);
}
BENCHMARK(BM_ChooseOpening)->Arg(6)->Arg(12)->Arg(18)->Arg(24)->Unit(benchmark::kMicrosecond);

void BM_ChooseMiddleGame(benchmark::State& state) {
    const HWND window = testWindow();
    const int size = static_cast<int>(state.range(0));
    playUntil(size, 7, window, [&](int lines) { return lines * 10 >= allLines(size) * 4; });
    timeMoves(state, window);
}
BENCHMARK(BM_ChooseMiddleGame)->Arg(6)->Arg(12)->Arg(18)->Arg(24)->Unit(benchmark::kMicrosecond);

// The first move with no safe line left: both safe searches fail, then every run is measured.
void BM_ChooseFirstSacrifice(benchmark::State& state) {
    const HWND window = testWindow();
    const int size = static_cast<int>(state.range(0));
    playUntil(size, 7, window, [](int) { return threeSidedBoxes() == 0 && !safeLineExists(); });
    timeMoves(state, window);
}
BENCHMARK(BM_ChooseFirstSacrifice)
    ->Arg(6)
    ->Arg(12)
    ->Arg(18)
    ->Arg(24)
    ->Unit(benchmark::kMicrosecond);

// A sacrifice with a snake over the upper half and rings below it.
void BM_ChooseSnakeAndRings(benchmark::State& state) {
    const HWND window = testWindow();
    const int size = static_cast<int>(state.range(0));
    snakeAndRings(size, (size - 1) / 2);
    timeMoves(state, window);
}
BENCHMARK(BM_ChooseSnakeAndRings)->Arg(6)->Arg(12)->Arg(18)->Arg(24)->Unit(benchmark::kMicrosecond);

// The longest run there can be: one snake through every box. Every box's run is walked twice
// from that box, so this is the most walking a move can do.
void BM_ChooseOneSnake(benchmark::State& state) {
    const HWND window = testWindow();
    const int size = static_cast<int>(state.range(0));
    snakeAndRings(size, size - 1);
    timeMoves(state, window);
}
BENCHMARK(BM_ChooseOneSnake)->Arg(6)->Arg(12)->Arg(18)->Arg(24)->Unit(benchmark::kMicrosecond);

// A capture at the head of that snake: its chain and every run are walked.
void BM_ChooseCaptureAtSnakeHead(benchmark::State& state) {
    const HWND window = testWindow();
    const int size = static_cast<int>(state.range(0));
    snakeAndRings(size, size - 1);
    drawSides(1, 1, SIDE_LEFT);
    timeMoves(state, window);
}
BENCHMARK(BM_ChooseCaptureAtSnakeHead)->Arg(24)->Unit(benchmark::kMicrosecond);

void BM_WholeGame(benchmark::State& state) {
    const HWND window = testWindow();
    const int size = static_cast<int>(state.range(0));
    unsigned seed = 1;
    int lines = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::srand(seed++);
        newBoard(size, size);
        layOut(window);
        state.ResumeTiming();
        while (g_newGamePending == 0) {
            computerTurn(window);
            ++lines;
        }
    }
    state.counters["lines"] = benchmark::Counter(lines, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WholeGame)->Arg(6)->Arg(12)->Arg(18)->Arg(24)->Unit(benchmark::kMillisecond);

// Checked games on every grid shape in turn, every column count with every row count, as the
// soak test plays them but many more.
void BM_SoakCheckedGames(benchmark::State& state) {
    const HWND window = testWindow();
    unsigned seed = 1000;
    int columns = MIN_POINTS;
    int rows = MIN_POINTS;
    for (auto _ : state) {
        std::srand(seed++);
        newBoard(columns, rows);
        while (g_newGamePending == 0) {
            const Snapshot before = snapshot();
            const int mover = g_currentPlayer;
            const int score = g_players[mover].score;
            const int n = computerTurn(window);
            if (linesSince(before).size() != 1 || g_players[mover].score - score != n ||
                !boardIsSound()) {
                state.SkipWithError("a move broke the board");
                return;
            }
        }
        if (g_players[0].score + g_players[1].score != boxCount()) {
            state.SkipWithError("a game ended with boxes unclaimed");
            return;
        }
        rows = rows == MAX_POINTS ? MIN_POINTS : rows + 2;
        if (rows == MIN_POINTS) {
            columns = columns == MAX_POINTS ? MIN_POINTS : columns + 2;
        }
    }
}
BENCHMARK(BM_SoakCheckedGames)->Iterations(2000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
