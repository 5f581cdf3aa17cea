// New and Pause, the shots and hits with their sounds, and the egg base with its countdown.
#include "file_fixture.h"
#include "game_fixture.h"

#include <sys/stat.h>

using namespace GameModule;

namespace {

using NewGame = GameForm;
using PauseMenu = GameForm;
using Shooting = GameForm;
using EggBase = GameForm;

TEST_F(NewGame, MidWaveResetsPlayAndStartsTheBanner) {
    startWaves();
    placeChicken(3, 200, 300);
    Score = 1200;
    Hits = 12;
    Shots = 20;
    Misses = 4;
    LightCount = 5;
    DuckFlying = 1;
    f->Label3.Caption = "1200";
    f->Label6.Caption = "4";
    f->Gauge1.Value = 4;
    f->Label11.Caption = "Don't Shoot!";
    ASSERT_TRUE(forms::testing::chooseMenu(f->new_));

    EXPECT_EQ(RunState, 1);
    EXPECT_EQ(Wave, 1);
    EXPECT_EQ(PlayPhase, 0);
    EXPECT_EQ(Score, 0);
    EXPECT_EQ(Hits, 0);
    EXPECT_EQ(Shots, 0);
    EXPECT_EQ(Misses, 0);
    EXPECT_EQ(LightCount, 1);
    EXPECT_EQ(DuckFlying, 0);
    EXPECT_EQ(DuckFrame, 1);
    for (int s = 0; s < kSlotCount; ++s) {
        EXPECT_EQ(ChickenActive[s], 0);
        EXPECT_EQ(ChickenFrame[s], 1);
        EXPECT_EQ(f->Image7[s].Left(), -657);
        EXPECT_EQ(f->Image7[s].Top(), 54);
    }
    EXPECT_EQ(f->Label3.Caption(), "0");
    EXPECT_EQ(f->Label6.Caption(), "0");
    EXPECT_EQ(f->Gauge1.Value(), 0);
    EXPECT_EQ(f->Label11.Caption(), "WAVE 1");
    EXPECT_EQ(f->Label11.Left(), -260);
    EXPECT_FALSE(f->Timer1.Enabled());
    EXPECT_TRUE(f->Timer2.Enabled());
    EXPECT_EQ(f->Timer1.Interval(), 200);
    EXPECT_EQ(f->Timer3.Interval(), 600);
}

TEST_F(NewGame, DuckCaughtInFlightStaysFrozenAndCanBeHit) {
    startWaves();
    DuckFlying = 1;
    f->Image15.Move(400, 260);
    f->Image15.Picture = f->Image14.Picture;
    ASSERT_TRUE(forms::testing::chooseMenu(f->new_));
    EXPECT_EQ(f->Image15.Left(), 400);
    EXPECT_EQ(f->Image15.Picture(), f->Image14.Picture());
    clickOn(f->Image15);
    EXPECT_EQ(Score, 200);
}

// After a last wave in the same window, New gives back the plain field, whole lights and a full
// countdown, so the next game can be won and its countdown is not short.
TEST_F(NewGame, AfterTheLastWaveTheNextGameCanBeWon) {
    reachLastWave();
    clickOn(f->Image18[0]);
    clickOn(f->Image18[5]);
    host::testing::advance(3 * 600);
    ASSERT_EQ(f->Label13.Caption(), "32");
    ASSERT_EQ(f->Image3.Picture(), f->Image17.Picture());

    ASSERT_TRUE(forms::testing::chooseMenu(f->new_));
    EXPECT_EQ(f->Image3.Picture(), f->FieldPicture);
    EXPECT_EQ(f->Label13.Caption(), "35");
    EXPECT_FALSE(f->Label13.Visible());
    EXPECT_FALSE(f->Timer3.Enabled());
    for (auto& light : f->Image18) {
        EXPECT_EQ(light->Picture(), f->LightPicture);
        EXPECT_FALSE(light->Visible());
        EXPECT_FALSE(light->Enabled());
    }

    reachLastWave();
    EXPECT_EQ(f->Label13.Caption(), "35");
    watchEnd();
    for (int i = 0; i < 14; ++i)
        clickOn(f->Image18[i]);
    EXPECT_EQ(LightCount, 15);
    expectEndedBy<Form4>();
}

// Every row of Pause, on a game that New started.
TEST_F(PauseMenu, EveryRow) {
    struct Case {
        const char* state;
        int playPhase;
        bool timer1, timer2;
    };
    const Case resumes[] = {
        {"waves", 1, true, true}, // the banner runs again beside the game tick
        {"banner", 5, false, true},
        {"before the first banner tick", 0, false, true},
    };
    for (const Case& c : resumes) {
        SCOPED_TRACE(c.state);
        ASSERT_TRUE(forms::testing::chooseMenu(f->new_));
        if (c.playPhase == 1)
            host::testing::advance(5500);
        if (c.playPhase == 5)
            host::testing::advance(500);
        ASSERT_EQ(PlayPhase, c.playPhase);
        ASSERT_TRUE(forms::testing::chooseMenu(f->pause));
        EXPECT_EQ(RunState, 2);
        EXPECT_FALSE(f->Timer1.Enabled());
        EXPECT_FALSE(f->Timer2.Enabled());
        EXPECT_FALSE(f->Timer3.Enabled());
        EXPECT_EQ(f->pause.Caption(), "&Pause");

        ASSERT_TRUE(forms::testing::chooseMenu(f->pause));
        EXPECT_EQ(RunState, 1);
        EXPECT_EQ(f->Timer1.Enabled(), c.timer1);
        EXPECT_EQ(f->Timer2.Enabled(), c.timer2);
        EXPECT_EQ(f->pause.Caption(), "&Pause");
    }
}

TEST_F(PauseMenu, FreezesTheBannerWhereItStands) {
    ASSERT_TRUE(forms::testing::chooseMenu(f->new_));
    host::testing::advance(500);
    ASSERT_TRUE(forms::testing::chooseMenu(f->pause));
    const int x = f->Label11.Left();
    host::testing::advance(5000);
    EXPECT_EQ(f->Label11.Left(), x);
    ASSERT_TRUE(forms::testing::chooseMenu(f->pause));
    host::testing::advance(50);
    EXPECT_EQ(f->Label11.Left(), x + 10);
}

// An idle window, or one whose game has ended, has no game to resume: Pause does nothing there,
// so play never starts on what an earlier game left behind.
TEST_F(PauseMenu, IdleOrEndedFormHasNothingToResume) {
    ASSERT_TRUE(forms::testing::chooseMenu(f->pause));
    EXPECT_EQ(RunState, 2);
    EXPECT_FALSE(f->Timer2.Enabled());

    startWaves();
    Misses = 30;
    bool resumed = true;
    watchEnd([&] {
        f->pause_Click(); // while the end's panels wait
        resumed = RunState != 2 || f->Timer1.Enabled() || f->Timer2.Enabled();
    });
    tick({kCalm, kCalm}); // the tick that loses the game
    expectEndedBy<Form3>();
    EXPECT_FALSE(resumed);

    // A fresh window after that game, PlayPhase still 1.
    freshForm();
    ASSERT_EQ(PlayPhase, 1);
    ASSERT_TRUE(forms::testing::chooseMenu(f->pause));
    EXPECT_EQ(RunState, 2);
    EXPECT_FALSE(f->Timer1.Enabled());
    EXPECT_FALSE(f->Timer2.Enabled());
    // New still starts a game there.
    ASSERT_TRUE(forms::testing::chooseMenu(f->new_));
    EXPECT_EQ(RunState, 1);
}

TEST_F(PauseMenu, LastWaveCountdownStandsStillAndGoesOnAfterTheBanner) {
    reachLastWave();
    host::testing::advance(2 * 600);
    ASSERT_EQ(f->Label13.Caption(), "33");
    ASSERT_TRUE(forms::testing::chooseMenu(f->pause));
    host::testing::advance(10 * 600);
    EXPECT_EQ(f->Label13.Caption(), "33");
    ASSERT_TRUE(forms::testing::chooseMenu(f->pause));
    EXPECT_FALSE(f->Timer3.Enabled()); // until the banner's run ends
    host::testing::advance(50);        // the banner is past 700: it hands over at once
    EXPECT_TRUE(f->Timer3.Enabled());
    EXPECT_EQ(f->Label11.Left(), 710);
    host::testing::advance(600);
    EXPECT_EQ(f->Label13.Caption(), "32");
}

// Which flash a position shows: three tests each on its own.
TEST_F(Shooting, FieldPressCountsAShotWithTheFlashOfItsZone) {
    struct Case {
        int x;
        bool left, middle, right;
    };
    const Case cases[] = {
        {0, true, false, false},   {200, true, false, false}, {201, false, true, false},
        {400, false, true, false}, {401, false, false, true}, {639, false, false, true},
    };
    startWaves();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        host::testing::clearRecords();
        f->Image4.Visible = f->Image5.Visible = f->Image6.Visible = false;
        const auto shots = GameModule::Shots;
        forms::testing::press(*f, c.x, 420);
        EXPECT_EQ(GameModule::Shots, shots + 1);
        EXPECT_EQ(f->Image4.Visible(), c.left);
        EXPECT_EQ(f->Image5.Visible(), c.middle);
        EXPECT_EQ(f->Image6.Visible(), c.right);
        EXPECT_EQ(sounds(), std::vector<std::string>{"shot.wav"});
    }
    // Any button shoots.
    forms::testing::press(*f, 300, 300, forms::vbRightButton);
    forms::testing::press(*f, 300, 300, forms::vbMiddleButton);
    EXPECT_EQ(GameModule::Shots, 8);
    // The next tick hides the flash.
    forms::testing::queueRnd({kCalm, kCalm});
    host::testing::advance(200);
    EXPECT_EQ(visibleFlashes(*f), 0);
}

TEST_F(Shooting, FieldPressIgnoredWhileIdlePausedOrEnded) {
    struct Seen {
        std::int32_t shots = -1;
        int flashes = -1;
        std::size_t sounds = 99;
    };
    auto pressField = [this] {
        host::testing::clearRecords();
        const auto before = GameModule::Shots;
        forms::testing::press(*f, 30, 420);
        return Seen{GameModule::Shots - before, visibleFlashes(*f), sounds().size()};
    };
    std::vector<std::pair<const char*, Seen>> seen;
    seen.push_back({"idle", pressField()});
    startWaves();
    ASSERT_TRUE(forms::testing::chooseMenu(f->pause));
    seen.push_back({"paused", pressField()});
    ASSERT_TRUE(forms::testing::chooseMenu(f->pause));
    watchEnd([&] { seen.push_back({"ended, its panels waiting", pressField()}); });
    LoseGame();
    expectEndedBy<Form3>();
    ASSERT_EQ(seen.size(), 3U);
    for (const auto& [state, s] : seen) {
        SCOPED_TRACE(state);
        EXPECT_EQ(s.shots, 0);
        EXPECT_EQ(s.flashes, 0);
        EXPECT_EQ(s.sounds, 0U);
    }
}

TEST_F(Shooting, ChickenHitScoresWithTheFlashOfItsLeftEdge) {
    startWaves();
    placeChicken(0, 401, 300);
    clickOn(f->Image7[0]);
    EXPECT_TRUE(f->Image6.Visible());
    EXPECT_FALSE(f->Image5.Visible());
    EXPECT_EQ(ChickenAlive[0], 0);
    EXPECT_EQ(ChickenActive[0], 1);
    EXPECT_EQ(Score, 100);
    EXPECT_EQ(Hits, 1);
    EXPECT_EQ(GameModule::Shots, 1); // the click is no field press
    EXPECT_EQ(f->Label3.Caption(), "100");
    EXPECT_EQ(sounds(), std::vector<std::string>{"chick.wav"});

    clickOn(f->Image7[0]); // already shot
    EXPECT_EQ(Score, 100);
    EXPECT_EQ(Hits, 1);
    EXPECT_EQ(sounds().size(), 1U);
}

// A chicken can be hit only while the game tick runs: not during the banner, not paused.
TEST_F(Shooting, ChickenHitRefusedWhileTheGameTickIsOff) {
    ASSERT_TRUE(forms::testing::chooseMenu(f->new_));
    placeChicken(0, 300, 300);
    clickOn(f->Image7[0]); // banner running
    EXPECT_EQ(ChickenAlive[0], 1);
    host::testing::advance(5500);
    ASSERT_TRUE(forms::testing::chooseMenu(f->pause));
    clickOn(f->Image7[0]);
    EXPECT_EQ(ChickenAlive[0], 1);
    EXPECT_EQ(Hits, 0);
    EXPECT_EQ(GameModule::Shots, 0);
    EXPECT_TRUE(sounds().empty());
    ASSERT_TRUE(forms::testing::chooseMenu(f->pause));
    clickOn(f->Image7[0]);
    EXPECT_EQ(ChickenAlive[0], 0);
}

// In the fast waves a chicken falls more than its height while the button is down; a click
// that stays where it pressed still hits it, and one dragged away does not.
TEST_F(Shooting, ChickenFallingAwayDuringTheClickIsStillHit) {
    startWaves();
    Wave = 8;
    Hits = 150;
    f->Timer1.Interval = 40;
    for (bool stays : {true, false}) {
        SCOPED_TRACE(stays);
        placeChicken(0, 300, 300);
        forms::testing::press(*f, 310, 322);
        tick({kCalm, kCalm, 0.9999, 0.5}); // falls 19: the pointer is above it now
        tick({kCalm, kCalm, 0.9999, 0.5});
        ASSERT_EQ(forms::testing::mouseTargetAt(*f, 310, 322), &f->Image3);
        forms::testing::release(*f, stays ? 311 : 360, 322);
        EXPECT_EQ(ChickenAlive[0], stays ? 0 : 1);
        EXPECT_EQ(Hits, 151);
        EXPECT_EQ(GameModule::Shots, 1); // the press was the chicken's, never a field press
    }
}

TEST_F(Shooting, LandedChickenCannotBeHit) {
    startWaves();
    placeChicken(0, 300, 480);
    forms::testing::queueRnd({kCalm, kCalm});
    host::testing::advance(200);
    ASSERT_EQ(ChickenActive[0], 0);
    f->Image7[0].Picture = f->Image1.Picture; // visible again, but still disabled
    f->Image7[0].Move(300, 300);
    clickOn(f->Image7[0]);
    EXPECT_EQ(Hits, 0);
    EXPECT_EQ(GameModule::Shots, 0); // the disabled image swallows the press
}

TEST_F(Shooting, DuckHitWhilePausedAndOnlyOnce) {
    startWaves();
    DuckFlying = 1;
    f->Image15.Move(300, 300);
    ASSERT_TRUE(forms::testing::chooseMenu(f->pause));
    clickOn(f->Image15);
    EXPECT_EQ(Score, 200);
    EXPECT_EQ(Hits, 1);
    EXPECT_EQ(GameModule::Shots, 1);
    EXPECT_EQ(DuckHit, 1);
    EXPECT_EQ(DuckShotTicks, 5);
    EXPECT_EQ(f->Image15.Picture(), f->Image16.Picture());
    EXPECT_EQ(f->Label3.Caption(), "200");
    EXPECT_EQ(visibleFlashes(*f), 0);
    EXPECT_EQ(sounds(), std::vector<std::string>{"duck.wav"});
    clickOn(f->Image15);
    EXPECT_EQ(Score, 200);
    EXPECT_EQ(Hits, 1);
}

TEST_F(Shooting, BannerAnswersAtAnyTimeWithoutAShot) {
    for (bool playing : {false, true}) {
        SCOPED_TRACE(playing);
        host::testing::clearRecords();
        if (playing) {
            ASSERT_TRUE(forms::testing::chooseMenu(f->new_));
            host::testing::advance(1000);
        } else {
            f->Label11.Left = 100;
        }
        clickOn(f->Label11);
        EXPECT_EQ(f->Label11.Caption(), "Don't Shoot!");
        EXPECT_EQ(GameModule::Shots, 0);
        EXPECT_EQ(sounds(), std::vector<std::string>{"break.wav"});
    }
}

TEST_F(Shooting, MissingWaveFilesPlayNothingAndPlayGoesOn) {
    forms::testing::setAppPath((folder() / "nowhere").string());
    startWaves();
    placeChicken(0, 300, 300);
    forms::testing::press(*f, 100, 420);
    clickOn(f->Image7[0]);
    EXPECT_EQ(GameModule::Shots, 2);
    EXPECT_EQ(Score, 100);
    EXPECT_TRUE(sounds().empty());
}

// A wave file that cannot be decoded plays nothing, and the shot and the game tick go on.
TEST_F(Shooting, UndecodableShotSoundPlaysNothingAndPlayGoesOn) {
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
    };
    const std::string header = host::testing::waveFileBytes().substr(0, 20);
    const std::vector<Case> cases = {
        {"empty", [](const fs::path& p) { file_fixture::put(p, ""); }},
        {"20-byte header", [&](const fs::path& p) { file_fixture::put(p, header); }},
        {"text", [](const fs::path& p) { file_fixture::put(p, "shot\n"); }},
        {"FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"link to zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path program = folder() / "bad" / c.name;
        fs::remove_all(program);
        fs::create_directories(program);
        c.make(program / "shot.wav");
        forms::testing::setAppPath(program.string());
        host::testing::clearRecords();
        startWaves();
        placeChicken(0, 300, 300);
        const auto shots = GameModule::Shots;
        forms::testing::press(*f, 100, 420);
        EXPECT_EQ(GameModule::Shots, shots + 1);
        EXPECT_TRUE(f->Image4.Visible());
        EXPECT_TRUE(sounds().empty());
        tick({kCalm, kCalm});
        EXPECT_GT(f->Image7[0].Top(), 300) << "the game tick moved the chicken on";
        EXPECT_FALSE(f->Image4.Visible());
    }
    fs::remove_all(folder() / "bad");
}

// The program's folder reaches the file system as its own bytes, whatever they are.
TEST_F(Shooting, SoundsPlayFromAFolderOfAnyName) {
    namespace fs = std::filesystem;
    for (const std::string name : {"prog-\xC3\xA9", "prog-\xE4\xB8\xAD", "prog-\xFF\xFE\x80"}) {
        SCOPED_TRACE(name);
        const fs::path program = folder() / name;
        fs::create_directories(program);
        file_fixture::put(program / "break.wav", host::testing::waveFileBytes());
        forms::testing::setAppPath(program.native());
        host::testing::clearRecords();
        clickOn(f->Label11);
        EXPECT_EQ(host::testing::soundsPlayed(),
                  std::vector<std::string>{program.native() + "/break.wav"});
        fs::remove_all(program);
    }
}

TEST_F(EggBase, StartsWithTheLastWaveAndItsLightsScore) {
    reachLastWave();
    EXPECT_EQ(f->Image3.Picture(), f->Image17.Picture());
    EXPECT_TRUE(f->Label13.Visible());
    EXPECT_EQ(f->Label13.Caption(), "35");
    EXPECT_EQ(f->Label13.ForeColor(), forms::RGB(255, 0, 0));
    for (auto& light : f->Image18) {
        EXPECT_TRUE(light->Visible());
        EXPECT_TRUE(light->Enabled());
    }
    Score = 300;
    clickOn(f->Image18[7]);
    EXPECT_EQ(Score, 800);
    EXPECT_EQ(LightCount, 2);
    EXPECT_EQ(f->Image18[7].Picture(), f->Image19.Picture());
    EXPECT_FALSE(f->Image18[7].Enabled());
    // The display shows the new total at once.
    EXPECT_EQ(f->Label3.Caption(), "800");
    EXPECT_EQ(Hits, 150);
    EXPECT_EQ(GameModule::Shots, 0); // lights take no part in the accuracy
    EXPECT_EQ(sounds(), std::vector<std::string>{"break.wav"});
}

// A light counts as broken by the very picture object it holds, never by its pixels.
TEST_F(EggBase, BrokenLightIsKnownByPictureIdentity) {
    reachLastWave();
    f->Image18[2].Picture = f->Image19.Picture;
    f->Image18[3].Picture = forms::LoadPicture(":/kestavor/lightbroken.svg"); // same pixels
    clickOn(f->Image18[2]);
    EXPECT_EQ(Score, 0);
    EXPECT_TRUE(sounds().empty());
    clickOn(f->Image18[3]);
    EXPECT_EQ(Score, 500);
}

TEST_F(EggBase, ResumedLightsIgnoreTheBrokenOnes) {
    reachLastWave();
    clickOn(f->Image18[4]);
    ASSERT_TRUE(forms::testing::chooseMenu(f->pause));
    ASSERT_TRUE(forms::testing::chooseMenu(f->pause));
    host::testing::advance(50); // the banner hands over again: the lights are enabled again
    ASSERT_TRUE(f->Image18[4].Enabled());
    host::testing::clearRecords();
    clickOn(f->Image18[4]);
    EXPECT_EQ(Score, 500);
    EXPECT_EQ(LightCount, 2);
    EXPECT_TRUE(sounds().empty());
}

TEST_F(EggBase, FourteenthLightWinsEvenWhilePausedOrAtTheLastSecond) {
    reachLastWave();
    f->Timer1.Enabled = false; // falling chickens would end a game this long by misses
    host::testing::advance(34 * 600);
    ASSERT_EQ(f->Label13.Caption(), "1");
    ASSERT_TRUE(forms::testing::chooseMenu(f->pause));
    for (int i = 0; i < 13; ++i)
        clickOn(f->Image18[i]);
    EXPECT_EQ(LightCount, 14);
    EXPECT_EQ(GameInPlay, 1);
    watchEnd();
    clickOn(f->Image18[13]);
    EXPECT_EQ(LightCount, 15);
    EXPECT_EQ(Score, 14 * 500);
    EXPECT_EQ(end.label13, "1");
    EXPECT_EQ(end.label3, "7000");
    expectEndedBy<Form4>();
    EXPECT_EQ(GameInPlay, 0);
}

TEST_F(EggBase, CountdownLosesOnItsThirtyFifthTick) {
    reachLastWave();
    f->Timer1.Enabled = false; // falling chickens would end a game this long by misses
    host::testing::advance(34 * 600);
    EXPECT_EQ(f->Label13.Caption(), "1");
    EXPECT_EQ(RunState, 1);
    watchEnd();
    host::testing::advance(600);
    EXPECT_EQ(end.label13, "0");
    expectEndedBy<Form3>();
}

TEST_F(EggBase, MissesStillLoseBeforeTheCountdownEnds) {
    reachLastWave();
    Misses = 29;
    placeChicken(0, 300, 480);
    watchEnd();
    tick({kCalm, kCalm});
    EXPECT_EQ(end.label13, "35");
    expectEndedBy<Form3>();
}

} // namespace
