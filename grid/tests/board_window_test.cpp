// The board window: mapping the mouse to points, the human's two releases, the move timer.
#include "vumo/board_window.h"
#include "vumo_fixture.h"

#include <random>

namespace {

using namespace vumo_test;

class BoardWindow : public VumoTest {
  protected:
    void SetUp() override {
        VumoTest::SetUp();
        start(); // 400 by 340 board, 8 by 8 points: cells 50 by 42
    }
    static bool ringAround(int x, int y) {
        return screen(centre(x, y).x - 6, centre(x, y).y) == BLACK;
    }
    int drawnLines() {
        int n = 0;
        for (auto& column : g_board)
            for (auto cell : column)
                n += countSides(cell);
        return n / 2;
    }
};

TEST_F(BoardWindow, PressPutsAHoverCircleOnThePointAndItsCellIsKnown) {
    pressAt(130, 100);
    EXPECT_EQ(g_hoverPoint.x, 2);
    EXPECT_EQ(g_hoverPoint.y, 2);
    // The ring's bounding square runs from (119, 99) to (131, 111).
    EXPECT_EQ(screen(119, 105), BLACK);
    EXPECT_EQ(screen(125, 99), BLACK);
    EXPECT_EQ(screen(125, 105), RED);
    EXPECT_EQ(buffer(119, 105), WHITE); // straight onto the window, never into the buffer
    RECT cell = pointCell(g_hoverPoint);
    EXPECT_EQ(cell.left, 100);
    EXPECT_EQ(cell.top, 84);
    EXPECT_EQ(cell.right, 150);
    EXPECT_EQ(cell.bottom, 126);
    // Dragging on moves the circle and repaints the old cell.
    dragTo(180, 100);
    EXPECT_EQ(g_hoverPoint.x, 3);
    EXPECT_FALSE(ringAround(2, 2));
    EXPECT_TRUE(ringAround(3, 2));
    // A move without the button does nothing.
    win32::testing::mouseMove(g_boardWnd, 230, 100, 0);
    EXPECT_EQ(g_hoverPoint.x, 3);
}

TEST_F(BoardWindow, PressesInTheEdgeStripDoNothing) {
    pressAt(130, 338); // the 4-pixel strip below the last row
    EXPECT_EQ(g_hoverPoint.x, -1);
    EXPECT_EQ(g_hoverPoint.y, -1);
    EXPECT_EQ(pixelsDifferingFromBuffer(), 0);
}

TEST_F(BoardWindow, TheFirstPointIsThePointLastPressedOrDraggedOver) {
    pressAt(centre(2, 2).x, centre(2, 2).y);
    dragTo(centre(3, 2).x, centre(3, 2).y);
    releaseAt(398, 338); // in the edge strip
    EXPECT_EQ(g_firstPointChosen, 1);
    EXPECT_EQ(g_firstPoint.x, 3);
    EXPECT_EQ(g_firstPoint.y, 2);
    EXPECT_EQ(g_hoverPoint.x, -1);
    EXPECT_TRUE(ringAround(3, 2)); // stays as the mark of the chosen point
    clickPoint(3, 3);
    EXPECT_EQ(g_board[3][3], SIDE_RIGHT);
    EXPECT_EQ(g_board[4][3], SIDE_LEFT);
    EXPECT_EQ(g_firstPointChosen, 0);
    EXPECT_EQ(g_currentPlayer, 1);
    EXPECT_EQ(pixelsDifferingFromBuffer(), 0); // both circles gone
    EXPECT_EQ(host::testing::beepCount(), 0);
}

TEST_F(BoardWindow, RefusedSecondReleasesBeepAndKeepTheTurn) {
    struct Case {
        const char* what;
        void (*act)(BoardWindow&);
    };
    Case cases[] = {
        {"the first point again",
         [](BoardWindow& t) {
             t.clickPoint(2, 2);
             t.clickPoint(2, 2);
         }},
        {"a diagonal",
         [](BoardWindow& t) {
             t.clickPoint(2, 2);
             t.clickPoint(3, 3);
         }},
        {"a line already drawn",
         [](BoardWindow& t) {
             t.playLine(2, 2, 3, 2); // player one; turn passes to two
             t.playLine(3, 2, 2, 2); // two tries the same line
         }},
        {"no hover point at the first release",
         [](BoardWindow& t) {
             t.pressAt(130, 338);
             t.releaseAt(130, 338);
             t.clickPoint(2, 2);
         }},
        {"second release in the edge strip beside the last row",
         [](BoardWindow& t) {
             t.clickPoint(3, 7);
             t.pressAt(centre(3, 7).x, 338);
             t.releaseAt(centre(3, 7).x, 338);
         }},
        {"drag back onto the chosen point",
         [](BoardWindow& t) {
             t.clickPoint(2, 2);
             t.pressAt(centre(4, 4).x, centre(4, 4).y);
             t.dragTo(centre(2, 2).x, centre(2, 2).y);
             t.releaseAt(centre(2, 2).x, centre(2, 2).y);
         }},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        int before = drawnLines();
        int mover = -1;
        // The player to move at the refused release.
        c.act(*this);
        mover = g_currentPlayer;
        EXPECT_EQ(host::testing::beepCount(), 1);
        EXPECT_EQ(g_gameStarted, 1);
        EXPECT_EQ(g_firstPointChosen, 0);
        EXPECT_EQ(g_hoverPoint.x, -1);
        EXPECT_LE(drawnLines(), before + 1);
        EXPECT_EQ(g_players[0].score + g_players[1].score, 0);
        EXPECT_EQ(mover, g_currentPlayer);
        EXPECT_EQ(pixelsDifferingFromBuffer(), 0) << "circles left on the board";
        TearDown();
    }
}

TEST_F(BoardWindow, ReleasesOnAComputersTurnAreIgnoredButPressesStillMoveTheCircle) {
    VumoTest::SetUp();
    g_options.controllerOne = CONTROLLER_COMPUTER; // a computer that (here) never moves
    start();
    ASSERT_EQ(g_currentPlayer, 0);
    EXPECT_EQ(g_startNotifyPending, 0);
    pressAt(130, 100);
    EXPECT_EQ(g_hoverPoint.x, 2);
    releaseAt(130, 100);
    EXPECT_EQ(g_firstPointChosen, 0);
    EXPECT_EQ(g_hoverPoint.x, 2); // kept
    EXPECT_EQ(g_gameStarted, 0);
    EXPECT_EQ(host::testing::beepCount(), 0);
}

TEST_F(BoardWindow, ComputerAsPlayerOneKeepsTheFirstMoveThroughTheStartNotifications) {
    VumoTest::SetUp();
    g_options.controllerOne = CONTROLLER_COMPUTER;
    start();
    EXPECT_EQ(g_currentPlayer, 0);
    EXPECT_EQ(g_startNotifyPending, 0);
    EXPECT_EQ(status()[2], "Turn:  Player 1");
    // Later layouts of the same game send nothing: the turn would pass twice again otherwise,
    // which would be invisible, so watch the flag instead.
    g_startNotifyPending = 0;
    resizeAboveStatus(600, 400);
    EXPECT_EQ(g_currentPlayer, 0);
}

TEST_F(BoardWindow, AComputersTickShowsItsBarAndErasesItsCircles) {
    VumoTest::SetUp();
    g_options.controllerOne = CONTROLLER_COMPUTER; // against a human: with the pauses
    start();
    win32::testing::advance(MOVE_TIMER_MS);
    int lines = drawnLines();
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(g_currentPlayer, 1);
    EXPECT_EQ(g_gameStarted, 1);
    EXPECT_EQ(pixelsDifferingFromBuffer(), 0);
    // The bar itself, in player one's colour, in the back buffer and on the window.
    int cx = (g_drawRect.left + g_drawRect.right) / 2,
        cy = (g_drawRect.top + g_drawRect.bottom) / 2;
    EXPECT_EQ(buffer(cx, cy), RED);
    EXPECT_EQ(screen(cx, cy), RED);
    EXPECT_EQ(status()[2], "Turn:  Player 2");
    // The human's turn: ticks do nothing.
    win32::testing::advance(10 * MOVE_TIMER_MS);
    EXPECT_EQ(drawnLines(), 1);
}

// The tick copies the area around the computer's line, and only that, from the back buffer: one
// open line is left, and marks put only into the back buffer show where the copy reached.
TEST_F(BoardWindow, AComputersTickCopiesTheAreaAroundItsLine) {
    struct Case {
        const char* what;
        int x1, y1, x2, y2;
        POINT inside, outsideRight, outsideBelow; // last pixel copied; first ones beyond it
    };
    for (Case c : {Case{"horizontal", 0, 0, 1, 0, {80, 61}, {81, 30}, {30, 62}},
                   Case{"vertical", 0, 0, 0, 1, {73, 100}, {74, 60}, {30, 101}}}) {
        SCOPED_TRACE(c.what);
        VumoTest::SetUp();
        g_options.controllerOne = CONTROLLER_COMPUTER;
        start();
        for (int x = 0; x < 8; ++x)
            for (int y = 0; y < 8; ++y) {
                if (x < 7 && !(c.y1 == c.y2 && x == 0 && y == 0))
                    addLine(x, y, x + 1, y);
                if (y < 7 && !(c.x1 == c.x2 && x == 0 && y == 0))
                    addLine(x, y, x, y + 1);
            }
        for (int x = 1; x < 8; ++x)
            for (int y = 1; y < 8; ++y)
                if (g_board[x][y] == ALL_SIDES)
                    g_board[x][y] |= OWNER_TWO;
        g_players[1].score = 48;
        ASSERT_EQ(g_board[1][1], ALL_SIDES & ~(c.y1 == c.y2 ? SIDE_TOP : SIDE_LEFT));
        const COLORREF GREEN = 0x00FF00;
        HDC hdc = GetDC(g_boardWnd);
        HDC mem = CreateCompatibleDC(hdc);
        HGDIOBJ initial = SelectObject(mem, g_backBuffer);
        HBRUSH green = CreateSolidBrush(GREEN);
        for (POINT p : {c.inside, c.outsideRight, c.outsideBelow}) {
            RECT r = {p.x, p.y, p.x + 1, p.y + 1};
            FillRect(mem, &r, green);
        }
        SelectObject(mem, initial);
        DeleteObject(green);
        DeleteDC(mem);
        ReleaseDC(g_boardWnd, hdc);

        win32::testing::advance(MOVE_TIMER_MS);
        ASSERT_EQ(g_newGamePending, 1);
        EXPECT_EQ(g_board[1][1], ALL_SIDES | OWNER_ONE);
        EXPECT_EQ(screen(c.inside.x, c.inside.y), GREEN);
        EXPECT_NE(screen(c.outsideRight.x, c.outsideRight.y), GREEN);
        EXPECT_NE(screen(c.outsideBelow.x, c.outsideBelow.y), GREEN);
        TearDown();
    }
}

TEST_F(BoardWindow, TwoComputersPlayToTheEndAndThenStop) {
    VumoTest::SetUp();
    g_options.controllerOne = CONTROLLER_COMPUTER;
    g_options.controllerTwo = CONTROLLER_COMPUTER;
    g_options.pointColumns = 6;
    g_options.pointRows = 6;
    start();
    for (int i = 0; i < 200 && !g_newGamePending; ++i)
        win32::testing::advance(MOVE_TIMER_MS);
    ASSERT_EQ(g_newGamePending, 1);
    EXPECT_EQ(drawnLines(), 60);
    EXPECT_EQ(g_players[0].score + g_players[1].score, 25);
    std::vector<COLORREF> picture = win32::testing::windowPixels(g_boardWnd);
    win32::testing::advance(20 * MOVE_TIMER_MS);
    EXPECT_EQ(win32::testing::windowPixels(g_boardWnd), picture);
    EXPECT_EQ(status()[2], std::string("Game over\tPlayer ") +
                               (g_players[0].score > g_players[1].score ? "1" : "2") + " wins");
    EXPECT_EQ(pixelsDifferingFromBuffer(), 0);
}

TEST_F(BoardWindow, LinePlayedScoresPassesTheTurnAndEndsTheGame) {
    struct Step {
        int boxes;
        int player, scoreOne, scoreTwo, pending;
    };
    // 49 boxes at 8 by 8.
    g_players[0].score = 20;
    g_players[1].score = 26;
    for (Step s : {Step{0, 1, 20, 26, 0}, Step{2, 1, 20, 28, 0}, Step{0, 0, 20, 28, 0},
                   Step{1, 0, 21, 28, 1}}) {
        SendMessageA(g_boardWnd, WM_LINE_PLAYED, 0, s.boxes);
        EXPECT_EQ(g_currentPlayer, s.player);
        EXPECT_EQ(g_players[0].score, s.scoreOne);
        EXPECT_EQ(g_players[1].score, s.scoreTwo);
        EXPECT_EQ(g_newGamePending, s.pending);
    }
    win32::testing::pumpMessages();
    EXPECT_EQ(status()[0], "Player 1:  21");
    EXPECT_EQ(status()[1], "Player 2:  28");
    EXPECT_EQ(status()[2], "Game over\tPlayer 2 wins");
}

TEST_F(BoardWindow, ClosingABoxKeepsTheTurnAndTheStatusFollows) {
    playLine(0, 0, 1, 0); // one
    playLine(1, 0, 1, 1); // two
    playLine(0, 1, 1, 1); // one
    EXPECT_EQ(status()[2], "Turn:  Player 2");
    playLine(0, 0, 0, 1); // two closes (1, 1)
    EXPECT_EQ(g_currentPlayer, 1);
    EXPECT_EQ(status()[1], "Player 2:  1");
    EXPECT_EQ(status()[2], "Turn:  Player 2");
}

TEST_F(BoardWindow, ZeroSizesAreIgnored) {
    HBITMAP before = g_backBuffer;
    int cw = g_cellWidth;
    SendMessageA(g_boardWnd, WM_SIZE, 0, MAKELPARAM(0, 200));
    SendMessageA(g_boardWnd, WM_SIZE, 0, MAKELPARAM(200, 0));
    EXPECT_EQ(g_backBuffer, before);
    EXPECT_EQ(g_cellWidth, cw);
}

TEST_F(BoardWindow, PaintCopiesTheUpdateRectangleFromTheBackBuffer) {
    pressAt(130, 100);
    ASSERT_NE(pixelsDifferingFromBuffer(), 0);
    InvalidateRect(g_boardWnd, nullptr, FALSE);
    win32::testing::pumpMessages();
    EXPECT_EQ(pixelsDifferingFromBuffer(), 0);
}

// A board whose timer cannot be started says so and ends the program. The layer refuses a timer
// only on a window it does not know, so creation runs on a handle that is gone.
TEST_F(BoardWindow, ATimerThatCannotStartIsReportedAndTheProgramEnds) {
    HWND gone = g_boardWnd;
    DestroyWindow(gone);
    ASSERT_FALSE(IsWindow(gone));
    EXPECT_EQ(BoardWndProc(gone, WM_CREATE, 0, 0), 0);
    EXPECT_EQ(g_timerId, 0u);
    ASSERT_EQ(host::testing::messageBoxes().size(), 1u);
    const auto& box = host::testing::messageBoxes()[0];
    EXPECT_EQ(box.text, "Could not create timer!");
    EXPECT_EQ(box.caption, "Vumo");
    EXPECT_EQ(box.type, unsigned(MB_OK | MB_ICONHAND));
    EXPECT_EQ(win32::testing::quitCode(), 0);
    EXPECT_EQ(runMessageLoop(), 0);
}

// Messages in any order, at any position, with any sizes: the program keeps running and the
// model keeps its invariants.
TEST_F(BoardWindow, AnyInputKeepsTheModelSound) {
    std::mt19937 rng(2024);
    const UINT messages[] = {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_MOUSEMOVE,  WM_SIZE,
                             WM_TIMER,       WM_PAINT,     WM_LINE_PLAYED};
    for (int i = 0; i < 4000; ++i) {
        UINT m = messages[rng() % 7];
        WORD x = static_cast<WORD>(rng() % 3 == 0 ? rng() : rng() % 420);
        WORD y = static_cast<WORD>(rng() % 3 == 0 ? rng() : rng() % 360);
        if (m == WM_LINE_PLAYED || m == WM_TIMER) {
            SendMessageA(g_boardWnd, m, 0, 0);
        } else if (m == WM_SIZE) {
            if (rng() % 4 == 0) {
                static const SIZE sizes[] = {{0, 0},     {1, 1},     {0, 500}, {500, 0},
                                             {1, 65535}, {65535, 1}, {99, 84}, {640, 420}};
                SIZE s = sizes[rng() % 8];
                win32::testing::resizeClient(mainWnd, s.cx, s.cy);
            } else {
                SendMessageA(g_boardWnd, WM_SIZE, 0, MAKELPARAM(x, y));
            }
        } else if (m == WM_PAINT) {
            win32::testing::pumpMessages();
        } else {
            PostMessageA(g_boardWnd, m, rng() % 2 ? MK_LBUTTON : 0, MAKELPARAM(x, y));
        }
        if (i % 500 == 0)
            resizeAboveStatus(640, 400);
    }
    // A client area far larger than any screen gets a bounded board.
    SendMessageA(mainWnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(65535, 65535));
    EXPECT_EQ(g_boardScale, MAX_BOARD_SCALE);
    win32::testing::pumpMessages();
    for (int x = 0; x < BOARD_CELLS; ++x)
        for (int y = 0; y < BOARD_CELLS; ++y) {
            int c = g_board[x][y];
            ASSERT_EQ(c & 0x30, 0);
            if (x > g_pointColumns || y > g_pointRows) {
                ASSERT_EQ(c, 0);
            }
            if (c & SIDE_BOTTOM) {
                ASSERT_TRUE(g_board[x][y + 1] & SIDE_TOP);
            }
            if (c & SIDE_RIGHT) {
                ASSERT_TRUE(g_board[x + 1][y] & SIDE_LEFT);
            }
            if (c & (OWNER_ONE | OWNER_TWO)) {
                ASSERT_EQ(c & ALL_SIDES, ALL_SIDES);
            }
        }
    // Still playable.
    resizeAboveStatus(640, 400);
    requestNewGame();
    win32::testing::pumpMessages();
    g_players[g_currentPlayer].controller = CONTROLLER_HUMAN;
    playLine(0, 0, 1, 0);
    EXPECT_EQ(g_board[1][0], SIDE_BOTTOM);
}

} // namespace
