// A fresh game form on the virtual clock, with the program's folder holding the four wave files
// and every GameModule value back at its program-start value.
#pragma once

#include "kestavor/form1.h"
#include "kestavor/forms_ending.h"
#include "kestavor/gamemodule.h"

#include "forms/testing.h"
#include "host/testing.h"
#include "module_reset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

class GameForm : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        host::testing::useVirtualClock();
        // A folder of this process's own, so parallel runs and other users never share it.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "kestavor_game_XXXXXX").string();
        folder() = ::mkdtemp(pattern.data()) ? std::filesystem::path(pattern) : "";
        for (const char* name : {"shot.wav", "chick.wav", "duck.wav", "break.wav"})
            std::ofstream(folder() / name, std::ios::binary) << host::testing::waveFileBytes();
    }

    void SetUp() override {
        GameModule::ResetForTesting();
        forms::testing::setAppPath(folder().string());
        host::testing::setScreenSize(1024, 768);
        host::testing::clearRecords();
        f = &TheForm1();
        f->Show();
    }

    void TearDown() override {
        host::testing::setWaitHook(nullptr);
        forms::testing::unloadAll();
        host::testing::clearRecords();
    }

    static void TearDownTestSuite() {
        std::error_code ec;
        std::filesystem::remove_all(folder(), ec);
    }

    static std::filesystem::path& folder() {
        static std::filesystem::path p;
        return p;
    }

  public:
    // What the game form showed when the end of its game first waited for a panel. The end then
    // closes the game form, so tests look here, never at the form.
    struct EndSeen {
        bool seen = false;
        std::int16_t runState = 0;
        bool timer1 = false, timer2 = false, timer3 = false;
        std::string label3, label6, label13;
        int gauge = 0;
    };
    EndSeen end;

    // Answers every panel of the end at once; `inside` runs in the first wait, the form still open.
    void watchEnd(std::function<void()> inside = {}) {
        end = EndSeen{};
        host::testing::setWaitHook([this, inside] {
            if (!end.seen) {
                end.seen = true;
                end.runState = GameModule::RunState;
                end.timer1 = f->Timer1.Enabled();
                end.timer2 = f->Timer2.Enabled();
                end.timer3 = f->Timer3.Enabled();
                end.label3 = f->Label3.Caption();
                end.label6 = f->Label6.Caption();
                end.label13 = f->Label13.Caption();
                end.gauge = f->Gauge1.Value();
                if (inside)
                    inside();
            }
            GameModule::WaitScorePanel = 0;
            GameModule::WaitFinalScore = 0;
        });
    }

    // The game ended with every timer stopped, and the ending form replaced the game form.
    template <class Ending> void expectEndedBy() {
        EXPECT_TRUE(end.seen);
        EXPECT_EQ(end.runState, 2);
        EXPECT_FALSE(end.timer1 || end.timer2 || end.timer3);
        EXPECT_EQ(GameModule::RunState, 2);
        EXPECT_EQ(forms::Loaded<Form1>(), nullptr);
        EXPECT_NE(forms::Loaded<Ending>(), nullptr);
    }

    // The game window closed and a fresh one opened, as after an ending form's Continue.
    void freshForm() {
        forms::testing::unloadAll();
        f = &TheForm1();
        f->Show();
    }

    // Game > New, then the banner's 5.5 s: the game tick is running, its first tick still to come.
    void startWaves() {
        ASSERT_TRUE(forms::testing::chooseMenu(f->new_));
        host::testing::advance(5500);
        ASSERT_TRUE(f->Timer1.Enabled());
        ASSERT_EQ(GameModule::PlayPhase, 1);
    }

    // On into wave 8 up to the hand-over of its banner: the egg base and its countdown run.
    void reachLastWave() {
        startWaves();
        GameModule::Hits = 150;
        GameModule::Wave = 7;
        tick({kCalm, kCalm});
        ASSERT_EQ(GameModule::Wave, 8);
        host::testing::advance(5500);
        ASSERT_TRUE(f->Timer3.Enabled());
    }

    // One game tick through the clock, taking exactly the given random numbers.
    void tick(const std::vector<double>& draws) {
        forms::testing::resetRndCount();
        forms::testing::queueRnd(draws);
        ASSERT_TRUE(f->Timer1.Enabled());
        host::testing::advance(f->Timer1.Interval());
        EXPECT_EQ(forms::testing::rndDraws(), static_cast<long>(draws.size()));
    }

    // A falling chicken in slot s at (x, y), as SpawnChicken leaves it.
    void placeChicken(int s, int x, int y) {
        GameModule::ChickenActive[s] = 1;
        GameModule::ChickenAlive[s] = 1;
        GameModule::ChickenFrame[s] = 1;
        f->Image7[s].Move(x, y);
        f->Image7[s].Enabled = true;
        f->Image7[s].Picture = f->Image1.Picture;
    }

    // The names of the wave files played, in order.
    static std::vector<std::string> sounds() {
        std::vector<std::string> names;
        for (const std::string& p : host::testing::soundsPlayed())
            names.push_back(std::filesystem::path(p).filename().string());
        return names;
    }

    static int visibleFlashes(Form1& form) {
        return int(form.Image4.Visible()) + int(form.Image5.Visible()) + int(form.Image6.Visible());
    }

    // Points on the form's client area.
    static int centreX(const forms::Control& c) { return c.Left() + c.Width() / 2; }
    static int centreY(const forms::Control& c) { return c.Top() + c.Height() / 2; }
    void clickOn(const forms::Control& c) { forms::testing::click(*f, centreX(c), centreY(c)); }

    // Draws that make a tick change nothing by chance: no duck launch (18), no spawn (6), and
    // falls of 15 with no drift for the chickens that fall.
    static constexpr double kCalm = 0.5;

    Form1* f = nullptr;
};
