// The options dialog through File > Options...: its opening state, the colour exclusion, the
// trackbars and the change flag, and what the command does after OK.
#include "vumo/board_window.h"
#include "vumo/main_window.h"
#include "vumo/options.h"
#include "vumo_fixture.h"

#include <cstring>
#include <functional>
#include <set>

namespace {

using namespace vumo_test;
using Step = std::function<void(HWND)>;

// Compares raw bytes, so a field added to GameOptions is covered without a change here. Any
// padding bytes would count as well.
bool sameOptions(const GameOptions& a, const GameOptions& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Counts the sides in every cell, the outer ones included, and halves the sum. The line from (0,
// 0) to (1, 0) is the top of box (1, 1) and also a side of the cell above it: 2 sides, 1 line.
int linesOnBoard() {
    int sides = 0;
    for (auto& column : g_board)
        for (std::uint8_t cell : column)
            sides += countSides(cell);
    return sides / 2; // every line is stored in the two cells beside it
}

// Drives the modal dialog from inside. A test hands runOptions a list of steps, the hook plays one
// step per call, and control comes back to the test once the dialog has closed and the menu
// command has finished.
class OptionsDialog : public VumoTest {
  protected:
    // The hook refers to locals of runOptions, so it must be gone before the base class closes the
    // windows, even if a test left runOptions early through an exception.
    void TearDown() override {
        win32::testing::setDialogHook(nullptr);
        VumoTest::TearDown();
    }
    // Chooses File > Options...; the steps act in turn on the open dialog, the last should end it.
    void runOptions(std::vector<Step> steps) {
        // Index of the step to play next. It lives outside the hook so that it keeps its value
        // from one call to the next.
        std::size_t next = 0;
        opened = false;
        // The steps are copied into the hook, while next and the fixture are reached by reference.
        // That holds because the hook is removed before this function returns.
        win32::testing::setDialogHook([&, steps](HWND d) {
            opened = true;
            if (next < steps.size()) {
                // The index moves on before the step runs, so a hook call made from within a step
                // would get the following step and not repeat this one.
                steps[next++](d);
            } else {
                // Reached when the list is used up and the dialog is still open. Ending the dialog
                // here lets menuCommand return, so a forgotten ok or cancel fails the test and
                // does not hang it.
                ADD_FAILURE() << "the steps did not end the dialog";
                EndDialog(d, 0);
            }
        });
        // Returns after the dialog has ended and its result was dealt with, which is why tests can
        // check g_options and the message boxes straight after runOptions.
        win32::testing::menuCommand(mainWnd, IDM_OPTIONS);
        win32::testing::setDialogHook(nullptr);
        // A fatal assertion leaves only this function. The calling test runs on, so its own checks
        // may fail too when the dialog never opened.
        ASSERT_TRUE(opened);
    }
    // A client rectangle starts at 0, 0, so half of right and bottom is the middle of the control.
    static void clickOn(HWND d, int id) {
        HWND c = GetDlgItem(d, id);
        RECT r;
        GetClientRect(c, &r);
        win32::testing::click(c, r.right / 2, r.bottom / 2);
    }
    static void ok(HWND d) { clickOn(d, IDOK); }
    static void cancel(HWND d) { clickOn(d, IDCANCEL); }
    // Gives the trackbar's own position, not the number of points. Position p stands for 4 + 2 * p
    // points: 1 is 6, 2 is 8 and 10 is 24.
    static int position(HWND d, int slider) {
        return static_cast<int>(SendDlgItemMessageA(d, slider, TBM_GETPOS, 0, 0));
    }
    static std::string label(HWND d, int id) {
        return win32::testing::windowText(GetDlgItem(d, id));
    }
    static bool checked(HWND d, int id) { return IsDlgButtonChecked(d, id) == BST_CHECKED; }
    // The disabled buttons of a colour group, by their place in it.
    static std::set<int> disabledColors(HWND d, int first) {
        // The places are 0 Green, 1 Blue, 2 Red, 3 Purple and 4 Black. Returning the whole set
        // lets a test catch a button disabled by mistake as well as one left enabled.
        std::set<int> out;
        for (int i = 0; i < PLAYER_COLOR_COUNT; ++i)
            if (!IsWindowEnabled(GetDlgItem(d, first + i)))
                out.insert(i);
        return out;
    }
    // Sets the focus without a mouse click, because a click on a trackbar could move it before the
    // key does.
    static void focusAndPress(HWND d, int id, UINT key) {
        SetFocus(GetDlgItem(d, id));
        win32::testing::keyPress(d, key);
    }

    bool opened = false;
};

TEST_F(OptionsDialog, OpensOnTheStartingOptions) {
    // Must be set before start(), which lays out the game from g_options. Without this line both
    // players are human in these tests.
    g_options.controllerTwo =
        CONTROLLER_COMPUTER; // the program's own start: human against computer
    start();
    runOptions({[](HWND d) {
        EXPECT_EQ(win32::testing::windowText(d), "Vumo Options");
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDOK);
        for (int id : {IDC_ONE_HUMAN, IDC_TWO_COMPUTER, IDC_ONE_COLOR_FIRST + 2,
                       IDC_TWO_COLOR_FIRST + 1, IDC_PAPER_FIRST})
            EXPECT_TRUE(checked(d, id)) << id;
        for (int id : {IDC_ONE_COMPUTER, IDC_TWO_HUMAN, IDC_PAPER_FIRST + 1, IDC_PAPER_FIRST + 2,
                       IDC_PAPER_FIRST + 3})
            EXPECT_FALSE(checked(d, id)) << id;
        EXPECT_EQ(disabledColors(d, IDC_ONE_COLOR_FIRST), std::set<int>{1}) << "Blue, player two's";
        EXPECT_EQ(disabledColors(d, IDC_TWO_COLOR_FIRST), std::set<int>{2}) << "Red, player one's";
        EXPECT_EQ(g_colorIndexOne, 2);
        EXPECT_EQ(g_colorIndexTwo, 1);
        // Position 2 is 4 + 2 * 2 = 8 points, matching the labels checked below. The range 1 to 10
        // spans 6 to 24 points.
        for (int slider : {IDC_COLUMNS_SLIDER, IDC_ROWS_SLIDER}) {
            EXPECT_EQ(position(d, slider), 2);
            EXPECT_EQ(SendDlgItemMessageA(d, slider, TBM_GETRANGEMIN, 0, 0), 1);
            EXPECT_EQ(SendDlgItemMessageA(d, slider, TBM_GETRANGEMAX, 0, 0), 10);
        }
        EXPECT_EQ(label(d, IDC_COLUMNS_VALUE), "8");
        EXPECT_EQ(label(d, IDC_ROWS_VALUE), "8");
        // Filling in the controls while the dialog opens must not count as a change by the user.
        EXPECT_EQ(g_optionsChanged, 0);
        cancel(d);
    }});
}

TEST_F(OptionsDialog, OpensOnOptionsOtherThanTheStartingOnes) {
    // In order: paper, controllers one and two, colours one and two, columns, rows. Each differs
    // from the program's own start, so a dialog showing fixed defaults fails, and the two sizes
    // sit at opposite ends so that swapping them shows.
    g_options = {PAPER_NONE, CONTROLLER_COMPUTER, CONTROLLER_HUMAN, 0x000000, 0x008000, 24, 6};
    start();
    runOptions({[](HWND d) {
        for (int id : {IDC_ONE_COMPUTER, IDC_TWO_HUMAN, IDC_ONE_COLOR_FIRST + 4,
                       IDC_TWO_COLOR_FIRST + 0, IDC_PAPER_FIRST + 3})
            EXPECT_TRUE(checked(d, id)) << id;
        // Each group disables the other player's colour: player two's Green (0) here, player one's
        // Black (4) below.
        EXPECT_EQ(disabledColors(d, IDC_ONE_COLOR_FIRST), std::set<int>{0});
        EXPECT_EQ(disabledColors(d, IDC_TWO_COLOR_FIRST), std::set<int>{4});
        EXPECT_EQ(position(d, IDC_COLUMNS_SLIDER), 10);
        EXPECT_EQ(position(d, IDC_ROWS_SLIDER), 1);
        EXPECT_EQ(label(d, IDC_COLUMNS_VALUE), "24");
        EXPECT_EQ(label(d, IDC_ROWS_VALUE), "6");
        cancel(d);
    }});
}

TEST_F(OptionsDialog, TabFollowsTheTemplateLandingOnEachGroupsCheckedButton) {
    start();
    std::vector<int> visited;
    std::vector<Step> steps;
    // The focus starts on OK and there are nine stops, so the ninth Tab is back on OK and the
    // tenth shows that the round begins again.
    for (int i = 0; i < 10; ++i)
        steps.push_back([&](HWND d) {
            win32::testing::keyPress(d, VK_TAB);
            visited.push_back(GetDlgCtrlID(GetFocus()));
        });
    steps.push_back(cancel);
    runOptions(steps);
    // Two humans, red against blue.
    EXPECT_EQ(visited, (std::vector<int>{IDCANCEL, IDC_ONE_HUMAN, IDC_ONE_COLOR_FIRST + 2,
                                         IDC_TWO_HUMAN, IDC_TWO_COLOR_FIRST + 1, IDC_COLUMNS_SLIDER,
                                         IDC_ROWS_SLIDER, IDC_PAPER_FIRST, IDOK, IDCANCEL}));
}

TEST_F(OptionsDialog, TrackbarEndsGiveSixAndTwentyFourPoints) {
    start();
    runOptions({[](HWND d) {
                    focusAndPress(d, IDC_COLUMNS_SLIDER, VK_HOME);
                    focusAndPress(d, IDC_ROWS_SLIDER, VK_END);
                },
                [](HWND d) {
                    EXPECT_EQ(position(d, IDC_COLUMNS_SLIDER), 1);
                    EXPECT_EQ(position(d, IDC_ROWS_SLIDER), 10);
                    EXPECT_EQ(label(d, IDC_COLUMNS_VALUE), "6");
                    EXPECT_EQ(label(d, IDC_ROWS_VALUE), "24");
                    ok(d);
                }});
    // The two ends are given to different trackbars, so mixing up columns and rows would fail
    // here.
    EXPECT_EQ(g_options.pointColumns, 6);
    EXPECT_EQ(g_options.pointRows, 24);
    // No line was tried, so the new size is played at once.
    EXPECT_EQ(g_pointColumns, 6);
    EXPECT_EQ(g_pointRows, 24);
}

TEST_F(OptionsDialog, AScrollMarksAChangeEvenWhenMovedBack) {
    start();
    std::string during;
    runOptions({[](HWND d) { focusAndPress(d, IDC_ROWS_SLIDER, VK_RIGHT); },
                [&](HWND d) {
                    during = label(d, IDC_ROWS_VALUE);
                    focusAndPress(d, IDC_ROWS_SLIDER, VK_LEFT);
                },
                [](HWND d) {
                    EXPECT_EQ(label(d, IDC_ROWS_VALUE), "8");
                    EXPECT_EQ(label(d, IDC_COLUMNS_VALUE), "8");
                    ok(d);
                }});
    // One step to the right goes from position 2 to 3, which is 4 + 2 * 3 = 10 points.
    EXPECT_EQ(during, "10");
    // The rows are back at the 8 of the running game, so a comparison of values alone would leave
    // this at 0. The scroll itself sets the flag.
    EXPECT_EQ(g_optionsChanged, 1);
    EXPECT_EQ(g_newGamePending, 0) << "the new game was laid out at once";
    EXPECT_EQ(g_options.pointRows, 8);
}

TEST_F(OptionsDialog, OkComparesWithTheRunningGameNotWithTheOpeningValues) {
    start();
    // A copy, since g_options is overwritten in each case below and has to be put back.
    const GameOptions running = g_options;
    EXPECT_EQ(g_pointColumns, 8);
    // OK untouched with options equal to the running game: nothing to do.
    runOptions({ok});
    EXPECT_EQ(g_optionsChanged, 0);
    EXPECT_TRUE(host::testing::messageBoxes().empty());

    // Options waiting for the next game (as after a declined new game), one field at a time: OK
    // untouched still finds the difference.
    struct Case {
        const char* field;
        std::function<void(GameOptions&)> change;
    };
    const std::vector<Case> cases = {
        {"pointColumns", [](GameOptions& o) { o.pointColumns = 10; }},
        {"pointRows", [](GameOptions& o) { o.pointRows = 24; }},
        {"controllerOne", [](GameOptions& o) { o.controllerOne = CONTROLLER_COMPUTER; }},
        {"controllerTwo", [](GameOptions& o) { o.controllerTwo = CONTROLLER_COMPUTER; }},
        {"colorOne", [](GameOptions& o) { o.colorOne = 0xFF00FF; }},
        {"colorTwo", [](GameOptions& o) { o.colorTwo = 0x008000; }},
        {"paper", [](GameOptions& o) { o.paper = PAPER_RECYCLED; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        playLine(0, 0, 1, 0); // a line tried: the command asks, and No keeps the game
        GameOptions waiting = running;
        c.change(waiting);
        g_options = waiting;
        host::testing::clearRecords();
        host::testing::scriptMessageBoxAnswers({IDNO});
        // The dialog opens on the waiting options and nothing is touched, so opening and closing
        // values agree. Only the running game differs from them.
        runOptions({ok});
        EXPECT_EQ(g_optionsChanged, 1);
        // Checks the way through the controls and back: 24 rows become position 10 and must be
        // read as 24 again.
        EXPECT_TRUE(sameOptions(g_options, waiting)) << "read back as they were shown";
        // The question answered with No, then the notice that the changes wait.
        EXPECT_EQ(host::testing::messageBoxes().size(), 2u);
        // Back to the running game's options for the next case, which then starts afresh.
        g_options = running;
        // Clears the line just played, so that the next case can play the same line on an empty
        // board.
        requestNewGame();
        win32::testing::pumpMessages();
    }
}

TEST_F(OptionsDialog, AcceptedChangesDuringAGameAskAndYesStartsTheNewGame) {
    start();
    playLine(0, 0, 1, 0);
    // Makes sure there is a line to lose; otherwise the count of 0 after the new game would prove
    // nothing.
    ASSERT_EQ(linesOnBoard(), 1);
    host::testing::scriptMessageBoxAnswers({IDYES});
    runOptions({[](HWND d) { clickOn(d, IDC_PAPER_FIRST + PAPER_LEGAL); }, ok});
    ASSERT_EQ(host::testing::messageBoxes().size(), 1u);
    const auto& question = host::testing::messageBoxes()[0];
    EXPECT_EQ(question.text, "Do you wish to end the current game?");
    EXPECT_EQ(question.caption, "Question");
    // MB_YESNO (0x04) with MB_ICONQUESTION (0x20).
    EXPECT_EQ(question.type, 0x24u);
    EXPECT_EQ(g_paper, PAPER_LEGAL);
    EXPECT_EQ(linesOnBoard(), 0);
    EXPECT_EQ(g_gameStarted, 0);
    EXPECT_EQ(g_newGamePending, 0);
}

TEST_F(OptionsDialog, AcceptedChangesAnsweredNoWaitForTheNextNewGame) {
    start();
    playLine(0, 0, 1, 0);
    host::testing::scriptMessageBoxAnswers({IDNO});
    runOptions({[](HWND d) {
                    clickOn(d, IDC_TWO_COMPUTER);
                    clickOn(d, IDC_ONE_COLOR_FIRST + 3); // Purple
                    clickOn(d, IDC_PAPER_FIRST + PAPER_NONE);
                    focusAndPress(d, IDC_COLUMNS_SLIDER, VK_END);
                },
                ok});
    ASSERT_EQ(host::testing::messageBoxes().size(), 2u);
    const auto& info = host::testing::messageBoxes()[1];
    EXPECT_EQ(info.text, "Changes will not take effect until the next new game.");
    EXPECT_EQ(info.caption, "Information");
    // MB_ICONINFORMATION with the plain OK button, whose value is 0.
    EXPECT_EQ(info.type, 0x40u);
    // The running game goes on as it was.
    EXPECT_EQ(linesOnBoard(), 1);
    EXPECT_EQ(g_gameStarted, 1);
    EXPECT_EQ(g_newGamePending, 0);
    EXPECT_EQ(g_pointColumns, 8);
    EXPECT_EQ(g_paper, PAPER_LOOSE_LEAF);
    EXPECT_EQ(g_players[0].color, static_cast<std::int32_t>(RED));
    EXPECT_EQ(g_players[1].controller, CONTROLLER_HUMAN);
    // The next new game takes them.
    host::testing::clearRecords();
    // The old game still has its line, so the New Game command asks as well and needs an answer of
    // its own.
    host::testing::scriptMessageBoxAnswers({IDYES});
    win32::testing::menuCommand(mainWnd, IDM_NEW_GAME);
    EXPECT_EQ(g_pointColumns, 24);
    EXPECT_EQ(g_paper, PAPER_NONE);
    EXPECT_EQ(g_players[0].color, 0xFF00FF);
    EXPECT_EQ(g_players[1].controller, CONTROLLER_COMPUTER);
}

TEST_F(OptionsDialog, NoQuestionBeforeAnyLineOrAfterTheGameEnded) {
    struct Case {
        const char* name;
        bool lineTried;
        bool gameOver;
    };
    for (Case c : {Case{"no line tried", false, false}, Case{"game over", true, true}}) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh program. These calls come on top of the pair the test framework
        // makes itself, so SetUp and TearDown must bear being repeated.
        SetUp();
        start();
        if (c.lineTried)
            playLine(0, 0, 1, 0);
        // The line from above is still on the board, so it is this flag that has to keep the
        // question away.
        if (c.gameOver)
            g_newGamePending = 1; // as the last box's claim leaves it
        runOptions({[](HWND d) { clickOn(d, IDC_PAPER_FIRST + PAPER_RECYCLED); }, ok});
        EXPECT_TRUE(host::testing::messageBoxes().empty());
        EXPECT_EQ(g_paper, PAPER_RECYCLED) << "a new game at once";
        EXPECT_EQ(linesOnBoard(), 0);
        EXPECT_EQ(g_newGamePending, 0);
        TearDown();
    }
}

TEST_F(OptionsDialog, CancelEscAndTheCloseBoxChangeNothingEnterIsOk) {
    struct Case {
        const char* name;
        Step end;
        bool accepted;
    };
    const std::vector<Case> cases = {
        {"Cancel", cancel, false},
        {"Esc", [](HWND d) { win32::testing::keyPress(d, VK_ESCAPE); }, false},
        {"close box", [](HWND d) { win32::testing::closeBox(d); }, false},
        {"Enter", [](HWND d) { win32::testing::keyPress(d, VK_RETURN); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        start();
        playLine(0, 0, 1, 0);
        const GameOptions before = g_options;
        // Scripted for every case, but used only by Enter; the other endings must not bring up a
        // box at all.
        host::testing::scriptMessageBoxAnswers({IDYES});
        runOptions({[](HWND d) {
                        focusAndPress(d, IDC_COLUMNS_SLIDER, VK_RIGHT);
                        clickOn(d, IDC_ONE_COMPUTER);
                        clickOn(d, IDC_TWO_COLOR_FIRST + 4); // focus left on a radio button
                    },
                    c.end});
        if (c.accepted) {
            // One step right from position 2 gives 3, or 10 points.
            EXPECT_EQ(g_options.pointColumns, 10);
            EXPECT_EQ(g_options.controllerOne, CONTROLLER_COMPUTER);
            EXPECT_EQ(g_options.colorTwo, 0x000000);
            EXPECT_EQ(host::testing::messageBoxes().size(), 1u) << "the question";
            EXPECT_EQ(g_pointColumns, 10);
        } else {
            EXPECT_TRUE(sameOptions(g_options, before));
            EXPECT_TRUE(host::testing::messageBoxes().empty());
            EXPECT_EQ(linesOnBoard(), 1);
            EXPECT_EQ(g_pointColumns, 8);
        }
        TearDown();
    }
}

TEST_F(OptionsDialog, TheOtherPlayersColourCannotBeChosen) {
    start();
    runOptions({[](HWND d) {
                    clickOn(d, IDC_ONE_COLOR_FIRST + 0); // player one: Green
                },
                [](HWND d) {
                    EXPECT_TRUE(checked(d, IDC_ONE_COLOR_FIRST + 0));
                    EXPECT_EQ(disabledColors(d, IDC_TWO_COLOR_FIRST), std::set<int>{0})
                        << "Green is taken, Red free again";
                    EXPECT_EQ(g_colorIndexOne, 0);
                    // Player two still has Blue; the next step checks that the click left it so.
                    clickOn(d, IDC_TWO_COLOR_FIRST + 0); // disabled: nothing happens
                },
                [](HWND d) {
                    EXPECT_TRUE(checked(d, IDC_TWO_COLOR_FIRST + 1));
                    EXPECT_FALSE(checked(d, IDC_TWO_COLOR_FIRST + 0));
                    clickOn(d, IDC_TWO_COLOR_FIRST + 2); // player two takes Red
                },
                [](HWND d) {
                    EXPECT_EQ(g_colorIndexTwo, 2);
                    EXPECT_EQ(disabledColors(d, IDC_ONE_COLOR_FIRST), std::set<int>{2})
                        << "Red taken, Blue free again";
                    // Blue was player two's until the step before, so this works only if the
                    // exclusion is updated on every choice and not just at opening.
                    clickOn(d, IDC_ONE_COLOR_FIRST + 1); // now player one can take Blue
                },
                [](HWND d) {
                    EXPECT_TRUE(checked(d, IDC_ONE_COLOR_FIRST + 1));
                    EXPECT_EQ(disabledColors(d, IDC_TWO_COLOR_FIRST), std::set<int>{1});
                    // The colour already checked, in both groups: nothing changes.
                    clickOn(d, IDC_ONE_COLOR_FIRST + 1);
                    clickOn(d, IDC_TWO_COLOR_FIRST + 2);
                },
                [](HWND d) {
                    EXPECT_TRUE(checked(d, IDC_ONE_COLOR_FIRST + 1));
                    EXPECT_TRUE(checked(d, IDC_TWO_COLOR_FIRST + 2));
                    EXPECT_EQ(disabledColors(d, IDC_ONE_COLOR_FIRST), std::set<int>{2});
                    EXPECT_EQ(disabledColors(d, IDC_TWO_COLOR_FIRST), std::set<int>{1});
                    // The arrow keys pass over the disabled colour too.
                    focusAndPress(d, IDC_ONE_COLOR_FIRST + 1, VK_DOWN);
                },
                [](HWND d) {
                    // Down from Blue (1) would reach Red (2), which player two holds, so the
                    // selection lands on Purple (3).
                    EXPECT_TRUE(checked(d, IDC_ONE_COLOR_FIRST + 3)) << "Red skipped";
                    EXPECT_EQ(disabledColors(d, IDC_TWO_COLOR_FIRST), std::set<int>{3});
                    ok(d);
                }});
    EXPECT_EQ(g_options.colorOne, 0xFF00FF);
    EXPECT_EQ(g_options.colorTwo, 0x0000FF);
    EXPECT_EQ(g_players[0].color, 0xFF00FF) << "no line yet: the new colours play at once";
}

TEST_F(OptionsDialog, TwoComputersKeepPlayingWhileItIsOpenAndMayEndTheGame) {
    g_options.controllerOne = CONTROLLER_COMPUTER;
    g_options.controllerTwo = CONTROLLER_COMPUTER;
    g_options.pointColumns = 6;
    g_options.pointRows = 6;
    start();
    // Should the steps never run, both stay at -1 and the check for at least five more lines
    // fails.
    int atOpening = -1, later = -1;
    BOOL mainEnabled = TRUE;
    runOptions({[&](HWND) {
                    atOpening = linesOnBoard();
                    // Read while the dialog is up, since the main window is enabled again once it
                    // closes.
                    mainEnabled = IsWindowEnabled(mainWnd);
                    win32::testing::advance(MOVE_TIMER_MS * 10);
                },
                [&](HWND) {
                    later = linesOnBoard();
                    // 6 by 6 points have 60 lines; the game ends behind the dialog.
                    for (int tick = 0; tick < 200 && !g_newGamePending; ++tick)
                        win32::testing::advance(MOVE_TIMER_MS);
                },
                [&](HWND d) {
                    // The loop in the step before also stops after 200 ticks, so this tells a
                    // finished game from one that stalled.
                    EXPECT_EQ(g_newGamePending, 1);
                    // Six rows of 5 lines and six columns of 5 lines make 60. They enclose 5 * 5 =
                    // 25 boxes, each scored by one player.
                    EXPECT_EQ(linesOnBoard(), 60);
                    EXPECT_EQ(g_players[0].score + g_players[1].score, 25);
                    // With a start position of 0, rfind matches only at the beginning, so this
                    // tests for a prefix.
                    EXPECT_EQ(status()[2].rfind("Game over", 0), 0u) << status()[2];
                    clickOn(d, IDC_PAPER_FIRST + PAPER_LEGAL);
                    ok(d);
                }});
    EXPECT_FALSE(mainEnabled);
    // Ten timer intervals have passed; asking for five lines leaves room for ticks that draw none.
    EXPECT_GE(later, atOpening + 5);
    // The game is over, so the changed options start a new game without a question.
    EXPECT_TRUE(host::testing::messageBoxes().empty());
    EXPECT_EQ(g_newGamePending, 0);
    EXPECT_EQ(g_paper, PAPER_LEGAL);
}

} // namespace
