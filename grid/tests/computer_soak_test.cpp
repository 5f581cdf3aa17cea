// Games between two computers on every grid size, checked after every line.
#include "computer_fixture.h"

#include <cstdlib>

using namespace fixture;

namespace {

TEST(ComputerSoak, GamesOnEveryGridSizeKeepTheBoardSound) {
    const HWND window = testWindow();
    resetModelState();
    unsigned seed = 1;
    for (int columns = MIN_POINTS; columns <= MAX_POINTS; columns += 2) {
        for (int game = 0; game < 4; ++game) {
            // Square boards and a spread of the other shapes.
            const int rows = game == 0 ? columns : MIN_POINTS + 2 * ((columns / 2 + game * 3) % 10);
            SCOPED_TRACE(::testing::Message() << columns << " by " << rows << ", seed " << seed);
            std::srand(seed++);
            newBoard(columns, rows);
            playCheckedGame(window);
            if (::testing::Test::HasFailure()) {
                return;
            }
        }
    }
}

// Against a player who draws any line at random, the computer finds chains and runs in every
// state a board can reach: many three-sided boxes at once, boxes left untaken, flags cleared by
// the computer while the other player changes the board.
TEST(ComputerSoak, GamesAgainstACarelessPlayerKeepTheBoardSound) {
    const HWND window = testWindow();
    resetModelState();
    unsigned seed = 500;
    for (int columns = MIN_POINTS; columns <= MAX_POINTS; columns += 2) {
        for (int game = 0; game < 3; ++game) {
            const int rows = MIN_POINTS + 2 * ((columns / 2 + game * 4) % 10);
            SCOPED_TRACE(::testing::Message() << columns << " by " << rows << ", seed " << seed);
            std::srand(seed++);
            newBoard(columns, rows);
            playCheckedGame(window, true);
            if (::testing::Test::HasFailure()) {
                return;
            }
        }
    }
}

} // namespace
