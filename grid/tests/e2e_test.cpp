// A whole 6 by 6 game between two humans, played with the mouse.
#include "vumo_fixture.h"

#include <algorithm>
#include <random>

namespace {

using namespace vumo_test;

struct Line {
    int x1, y1, x2, y2;
};

class WholeGame : public VumoTest {};

TEST_F(WholeGame, TwoHumansPlayToTheEnd) {
    g_options.pointColumns = 6;
    g_options.pointRows = 6;
    start(640, 400); // 400 by 340: cells 66 by 56
    ASSERT_EQ(g_cellWidth, 66);
    ASSERT_EQ(g_cellHeight, 56);

    std::vector<Line> lines;
    for (int x = 0; x < 6; ++x)
        for (int y = 0; y < 6; ++y) {
            if (x < 5)
                lines.push_back({x, y, x + 1, y});
            if (y < 5)
                lines.push_back({x, y + 1, x, y}); // drawn upwards: the other point order
        }
    std::shuffle(lines.begin(), lines.end(), std::mt19937(99));
    ASSERT_EQ(lines.size(), 60u);

    // Our own count of the game, independent of the board's cells.
    int sides[6][6] = {};
    int owner[6][6] = {};
    int scores[2] = {0, 0};
    int mover = 0;
    for (const Line& l : lines) {
        ASSERT_EQ(status()[2], "Turn:  Player " + std::to_string(mover + 1));
        playLine(l.x1, l.y1, l.x2, l.y2);
        int closed = 0;
        auto touch = [&](int bx, int by) {
            if (bx < 1 || by < 1 || bx > 5 || by > 5)
                return;
            if (++sides[bx][by] == 4) {
                owner[bx][by] = mover + 1;
                ++closed;
            }
        };
        if (l.y1 == l.y2) {
            int x = std::max(l.x1, l.x2);
            touch(x, l.y1);
            touch(x, l.y1 + 1);
        } else {
            int y = std::max(l.y1, l.y2);
            touch(l.x1, y);
            touch(l.x1 + 1, y);
        }
        scores[mover] += closed;
        if (closed == 0)
            mover ^= 1;
    }
    EXPECT_EQ(host::testing::beepCount(), 0);
    EXPECT_EQ(g_newGamePending, 1);
    EXPECT_EQ(g_players[0].score, scores[0]);
    EXPECT_EQ(g_players[1].score, scores[1]);
    EXPECT_EQ(scores[0] + scores[1], 25);
    EXPECT_EQ(
        status(),
        (std::vector<std::string>{
            "Player 1:  " + std::to_string(scores[0]), "Player 2:  " + std::to_string(scores[1]),
            std::string("Game over\tPlayer ") + (scores[0] > scores[1] ? "1" : "2") + " wins"}));

    // The picture: every box's mark in its owner's colour, every bar drawn, no circle left.
    for (int bx = 1; bx <= 5; ++bx)
        for (int by = 1; by <= 5; ++by) {
            EXPECT_EQ(screen(bx * 66, by * 56), owner[bx][by] == 1 ? RED : BLUE)
                << "box " << bx << "," << by;
            EXPECT_EQ(g_board[bx][by], owner[bx][by] == 1 ? 0x4F : 0x8F);
        }
    for (int x = 0; x < 5; ++x)
        for (int y = 0; y < 6; ++y) {
            COLORREF c = screen(x * 66 + 33 + 33, y * 56 + 28); // middle of a horizontal bar
            EXPECT_TRUE(c == RED || c == BLUE) << "bar right of " << x << "," << y;
        }
    for (int x = 0; x < 6; ++x)
        for (int y = 0; y < 5; ++y) {
            COLORREF c = screen(x * 66 + 33, y * 56 + 28 + 28); // middle of a vertical bar
            EXPECT_TRUE(c == RED || c == BLUE) << "bar below " << x << "," << y;
        }
    EXPECT_EQ(pixelsDifferingFromBuffer(), 0);

    // Every line is drawn now: a further try is refused with the beep.
    playLine(0, 0, 1, 0);
    EXPECT_EQ(host::testing::beepCount(), 1);
    // The next resize starts a fresh game on a clean board.
    resizeAboveStatus(600, 400);
    EXPECT_EQ(g_newGamePending, 0);
    EXPECT_EQ(screen(66, 56), buffer(66, 56));
    EXPECT_EQ(buffer(66, 56), WHITE);
    EXPECT_EQ(status()[2], "Turn:  Player 1");
}

} // namespace
