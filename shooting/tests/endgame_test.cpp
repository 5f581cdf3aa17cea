// The end of a game as the player meets it: the name entry, the final score, the ending form,
// the best-score panel, and what may and may not happen while those panels wait.
#include "kestavor/form1.h"
#include "kestavor/forms_ending.h"
#include "kestavor/gamemodule.h"
#include "kestavor/highscore.h"

#include "forms/forms.h"
#include "forms/testing.h"
#include "host/testing.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "file_fixture.h"
#include "module_reset.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace fs = std::filesystem;
namespace ft = forms::testing;
using namespace GameModule;

namespace {

using file_fixture::put;
using file_fixture::slurp;

// Sets or unsets an environment variable for as long as it lives.
class EnvironmentVariable {
  public:
    // A null value means the variable is to be absent while the object lives. The old value is
    // copied into a string before the change, because setenv or unsetenv may invalidate the
    // pointer that getenv returned.
    EnvironmentVariable(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    // Being unset and being set to an empty string are different states. The optional keeps them
    // apart, so a variable that did not exist before is removed again and not left behind empty.
    ~EnvironmentVariable() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    // A copy would restore the variable a second time, possibly after a later change, so copying
    // is ruled out.
    EnvironmentVariable(const EnvironmentVariable&) = delete;
    EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;

  private:
    // Just the pointer is kept, so the caller's string must outlive this object. The tests pass
    // string literals.
    const char* name_;
    std::optional<std::string> old_;
};

// Clicks the middle of a control, placed from the form or from its panel.
void clickOn(Form1& form, forms::Control& c) {
    // A control's Left and Top count from its container, while the click is given in form
    // coordinates. A button at Left 10, 40 wide, in a frame at Left 100 is clicked at x = 10 + 20
    // + 100 = 130.
    int x = c.Left + c.Width / 2;
    int y = c.Top + c.Height / 2;
    // One level of nesting is resolved: a frame inside another frame would need its outer offset
    // added too.
    if (auto* frame = dynamic_cast<forms::Frame*>(&c.Parent())) {
        x += frame->Left;
        y += frame->Top;
    }
    ft::click(form, x, y);
}

// What the player saw and did inside the panel waits, in order.
struct Player {
    // Holds one entry per panel met: "name", "final <score> <accuracy>" or "best <name>|<score>".
    // Tests compare the whole list, so a panel that shows twice or in the wrong order fails them.
    std::vector<std::string> seen;
    std::string name = "";                    // typed into the name box when not empty
    std::function<void(Form1&)> atNameEntry;  // before its Ok
    std::function<void(Form1&)> atFinalScore; // before its Ok
    std::function<void(Form1&)> atBestScore;  // instead of its Ok when set
    // Counts the calls over the whole life of the object, not per panel, so a Player reused for
    // many games would use up its allowance.
    int rounds = 0;

    // Installed as the wait hook and called while a panel waits. Each call answers at most one
    // panel. With none of the three frames visible it does nothing but count the round.
    void operator()() {
        Form1* f = forms::Loaded<Form1>();
        // Without this limit, a panel whose Ok does not end the wait would hang the test run. The
        // exception leaves through the waiting game code and fails the test instead.
        if (f == nullptr || ++rounds > 50)
            throw std::runtime_error("a panel wait that nothing answers");
        if (f->Frame1.Visible) {
            seen.push_back("name");
            if (!name.empty())
                ft::typeText(f->Text1, name);
            if (atNameEntry)
                atNameEntry(*f);
            // The callback may have closed the panel itself, so Ok is clicked only if the panel
            // still shows.
            if (f->Frame1.Visible)
                clickOn(*f, f->Command1);
        } else if (f->Frame3.Visible) {
            // The captions are recorded before the callback runs, so what atFinalScore does to the
            // score cannot change this entry.
            seen.push_back("final " + f->Label21.Caption() + " " + f->Label23.Caption());
            if (atFinalScore)
                atFinalScore(*f);
            // The panel is not checked again here, so an atFinalScore callback must leave the form
            // loaded or leave by an exception.
            clickOn(*f, f->Command3);
        } else if (f->Frame2.Visible) {
            seen.push_back("best " + f->Label17.Caption() + "|" + f->Label19.Caption());
            // A callback set here takes over the closing too. If it leaves the panel open, the
            // hook is called again and records another "best" entry.
            if (atBestScore)
                atBestScore(*f);
            else
                clickOn(*f, f->Command2);
        }
    }
};

// Gives each test its own program and data folders under root_, a reset game module and a shown
// Form1. Tests set the module's globals directly, then let endGame or a menu choice run the real
// panel code with a Player answering from the wait hook.
class EndGameTest : public ::testing::Test {
  protected:
    // Timers run on virtual time, which the tests move with host::testing::advance, so a half
    // second of play costs no real waiting.
    static void SetUpTestSuite() { host::testing::useVirtualClock(); }

    void SetUp() override {
        // The process id and the test's name keep test processes that run side by side out of each
        // other's folders. Whatever an earlier process with the same id left there is removed
        // before the folders are made.
        root_ = fs::temp_directory_path() /
                ("kestavor-end-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(program());
        fs::create_directories(data());
        // Both paths are set before the form loads, so the game works on the folders under root_
        // from the start and not on the records of whoever runs the tests.
        ft::setAppPath(program().string());
        ft::setAppDataPath(data().string());
        host::testing::clearRecords();
        ResetForTesting();
        form_ = &forms::Load<Form1>();
        form_->Show();
    }

    void TearDown() override {
        // The hook refers to a Player local to the test body, which is gone by now. When an
        // exception cut the test short the hook may still be set, so it is cleared before the
        // forms are unloaded.
        host::testing::setWaitHook(nullptr);
        ft::unloadAll();
        ft::setAppPath("");
        ft::setAppDataPath("");
        ft::setAccountHome(std::nullopt);
        std::error_code ec;
        // The overload with an error code does not throw on a file system error, so a folder that
        // cannot be removed does not fail a test that passed.
        fs::remove_all(root_, ec);
    }

    fs::path program() const { return root_ / "prog"; }
    fs::path data() const { return root_ / "data"; }
    fs::path scoreFile() const { return program() / "Dirid.sco"; }
    // Refers to the form loaded in SetUp. The end of a game and unloadAll both unload that form,
    // so after either a test must use the reference from a new Load.
    Form1& form() { return *form_; }

    // The end of a game with the player answering every panel.
    void endGame(Player& player, bool won = false) {
        // WinGame and LoseGame wait inside for each panel, and the hook answers from within that
        // wait, so this returns once the ending form is up. If ProgramEnded is thrown, the line
        // that clears the hook is skipped and the caller has to clear it.
        host::testing::setWaitHook([&player] { player(); });
        if (won)
            WinGame();
        else
            LoseGame();
        host::testing::setWaitHook(nullptr);
    }

    fs::path root_;
    Form1* form_ = nullptr;
};

} // namespace

TEST_F(EndGameTest, StoredScoreDecidesTheNameEntry) {
    // The record is 116 bytes: the score padded to 8 columns, 6 spaces, the name padded to 100
    // columns, and the line end.
    const std::string record1200 = highscore::formatRecord(1200, "Old Hand");
    struct Case {
        const char* what;
        std::optional<std::string> file;
        std::int32_t score;
        bool entry;
    };
    // A name is asked for when the score is at least the stored one. The stored one is the number
    // in columns 1 to 8 of the text before the first carriage return; with no digits there it
    // counts as 0. So "\r\n99999999" gives 0, and "7\r\n99999999\r\n" gives 7, which 8 beats.
    const Case cases[] = {
        {"no file, even a score of 0", std::nullopt, 0, true},
        {"equal score", record1200, 1200, true},
        {"higher score", record1200, 1201, true},
        {"lower score", record1200 + "99\r\n", 1199, false},
        {"empty file", std::string(), 0, true},
        {"file starting with a line end", "\r\n99999999", 5, true},
        {"lines after the first", "7\r\n99999999\r\n", 8, true},
        {"eight stored digits", "12345678", 12345677, false},
        {"foreign text", "no score here", 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(scoreFile());
        if (c.file)
            put(scoreFile(), *c.file);
        ResetForTesting();
        Form1& f = forms::Load<Form1>();
        f.Show();
        Score = c.score;
        Shots = 4;
        Hits = 3;
        Player player;
        player.name = "Slim";
        endGame(player);

        // 3 hits out of 4 shots give the 75.
        const std::string final = "final " + std::to_string(c.score) + " 75";
        if (c.entry) {
            EXPECT_EQ(player.seen, (std::vector<std::string>{"name", final}));
            EXPECT_EQ(slurp(scoreFile()), highscore::formatRecord(c.score, "Slim"));
        } else {
            EXPECT_EQ(player.seen, (std::vector<std::string>{final}));
            // The file can be dereferenced here because both cases without a name entry have one.
            // A new case with no file and no entry would break this.
            EXPECT_EQ(slurp(scoreFile()), *c.file);
        }
        // The game form is gone and the losing form is the one form left.
        EXPECT_EQ(forms::Loaded<Form1>(), nullptr);
        ASSERT_NE(forms::Loaded<Form3>(), nullptr);
        EXPECT_EQ(forms::Loaded<Form4>(), nullptr);
        EXPECT_EQ(forms::FormsCount(), 1);
        ft::unloadAll();
    }
}

TEST_F(EndGameTest, NineDigitScoreIsStoredAndComparedAsItsFirstEight) {
    Score = 123456789;
    Player first;
    endGame(first);
    // fitField keeps the first 8 characters of "123456789", and the 6 spaces of the gap follow.
    // The score loses its last digit and is stored as 12345678.
    EXPECT_EQ(slurp(scoreFile()).substr(0, 14), "12345678      ");
    ft::unloadAll();

    // 12345677 < 12345678 stored: no name entry, though the first game scored more.
    forms::Load<Form1>().Show();
    Score = 12345677;
    Player second;
    endGame(second);
    ASSERT_EQ(second.seen.size(), 1u);
    // rfind with position 0 matches at the start only, so this tests a prefix and leaves the
    // accuracy text out.
    EXPECT_EQ(second.seen[0].rfind("final 12345677", 0), 0u);
}

TEST_F(EndGameTest, DefaultNameIsWrittenByteExact) {
    Score = 1200;
    Player player; // leaves the name box as it is
    endGame(player);
    // Spelled out by hand, unlike the other tests, which build the expected bytes with
    // formatRecord and would follow a mistake in it. The 10 spaces are 4 that fill the score to 8
    // columns plus the gap of 6; the 90 fill the 10-letter name to 100.
    EXPECT_EQ(slurp(scoreFile()),
              "1200" + std::string(10, ' ') + "Redneck Ed" + std::string(90, ' ') + "\r\n");
}

TEST_F(EndGameTest, AccuracyText) {
    struct Case {
        std::int16_t hits;
        std::int32_t shots;
        const char* shown;
    };
    // The percentage is cut, not rounded: 2 of 3 is 66.67 and shows 66. 29 of 100 shows 28 because
    // 0.29 * 100 in double arithmetic comes out just below 29, and 57 of 100 behaves the same way.
    // Computing hits * 100 / shots in integers would change both. With no shots there is nothing
    // to divide by, so a sentence is shown.
    const Case cases[] = {{2, 3, "66"},    {3, 3, "100"},   {0, 5, "0"},
                          {29, 100, "28"}, {57, 100, "56"}, {0, 0, "No shots were fired."}};
    for (const auto& c : cases) {
        Hits = c.hits;
        Shots = c.shots;
        Score = 4321;
        // Called directly with no wait hook set: it fills and shows the panel and returns without
        // waiting for Ok.
        ShowFinalScore();
        EXPECT_TRUE(form().Frame3.Visible);
        EXPECT_TRUE(form().Frame3.Enabled);
        EXPECT_EQ(form().Label21.Caption(), "4321");
        EXPECT_EQ(form().Label23.Caption(), c.shown) << c.hits << "/" << c.shots;
    }
}

TEST_F(EndGameTest, WinOpensTheWinFormAfterTheSameSteps) {
    Score = 300;
    Player player;
    endGame(player, /*won=*/true);
    EXPECT_EQ(player.seen, (std::vector<std::string>{"name", "final 300 No shots were fired."}));
    EXPECT_NE(forms::Loaded<Form4>(), nullptr);
    EXPECT_EQ(forms::Loaded<Form3>(), nullptr);
    EXPECT_EQ(forms::Loaded<Form1>(), nullptr);
    // The same value the module holds while the end panels wait.
    EXPECT_EQ(RunState, 2);
}

// The last light ends the game through the real click; lights add to the score and not to the
// accuracy.
TEST_F(EndGameTest, LastLightWinsWithItsPointsAndTheSameAccuracy) {
    StartEggBase();
    form().Timer3.Enabled = false;
    // Indexes 0 to 12 take on the picture of Image19, which leaves index 13 as the one still to be
    // clicked.
    for (int i = 0; i < 13; ++i)
        form().Image18[i].Picture = form().Image19.Picture;
    LightCount = 14;
    Score = 1000;
    Hits = 1;
    Shots = 2;
    Player player;
    host::testing::setWaitHook([&player] { player(); });
    clickOn(form(), form().Image18[13]);
    host::testing::setWaitHook(nullptr);
    // The click adds 500 to the 1000 points. Accuracy stays at 1 of 2, which is 50; counting the
    // click as a shot and a hit would give 2 of 3 and show 66.
    EXPECT_EQ(player.seen, (std::vector<std::string>{"name", "final 1500 50"}));
    // storedScore is meant for a first line, but the whole file serves as well, since it looks at
    // the first 8 columns only.
    EXPECT_EQ(highscore::storedScore(slurp(scoreFile())), 1500);
    EXPECT_NE(forms::Loaded<Form4>(), nullptr);
}

TEST_F(EndGameTest, DuckHitDuringTheNameEntryIsWrittenAndShown) {
    put(scoreFile(), highscore::formatRecord(100, "Old"));
    Score = 500;
    // Starting from 1 of 1 keeps the accuracy at 100 whether the click adds both a shot and a hit
    // or neither.
    Hits = 1;
    Shots = 1;
    form().Image15.Move(20, 250); // left of the panels
    form().Image15.Picture = form().Image14.Picture;
    Player player;
    player.atNameEntry = [](Form1& f) { clickOn(f, f.Image15); };
    endGame(player);
    // The hit is worth 200 points. The score is taken when the name's Ok is handled and not when
    // the panel opens, so both the file and the final panel have 700.
    EXPECT_EQ(player.seen, (std::vector<std::string>{"name", "final 700 100"}));
    EXPECT_EQ(slurp(scoreFile()), highscore::formatRecord(700, "Redneck Ed"));
}

TEST_F(EndGameTest, DuckHitDuringTheFinalScoreReachesOnlyTheScore) {
    put(scoreFile(), highscore::formatRecord(100, "Old"));
    Score = 500;
    form().Image15.Move(20, 250); // left of the panels
    form().Image15.Picture = form().Image14.Picture;
    // Read inside the callback because Form1 no longer exists once endGame returns. The -1 would
    // remain if the callback did not run.
    int label3 = -1;
    Player player;
    player.atFinalScore = [&](Form1& f) {
        clickOn(f, f.Image15);
        label3 = static_cast<int>(forms::Val(f.Label3.Caption()));
    };
    endGame(player);
    EXPECT_EQ(player.seen, (std::vector<std::string>{"name", "final 500 No shots were fired."}));
    // The record was written at the name's Ok, before the final score appeared, so the later 200
    // points reach Score and Label3 but not the file.
    EXPECT_EQ(slurp(scoreFile()), highscore::formatRecord(500, "Redneck Ed"));
    EXPECT_EQ(Score, 700);
    EXPECT_EQ(label3, 700);
}

TEST_F(EndGameTest, QuitDuringTheNameEntryLeavesTheOldFile) {
    const std::string old = highscore::formatRecord(100, "Old");
    put(scoreFile(), old);
    Score = 500;
    Player player;
    player.name = "Never Written";
    player.atNameEntry = [](Form1& f) { ft::chooseMenu(f.quit); };
    EXPECT_THROW(endGame(player), forms::ProgramEnded);
    // The exception skipped the clearing in endGame, and the hook still refers to player, which is
    // destroyed at the end of this test.
    host::testing::setWaitHook(nullptr);
    EXPECT_EQ(slurp(scoreFile()), old);
    EXPECT_TRUE(ft::programEnded());
}

TEST_F(EndGameTest, CloseBoxWhileAnEndPanelWaitsEndsTheProgram) {
    for (const bool atName : {true, false}) {
        SCOPED_TRACE(atName ? "name entry" : "final score");
        // The second round follows a program that has ended, so forms, file and module state are
        // all set up anew.
        ft::unloadAll();
        fs::remove(scoreFile());
        ResetForTesting();
        forms::Load<Form1>().Show();
        Player player;
        auto close = [](Form1& f) { ft::closeBox(f); };
        (atName ? player.atNameEntry : player.atFinalScore) = close;
        EXPECT_THROW(endGame(player), forms::ProgramEnded);
        host::testing::setWaitHook(nullptr);
        EXPECT_EQ(forms::FormsCount(), 0);
        // Closing at the name entry comes before the write, so no file exists. Closing at the
        // final score comes after it, so the file is there.
        EXPECT_EQ(fs::exists(scoreFile()), !atName) << "written only by the name's Ok";
    }
}

TEST_F(EndGameTest, CommandsThatWouldRunASecondEndAreOffWhileEndPanelsWait) {
    Score = 10;
    std::vector<bool> states;
    // Runs at both panels. chooseMenu returns false for a command that is off; were one of these
    // on, it could start a game or a further wait inside the current one.
    auto probe = [&](Form1& f) {
        EXPECT_FALSE(ft::chooseMenu(f.new_));
        EXPECT_FALSE(ft::chooseMenu(f.pause));
        EXPECT_FALSE(ft::chooseMenu(f.ShowScores));
        EXPECT_TRUE(f.quit.Enabled);
        EXPECT_EQ(RunState, 2);
        EXPECT_FALSE(f.Timer1.Enabled || f.Timer2.Enabled || f.Timer3.Enabled);
    };
    Player player;
    player.atNameEntry = probe;
    player.atFinalScore = probe;
    endGame(player);
    EXPECT_EQ(player.seen.size(), 2u);
    EXPECT_EQ(forms::FormsCount(), 1);
}

// The game goes on behind a best-score panel until its tick finds the thirtieth miss. That panel
// closes and lets go of its wait, whether the score then qualifies or not.
TEST_F(EndGameTest, GameEndingBehindTheBestScorePanelClosesItFirst) {
    for (const int stored : {50, 500}) {
        SCOPED_TRACE(stored);
        ft::unloadAll();
        put(scoreFile(), highscore::formatRecord(stored, "Old"));
        ResetForTesting();
        Form1& f = forms::Load<Form1>();
        f.Show();
        f.new_Click();
        // Set after new_Click, which starts a new game and would otherwise be free to overwrite
        // them.
        Score = 80;
        Misses = 30;
        Player player;
        bool ended = false;
        player.atBestScore = [&](Form1& g) {
            if (ended)
                return;
            // The hook can call again while Frame2 still shows, so the flag makes the callback act
            // once.
            ended = true;
            // The banner moves 10 units a tick from -260, so getting here by time alone would take
            // 96 ticks. Nothing may use g after the two advances below, because the end of the
            // game unloads the form.
            g.Label11.Left = 700;
            host::testing::advance(50);  // the banner hands over
            host::testing::advance(200); // the game tick
        };
        player.atNameEntry = [](Form1& g) { EXPECT_FALSE(g.Frame2.Visible); };
        player.atFinalScore = [](Form1& g) { EXPECT_FALSE(g.Frame2.Visible); };
        host::testing::setWaitHook([&player] { player(); });
        ASSERT_TRUE(ft::chooseMenu(f.ShowScores));
        host::testing::setWaitHook(nullptr);
        std::vector<std::string> expected = {"best Old|" + std::to_string(stored)};
        if (stored < 80)
            expected.push_back("name");
        expected.push_back("final 80 No shots were fired.");
        EXPECT_EQ(player.seen, expected);
        EXPECT_EQ(slurp(scoreFile()), highscore::formatRecord(stored < 80 ? 80 : stored,
                                                              stored < 80 ? "Redneck Ed" : "Old"));
        EXPECT_EQ(WaitScorePanel, 0);
        EXPECT_EQ(forms::FormsCount(), 1);
        EXPECT_NE(forms::Loaded<Form3>(), nullptr);
    }
}

TEST_F(EndGameTest, BestScorePanelShowsTheFile) {
    // shownName reads 100 columns from column 10, but the name starts at column 15, after 8
    // columns of score and 6 of gap. Columns 10 to 14 are spaces, so 95 characters of the name are
    // left and "bcdef" is cut off.
    const std::string name100 = std::string(95, 'a') + "bcdef";
    struct Case {
        const char* what;
        std::optional<std::string> file;
        std::string name;
        std::string score;
    };
    // An empty file gets the sentence, while an empty first line in a file with content gives two
    // empty labels. "42" ends before column 10, so the score shows and the name is empty. The
    // accented letter is two bytes in UTF-8 and one in the file, and must come back as two.
    const Case cases[] = {
        {"no file: labels as they were", std::nullopt, "", ""},
        {"a record", highscore::formatRecord(1200, "Redneck Ed"), "Redneck Ed", "1200"},
        {"empty file", std::string(), "There ain't no high score.", "There ain't no high score."},
        {"first line empty", "\r\n1200          Somebody", "", ""},
        {"100-character name", highscore::formatRecord(7, name100), std::string(95, 'a'), "7"},
        {"empty name", highscore::formatRecord(7, ""), "", "7"},
        {"Windows-1252 name", highscore::formatRecord(7, "Jos\xC3\xA9"), "Jos\xC3\xA9", "7"},
        {"truncated", "42", "", "42"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ft::unloadAll();
        fs::remove(scoreFile());
        if (c.file)
            put(scoreFile(), *c.file);
        Form1& f = forms::Load<Form1>();
        f.Show();
        Player player;
        host::testing::setWaitHook([&player] { player(); });
        ASSERT_TRUE(ft::chooseMenu(f.ShowScores));
        host::testing::setWaitHook(nullptr);
        EXPECT_EQ(player.seen, (std::vector<std::string>{"best " + c.name + "|" + c.score}));
        EXPECT_FALSE(f.Frame2.Visible);
        EXPECT_FALSE(f.Frame2.Enabled);
        EXPECT_EQ(WaitScorePanel, 0);
        if (c.file) {
            EXPECT_EQ(slurp(scoreFile()), *c.file) << "only read";
        }
    }
}

// The file is read afresh each time; once it is gone the labels keep what they last showed.
TEST_F(EndGameTest, BestScorePanelReadsAfreshAndKeepsItsLabelsWithoutAFile) {
    std::vector<std::string> seen;
    auto show = [&] {
        Player player;
        host::testing::setWaitHook([&player] { player(); });
        // All three showings use the same form, since the labels that must survive the missing
        // file belong to it. A failed ASSERT leaves only this lambda.
        ASSERT_TRUE(ft::chooseMenu(form().ShowScores));
        host::testing::setWaitHook(nullptr);
        seen.insert(seen.end(), player.seen.begin(), player.seen.end());
    };
    put(scoreFile(), highscore::formatRecord(1200, "Redneck Ed"));
    show();
    put(scoreFile(), highscore::formatRecord(3400, "Slim"));
    show();
    fs::remove(scoreFile());
    show();
    EXPECT_EQ(seen, (std::vector<std::string>{"best Redneck Ed|1200", "best Slim|3400",
                                              "best Slim|3400"}));
}

TEST_F(EndGameTest, PlayGoesOnBehindTheBestScorePanel) {
    form().new_Click();
    int left = 0;
    Player player;
    player.atBestScore = [&](Form1& f) {
        host::testing::advance(500); // ten banner ticks
        left = f.Label11.Left;
        clickOn(f, f.Command2);
    };
    host::testing::setWaitHook([&player] { player(); });
    ft::chooseMenu(form().ShowScores);
    host::testing::setWaitHook(nullptr);
    // 500 ms at 50 ms a tick makes ten ticks of 10 units each, from -260 to -160.
    EXPECT_EQ(left, -260 + 100);
    EXPECT_EQ(RunState, 1);
    EXPECT_TRUE(form().Timer2.Enabled);
    EXPECT_FALSE(form().Frame2.Visible);
}

TEST_F(EndGameTest, ClosingTheGameWindowEndsTheBestScoreWait) {
    Player player;
    // Here the wait simply returns, whereas closing the window at an end panel throws
    // ProgramEnded.
    player.atBestScore = [](Form1& f) { ft::closeBox(f); };
    host::testing::setWaitHook([&player] { player(); });
    ft::chooseMenu(form().ShowScores); // returns: the wait does not outlive its window
    host::testing::setWaitHook(nullptr);
    EXPECT_EQ(player.seen.size(), 1u);
    EXPECT_EQ(forms::FormsCount(), 0);
}

TEST_F(EndGameTest, UnwritableProgramFolderUsesTheDataFolder) {
    // The program's folder is a path under a plain file: nobody can create a file there.
    put(root_ / "plain", "x");
    ft::setAppPath((root_ / "plain" / "prog").string());
    Score = 250;
    Player player;
    player.name = "Fallback";
    endGame(player);
    EXPECT_EQ(slurp(data() / "Dirid.sco"), highscore::formatRecord(250, "Fallback"));
    // The failed try in the program folder is dropped from the result once the data folder has
    // taken the record, so the player is not troubled with it.
    EXPECT_TRUE(host::testing::messageBoxes().empty());

    // A newly loaded form has no old captions, so what it shows must come from the file in the
    // data folder.
    ft::unloadAll();
    Form1& f = forms::Load<Form1>();
    f.Show();
    Player viewer;
    host::testing::setWaitHook([&viewer] { viewer(); });
    ft::chooseMenu(f.ShowScores);
    host::testing::setWaitHook(nullptr);
    EXPECT_EQ(viewer.seen, (std::vector<std::string>{"best Fallback|250"}));
}

// A game installed read-only with a record beside it: the record shows and must still be beaten;
// the score that beats it goes to the data folder, which shows it from then on.
TEST_F(EndGameTest, ReadOnlyInstallKeepsItsRecord) {
    const fs::path prog = file_fixture::unwritableFolder(root_ / "ro");
    const std::string old = highscore::formatRecord(9999, "Old Hand");
    put(prog / "Dirid.sco", old);
    ft::setAppPath(prog.string());
    auto best = [] {
        ft::unloadAll();
        Form1& f = forms::Load<Form1>();
        f.Show();
        Player viewer;
        host::testing::setWaitHook([&viewer] { viewer(); });
        ft::chooseMenu(f.ShowScores);
        host::testing::setWaitHook(nullptr);
        return viewer.seen;
    };
    auto play = [this](std::int32_t score) {
        ft::unloadAll();
        forms::Load<Form1>().Show();
        Score = score;
        Player player;
        player.name = "Newer";
        endGame(player);
        return player.seen;
    };
    EXPECT_EQ(best(), (std::vector<std::string>{"best Old Hand|9999"}));
    EXPECT_EQ(play(500), (std::vector<std::string>{"final 500 No shots were fired."}));
    // 10000 beats 9999, the write beside the program fails, and the record goes to the data
    // folder.
    EXPECT_EQ(play(10000), (std::vector<std::string>{"name", "final 10000 No shots were fired."}));
    EXPECT_EQ(slurp(data() / "Dirid.sco"), highscore::formatRecord(10000, "Newer"));
    EXPECT_EQ(slurp(prog / "Dirid.sco"), old);
    EXPECT_EQ(best(), (std::vector<std::string>{"best Newer|10000"}));
    // 9999 would equal the old record beside the program and earn a name entry. It gets none
    // because the data folder's 10000 is now the one compared.
    EXPECT_EQ(play(9999), (std::vector<std::string>{"final 9999 No shots were fired."}));
    EXPECT_TRUE(host::testing::messageBoxes().empty());
}

// With no home to put a data folder in, the player is told so and nothing is written anywhere.
TEST_F(EndGameTest, NoUsableHomeSaysSoAndWritesNowhere) {
    // Both objects restore the environment when the test is left, also when a failed ASSERT
    // returns early.
    const EnvironmentVariable home("HOME", nullptr);
    const EnvironmentVariable xdg("XDG_DATA_HOME", nullptr);
    ft::setAppDataPath("");
    ft::setAccountHome("/");
    put(root_ / "plain", "x");
    ft::setAppPath((root_ / "plain" / "prog").string());
    Score = 250;
    Player player;
    endGame(player);
    EXPECT_EQ(player.seen, (std::vector<std::string>{"name", "final 250 No shots were fired."}));
    ASSERT_EQ(host::testing::messageBoxes().size(), 1u);
    const std::string& text = host::testing::messageBoxes()[0].text;
    EXPECT_NE(text.find("could not be saved"), std::string::npos) << text;
    EXPECT_NE(text.find("no usable home folder"), std::string::npos) << text;
    EXPECT_NE(text.find("HOME is not set"), std::string::npos) << text;
    EXPECT_EQ(forms::AppDataPath(), "");
    // Walks everything under root_, so a record written to either folder would be found.
    for (const auto& entry : fs::recursive_directory_iterator(root_))
        EXPECT_NE(entry.path().filename(), "Dirid.sco") << entry.path();
}

TEST_F(EndGameTest, NoWritableFolderSaysSoAndTheGameGoesOn) {
    put(root_ / "plain", "x");
    ft::setAppPath((root_ / "plain" / "prog").string());
    // Both folders lie under a plain file, so neither the temporary file beside the program nor
    // the data folder itself can be created.
    ft::setAppDataPath((root_ / "plain" / "data").string());
    Score = 250;
    Player player;
    endGame(player);
    EXPECT_EQ(player.seen, (std::vector<std::string>{"name", "final 250 No shots were fired."}));
    ASSERT_EQ(host::testing::messageBoxes().size(), 1u);
    const auto& box = host::testing::messageBoxes()[0];
    EXPECT_NE(box.text.find("could not be saved"), std::string::npos) << box.text;
    // The file name comes from the first failure, which names the temporary file beside the
    // program. The second failure names just the data folder.
    EXPECT_NE(box.text.find("Dirid.sco"), std::string::npos) << box.text;
    EXPECT_NE(forms::Loaded<Form3>(), nullptr);
}

TEST_F(EndGameTest, UnreadableFileIsReportedAndLeftAlone) {
    // A folder of that name makes the read fail rather than report a missing file. With no stored
    // score to compare, no name is asked for and nothing is written, but the final score and the
    // ending form still follow.
    fs::create_directory(scoreFile()); // something that is not a file
    Score = 250;
    Player player;
    endGame(player);
    EXPECT_EQ(player.seen, (std::vector<std::string>{"final 250 No shots were fired."}));
    ASSERT_EQ(host::testing::messageBoxes().size(), 1u);
    EXPECT_NE(host::testing::messageBoxes()[0].text.find("could not be read"), std::string::npos);
    EXPECT_TRUE(fs::is_directory(scoreFile()));
    EXPECT_NE(forms::Loaded<Form3>(), nullptr);
}
