// The main window: board placement, status texts, the menu commands, WinMain and its loop.
#include "vumo/board_window.h"
#include "vumo/main_window.h"
#include "vumo_fixture.h"

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

using namespace vumo_test;

// Checks two calculations without a window, then drives the real windows through simulated menu
// commands, resizes and messages. The window tests call start() first, because the main window and
// its children exist only after it; the failed-creation test calls WinMain itself instead. Results
// are read from the shared model globals, the window properties and the status bar, so a test sees
// both the state and what the user sees. The flag g_newGamePending links many of them: while it is
// set the game counts as over, and a resize that leaves room for the board starts the next one.
TEST(Placement, ScaleBoardAndStatusParts) {
    struct Case {
        int width, height, statusHeight;
        int parts[3], above, scale, left, top, boardWidth, boardHeight;
    };
    // The board is 100 by 85 units times a whole-number scale, the smaller of width / 100 and the
    // height above the status bar / 85, capped at MAX_BOARD_SCALE. What is left over is split
    // evenly on both sides.
    for (Case c : {
             // 200 - 20 leaves 180 above the bar; 250 / 100 and 180 / 85 both give 2, so the board
             // is 200 by 170, with left (250 - 200) / 2 = 25 and top (180 - 170) / 2 = 5. The
             // status parts end at a quarter, a half and the full width: 62, 125, 250.
             Case{250, 200, 20, {62, 125, 250}, 180, 2, 25, 5, 200, 170},
             Case{640, 400, 20, {160, 320, 640}, 380, 4, 120, 20, 400, 340},
             Case{99, 400, 20, {24, 49, 99}, 380, 0, 49, 190, 0, 0},    // too narrow
             Case{400, 104, 20, {100, 200, 400}, 84, 0, 200, 42, 0, 0}, // too low
             Case{100, 105, 20, {25, 50, 100}, 85, 1, 0, 0, 100, 85},
             Case{10, 5, 20, {2, 5, 10}, -15, 0, 5, -7, 0, 0}, // smaller than the status bar
             // An absurd client area is bounded, not given a back buffer of gigabytes.
             Case{65535,
                  65535,
                  20,
                  {16383, 32767, 65535},
                  65515,
                  MAX_BOARD_SCALE,
                  (65535 - 100 * MAX_BOARD_SCALE) / 2,
                  (65515 - 85 * MAX_BOARD_SCALE) / 2,
                  100 * MAX_BOARD_SCALE,
                  85 * MAX_BOARD_SCALE},
         }) {
        SCOPED_TRACE(::testing::Message() << c.width << " by " << c.height);
        BoardPlacement p = computePlacement(c.width, c.height, c.statusHeight);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(p.statusRight[i], c.parts[i]);
        // This may be negative: a height of 5 minus a bar of 20 gives -15. The scale must still
        // come out as 0, and the top is -15 / 2, which C++ truncates towards zero to -7.
        EXPECT_EQ(p.heightAboveStatus, c.above);
        EXPECT_EQ(p.scale, c.scale);
        EXPECT_EQ(p.left, c.left);
        EXPECT_EQ(p.top, c.top);
        EXPECT_EQ(p.width, c.boardWidth);
        EXPECT_EQ(p.height, c.boardHeight);
    }
}

TEST(StatusTexts, TurnAndResult) {
    struct Case {
        int scoreOne, scoreTwo, current, pending;
        const char* third;
    };
    // The third text follows the pending flag: clear, it names the current player, counted from 1;
    // set, it names the winner by score. The current player has no say in the result, as the 5 to
    // 5 case shows with player index 1 to move.
    for (Case c : {Case{0, 0, 0, 0, "Turn:  Player 1"}, Case{3, 4, 1, 0, "Turn:  Player 2"},
                   Case{25, 24, 0, 1, "Game over\tPlayer 1 wins"},
                   Case{2, 23, 1, 1, "Game over\tPlayer 2 wins"},
                   Case{5, 5, 1, 1, "Game over\tPlayer 1 wins"}}) { // equal: player 1
        g_players[0].score = c.scoreOne;
        g_players[1].score = c.scoreTwo;
        g_currentPlayer = c.current;
        g_newGamePending = c.pending;
        char parts[3][64];
        formatStatusTexts(parts);
        EXPECT_EQ(std::string(parts[0]), "Player 1:  " + std::to_string(c.scoreOne));
        EXPECT_EQ(std::string(parts[1]), "Player 2:  " + std::to_string(c.scoreTwo));
        EXPECT_STREQ(parts[2], c.third);
    }
    // This test has no fixture to clean up after it, so it puts the changed globals back for the
    // tests that follow.
    resetModelState();
}

class MainWindow : public VumoTest {};

TEST_F(MainWindow, StartsWithTheBoardCentredAndTheStatusBar) {
    start(640, 400);
    EXPECT_EQ(win32::testing::windowText(mainWnd), "Vumo");
    EXPECT_NE(GetClassLongPtrA(mainWnd, GCL_HICON), 0u); // the icon from our art
    EXPECT_NE(GetMenu(mainWnd), nullptr);
    RECT board = win32::testing::windowRectInParent(g_boardWnd);
    // The 400 passed to start is the height above the status bar, so the scale is min(640 / 100,
    // 400 / 85) = 4. That gives left (640 - 400) / 2 = 120 and top (400 - 340) / 2 = 30.
    EXPECT_EQ(board.left, 120);
    EXPECT_EQ(board.top, 30);
    EXPECT_EQ(board.right - board.left, 400);
    EXPECT_EQ(board.bottom - board.top, 340);
    EXPECT_EQ(g_boardScale, 4);
    std::vector<int> parts = win32::testing::statusParts(g_statusWnd);
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0], 160);
    EXPECT_EQ(parts[1], 320);
    EXPECT_EQ(parts[2], 640);
    EXPECT_EQ(status(),
              (std::vector<std::string>{"Player 1:  0", "Player 2:  0", "Turn:  Player 1"}));
    // The board begins at 120,30, so this pixel lies in the margin and shows the main window's own
    // background.
    EXPECT_EQ(win32::testing::windowPixel(mainWnd, 10, 10), 0x0096D1DCu);
    EXPECT_EQ(g_newGamePending, 0);
    // The windows the rest of the program finds by class, id and parent.
    EXPECT_EQ(win32::testing::windowClass(mainWnd), "Vumo");
    // Visibility is masked out, so that the remaining style bits are compared whether or not the
    // window is shown yet.
    EXPECT_EQ(win32::testing::windowStyle(mainWnd) & ~WS_VISIBLE, 0x02CF0200u);
    EXPECT_EQ(win32::testing::windowClass(g_boardWnd), "Gridwarden");
    EXPECT_EQ(win32::testing::windowStyle(g_boardWnd), DWORD(WS_CHILD | WS_VISIBLE));
    EXPECT_EQ(GetDlgCtrlID(g_boardWnd), ID_BOARD);
    EXPECT_EQ(GetParent(g_boardWnd), mainWnd);
    EXPECT_EQ(GetDlgCtrlID(g_statusWnd), ID_STATUS);
    EXPECT_EQ(GetParent(g_statusWnd), mainWnd);
    EXPECT_NE(g_timerId, 0u);
}

TEST_F(MainWindow, LowColourDepthGivesAGreyBackground) {
    // The depth has to be set before start, so that the windows are created under it.
    win32::testing::setColorDepth(8);
    start(640, 400);
    EXPECT_EQ(g_bitsPerPixel, 8);
    EXPECT_EQ(win32::testing::windowPixel(mainWnd, 10, 10), 0x808080u);
}

TEST_F(MainWindow, NewGameAsksOnlyWhenALineWasTriedInARunningGame) {
    start();
    // Nothing tried yet: no question.
    win32::testing::menuCommand(mainWnd, IDM_NEW_GAME);
    EXPECT_TRUE(host::testing::messageBoxes().empty());
    EXPECT_EQ(g_newGamePending, 0);

    // A legal line that closes no box: it marks the game as started and passes the turn to player
    // index 1.
    playLine(0, 0, 1, 0);
    // The answer is queued before the command, because the question is asked and answered while
    // the command is being handled.
    host::testing::scriptMessageBoxAnswers({IDNO});
    win32::testing::menuCommand(mainWnd, IDM_NEW_GAME);
    ASSERT_EQ(host::testing::messageBoxes().size(), 1u);
    const auto& box = host::testing::messageBoxes()[0];
    EXPECT_EQ(box.text, "Do you wish to end the current game?");
    EXPECT_EQ(box.caption, "Question");
    EXPECT_EQ(box.type, unsigned(MB_YESNO | MB_ICONQUESTION));
    // Cell (1,0) is the border cell above box (1,1), so the line from point (0,0) to (1,0) is its
    // bottom side.
    EXPECT_EQ(g_board[1][0], SIDE_BOTTOM); // answered No: untouched
    EXPECT_EQ(g_currentPlayer, 1);

    host::testing::scriptMessageBoxAnswers({IDYES});
    win32::testing::menuCommand(mainWnd, IDM_NEW_GAME);
    EXPECT_EQ(host::testing::messageBoxes().size(), 2u);
    EXPECT_EQ(g_board[1][0], 0);
    EXPECT_EQ(g_currentPlayer, 0);
    EXPECT_EQ(g_gameStarted, 0);
    EXPECT_EQ(g_newGamePending, 0);
    EXPECT_EQ(pixelsDifferingFromBuffer(), 0);
    // The model being empty is not enough: the back buffer must have been cleared as well, or the
    // old line would stay on show.
    EXPECT_EQ(buffer(40, 20), WHITE);
    // Moving the board repaints the main window around it, and with it the status bar.
    EXPECT_EQ(status(),
              (std::vector<std::string>{"Player 1:  0", "Player 2:  0", "Turn:  Player 1"}));

    // After the game is over: no question either.
    playLine(0, 0, 1, 0);
    // Set by hand to imitate a finished game. A line has been tried, so without this flag the
    // command would ask; the count of message boxes staying at 2 shows that it did not.
    g_newGamePending = 1;
    win32::testing::menuCommand(mainWnd, IDM_NEW_GAME);
    EXPECT_EQ(host::testing::messageBoxes().size(), 2u);
    EXPECT_EQ(g_board[1][0], 0);
}

TEST_F(MainWindow, ResizeKeepsARunningGameAndStartsANewOneAfterGameOver) {
    start();
    playLine(0, 0, 1, 0);
    resizeAboveStatus(250, 180);
    EXPECT_EQ(g_boardScale, 2);
    EXPECT_EQ(g_board[1][0], SIDE_BOTTOM);
    EXPECT_EQ(g_currentPlayer, 1);
    // Scale 2 makes the board 200 wide, and 200 / 8 point columns gives 25. The cell size follows
    // the resize while the lines and the turn stay.
    EXPECT_EQ(g_cellWidth, 25);
    g_newGamePending = 1; // as after the last box
    resizeAboveStatus(640, 400);
    EXPECT_EQ(g_board[1][0], 0);
    EXPECT_EQ(g_newGamePending, 0);
}

TEST_F(MainWindow, ANewGameWaitsWhileTheBoardHasNoRoom) {
    start();
    playLine(0, 0, 1, 0);
    g_players[0].score = 3;
    // 90 / 100 rounds down to 0, so the board shrinks to nothing and its left edge lands in the
    // middle, at 90 / 2 = 45.
    resizeAboveStatus(90, 400); // scale 0
    EXPECT_EQ(g_boardScale, 0);
    RECT board = win32::testing::windowRectInParent(g_boardWnd);
    EXPECT_EQ(board.right - board.left, 0);
    EXPECT_EQ(board.left, 45);
    host::testing::scriptMessageBoxAnswers({IDYES});
    win32::testing::menuCommand(mainWnd, IDM_NEW_GAME);
    // Forces a repaint of the main window, to prove that painting does not start the waiting game
    // while the scale is 0.
    InvalidateRect(mainWnd, nullptr, TRUE); // as when the question's box goes away
    win32::testing::pumpMessages();
    EXPECT_EQ(g_newGamePending, 1);
    // The old scores stay until the reset really happens, so the bar shows 3 to 0 as a finished
    // game, although it was ended by the menu.
    EXPECT_EQ(status()[2], "Game over\tPlayer 1 wins");
    EXPECT_EQ(status()[0], "Player 1:  3");
    // Minimising (a zero client area) changes nothing either.
    win32::testing::resizeClient(mainWnd, 0, 0);
    EXPECT_EQ(g_newGamePending, 1);
    // 250 by 180 gives scale 2 again. Now that there is room, the waiting game starts and clears
    // both board and scores.
    resizeAboveStatus(250, 180);
    EXPECT_EQ(g_newGamePending, 0);
    EXPECT_EQ(g_board[1][0], 0);
    EXPECT_EQ(g_players[0].score, 0);
}

TEST_F(MainWindow, MenuHelpShowsTheCommandsString) {
    start();
    struct Case {
        UINT command;
        const char* text;
    };
    for (Case c :
         {Case{IDM_NEW_GAME, "Starts a new game"}, Case{IDM_OPTIONS, "Brings up options dialog"},
          Case{IDM_EXIT, "Exits the program"}, Case{IDM_ABOUT, "Brings up about box"},
          Case{IDM_HELP_CONTENTS, "Brings up help file"}}) {
        win32::testing::menuHighlight(mainWnd, c.command);
        // In simple mode the bar shows one help text in place of its three parts.
        EXPECT_TRUE(win32::testing::statusIsSimple(g_statusWnd));
        EXPECT_EQ(win32::testing::statusSimpleText(g_statusWnd), c.text);
    }
    win32::testing::menuClosed(mainWnd);
    // The messages left by closing the menu are handled first; then the bar must be back to its
    // three parts with their texts intact.
    win32::testing::pumpMessages();
    EXPECT_FALSE(win32::testing::statusIsSimple(g_statusWnd));
    EXPECT_EQ(status()[2], "Turn:  Player 1");
}

TEST_F(MainWindow, ExitDestroysTheBoardAndEndsWithCodeZero) {
    start();
    // The handle is kept here, so that the check does not depend on what g_boardWnd holds once the
    // window is gone.
    HWND board = g_boardWnd;
    win32::testing::menuCommand(mainWnd, IDM_EXIT);
    EXPECT_FALSE(IsWindow(board));
    EXPECT_EQ(win32::testing::quitCode(), 0);
    // The quit message is already posted, so the loop returns its code at once instead of blocking
    // the test.
    EXPECT_EQ(runMessageLoop(), 0);
}

TEST_F(MainWindow, TheCloseBoxEndsWithCodeZero) {
    start();
    win32::testing::closeBox(mainWnd);
    EXPECT_FALSE(IsWindow(mainWnd));
    EXPECT_EQ(win32::testing::quitCode(), 0);
    EXPECT_EQ(runMessageLoop(), 0);
}

// A main window that cannot be created (here a class of that name already there, whose window
// refuses to be made) is reported, and the program ends instead of waiting for ever.
TEST_F(MainWindow, AMainWindowThatCannotBeCreatedIsReportedAndTheProgramEnds) {
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof wc;
    // Answering WM_CREATE with -1 makes Windows destroy the new window and the creation call
    // return null.
    wc.lpfnWndProc = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        return message == WM_CREATE ? -1 : DefWindowProcA(hwnd, message, wParam, lParam);
    };
    // Classes are found by name and module, so this must be the same module handle that WinMain
    // receives below.
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "Vumo";
    ASSERT_NE(RegisterClassExA(&wc), 0);
    // WinMain takes a pointer to writable characters, which a string literal cannot supply in C++.
    char noArguments[] = "";
    EXPECT_EQ(WinMain(GetModuleHandleA(nullptr), nullptr, noArguments, SW_SHOWDEFAULT), 1);
    ASSERT_EQ(host::testing::messageBoxes().size(), 1u);
    EXPECT_EQ(host::testing::messageBoxes()[0].text, "Could not create main window!");
    EXPECT_EQ(host::testing::messageBoxes()[0].caption, "Vumo");
    EXPECT_EQ(host::testing::messageBoxes()[0].type, unsigned(MB_ICONHAND));
}

TEST_F(MainWindow, ContentsOpensTheHelpFileOfTheCurrentDirectory) {
    start();
    win32::testing::menuCommand(mainWnd, IDM_HELP_CONTENTS);
    ASSERT_EQ(win32::testing::helpRequests().size(), 1u);
    const auto& request = win32::testing::helpRequests()[0];
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    EXPECT_EQ(request.file, std::string(cwd) + "\\vumo.hlp");
    EXPECT_EQ(request.command, unsigned(HELP_CONTENTS));
    EXPECT_EQ(request.data, 0u);
}

// A current directory longer than the path buffer: no overflow, the bare name still names the
// file in that directory.
TEST_F(MainWindow, ContentsFromADirectoryTooLongForThePathBuffer) {
    start();
    std::filesystem::path old = std::filesystem::current_path();
    std::filesystem::path deep =
        std::filesystem::temp_directory_path() / ("vumo_help_" + std::to_string(getpid()));
    // Three names of 200 characters make a path of over 600, while each single name stays within
    // the usual file system limit of 255.
    for (int i = 0; i < 3; ++i)
        deep /= std::string(200, char('a' + i));
    std::filesystem::create_directories(deep);
    std::filesystem::current_path(deep);
    win32::testing::menuCommand(mainWnd, IDM_HELP_CONTENTS);
    // Restored before the assertions, since a failing ASSERT leaves the test at once and later
    // tests would run in the deep directory.
    std::filesystem::current_path(old);
    ASSERT_EQ(win32::testing::helpRequests().size(), 1u);
    EXPECT_EQ(win32::testing::helpRequests()[0].file, "vumo.hlp");
    EXPECT_FALSE(win32::testing::helpRequests()[0].fileReadable);

    char buffer[512];
    // Four bytes cannot hold even the bare name. The call reports 0 and leaves an empty string,
    // not a cut-off path.
    EXPECT_EQ(buildHelpPath(buffer, 4), 0);
    EXPECT_STREQ(buffer, "");
    // At the edge: the path and its terminator fill the buffer exactly, or miss by one.
    std::string expected = old.string() + "\\vumo.hlp";
    // Room for the text, its terminator and one guard byte, whose 'x' must survive the exact fit
    // below.
    std::vector<char> exact(expected.size() + 2, 'x');
    EXPECT_EQ(buildHelpPath(exact.data(), expected.size() + 1), 1);
    EXPECT_EQ(std::string(exact.data()), expected);
    EXPECT_EQ(exact[expected.size() + 1], 'x');
    EXPECT_EQ(buildHelpPath(exact.data(), expected.size()), 0);
    // The buffer still held the full path from the successful call, so the failing call must have
    // emptied it.
    EXPECT_STREQ(exact.data(), "");
    std::filesystem::remove_all(std::filesystem::temp_directory_path() /
                                ("vumo_help_" + std::to_string(getpid())));
}

} // namespace
