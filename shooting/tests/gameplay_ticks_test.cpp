// The wave banner and the game tick: timing, the wave table, the random draws in their order,
// chickens landing and the chicken slots, and the shot displays.
#include "game_fixture.h"

using namespace GameModule;

namespace {

using Banner = GameForm;
using GameTick = GameForm;

TEST_F(Banner, SlidesHoldsAndHandsOverAfterFiveAndAHalfSeconds) {
    ASSERT_TRUE(forms::testing::chooseMenu(f->new_));
    EXPECT_EQ(PlayPhase, 0);
    EXPECT_EQ(f->Label11.Caption(), "WAVE 1");
    EXPECT_TRUE(f->Timer2.Enabled());
    EXPECT_FALSE(f->Timer1.Enabled());

    host::testing::advance(42 * 50);
    EXPECT_EQ(PlayPhase, 5);
    EXPECT_EQ(f->Label11.Left(), 160);
    host::testing::advance(50); // 43rd tick: at 170, the hold starts
    EXPECT_EQ(f->Label11.Left(), 170);
    EXPECT_EQ(BannerHold, 1);
    host::testing::advance(13 * 50);
    EXPECT_EQ(f->Label11.Left(), 170);
    EXPECT_EQ(BannerHold, 14);
    host::testing::advance(50); // 57th tick: the hold of 14 ticks is over
    EXPECT_EQ(BannerHold, 0);
    EXPECT_EQ(f->Label11.Left(), 170);
    host::testing::advance(52 * 50);
    EXPECT_EQ(f->Label11.Left(), 690);
    EXPECT_FALSE(f->Timer1.Enabled());
    host::testing::advance(50); // 110th tick, 5.5 s after New
    EXPECT_EQ(f->Label11.Left(), 700);
    EXPECT_FALSE(f->Timer2.Enabled());
    EXPECT_TRUE(f->Timer1.Enabled());
    EXPECT_EQ(PlayPhase, 1);

    // The first game tick comes one interval after the hand-over.
    forms::testing::resetRndCount();
    host::testing::advance(199);
    EXPECT_EQ(forms::testing::rndDraws(), 0);
    host::testing::advance(1);
    EXPECT_GT(forms::testing::rndDraws(), 0);
}

TEST_F(Banner, EachTickHidesTheMuzzleFlashes) {
    ASSERT_TRUE(forms::testing::chooseMenu(f->new_));
    forms::testing::press(*f, 100, 300);
    EXPECT_TRUE(f->Image4.Visible());
    host::testing::advance(50);
    EXPECT_EQ(visibleFlashes(*f), 0);
}

TEST_F(Banner, OffTheStepDoesNotHold) {
    ASSERT_TRUE(forms::testing::chooseMenu(f->new_));
    f->Label11.Left = -255;
    host::testing::advance(43 * 50);
    EXPECT_EQ(f->Label11.Left(), 175);
    EXPECT_EQ(BannerHold, 0);
}

// Every row of the wave table: the tick at which Hits reaches the threshold changes the wave and
// starts its banner; the chickens then fall and drift by that wave's rules.
TEST_F(GameTick, WaveTable) {
    struct Row {
        int wave, threshold, interval;
        const char* caption;
        bool fallDrawn, driftDrawn;
    };
    const Row rows[] = {
        {2, 10, 200, "WAVE 2", false, false}, {3, 25, 200, "WAVE 3", false, true},
        {4, 45, 160, "WAVE 4", false, true},  {5, 70, 160, "WAVE 5", true, true},
        {6, 100, 120, "WAVE 6", true, true},  {7, 135, 80, "WAVE 7", true, true},
        {8, 150, 40, "WAVE 8", true, true},
    };
    startWaves();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.caption);
        Hits = static_cast<std::int16_t>(r.threshold - 1);
        tick({kCalm, kCalm}); // no change below the threshold
        EXPECT_EQ(Wave, r.wave - 1);

        Hits = static_cast<std::int16_t>(r.threshold);
        placeChicken(0, 300, 250);
        // launch, spawn, then the chicken's fall (lowest) and drift (highest) when drawn
        std::vector<double> draws = {kCalm, kCalm};
        if (r.fallDrawn)
            draws.push_back(0.0);
        if (r.driftDrawn)
            draws.push_back(0.9999);
        tick(draws);
        EXPECT_EQ(Wave, r.wave);
        EXPECT_EQ(f->Timer1.Interval(), r.interval);
        EXPECT_FALSE(f->Timer1.Enabled());
        EXPECT_TRUE(f->Timer2.Enabled());
        EXPECT_EQ(f->Label11.Caption(), r.caption);
        EXPECT_EQ(f->Label11.Left(), -260);
        EXPECT_EQ(f->Image7[0].Top(), 260);
        EXPECT_EQ(f->Image7[0].Left(), r.driftDrawn ? 319 : 300);

        host::testing::advance(5500); // its banner
        EXPECT_TRUE(f->Timer1.Enabled());
        EXPECT_FALSE(f->Timer2.Enabled());
        ChickenActive[0] = 0;
    }
    // The highest draws: fall 19, drift -20.
    placeChicken(0, 300, 250);
    tick({kCalm, kCalm, 0.9999, 0.0});
    EXPECT_EQ(f->Image7[0].Top(), 269);
    EXPECT_EQ(f->Image7[0].Left(), 280);
}

// Two hits within one tick can step over a threshold; the game still moves on to the highest
// wave reached, so the last wave and its egg base always come.
TEST_F(GameTick, ThresholdSteppedOverStillChangesTheWave) {
    struct Case {
        int wave, hits, expectedWave, interval;
        const char* caption;
    };
    const Case cases[] = {
        {1, 11, 2, 200, "WAVE 2"},
        {1, 26, 3, 200, "WAVE 3"}, // two rows reached in one tick: the higher one wins
        {7, 151, 8, 40, "WAVE 8"},
        {8, 170, 8, 40, nullptr}, // the last wave stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hits);
        freshForm();
        startWaves();
        Wave = static_cast<std::int16_t>(c.wave);
        Hits = static_cast<std::int16_t>(c.hits);
        tick({kCalm, kCalm});
        EXPECT_EQ(Wave, c.expectedWave);
        if (c.caption) {
            EXPECT_EQ(f->Label11.Caption(), c.caption);
            EXPECT_EQ(f->Timer1.Interval(), c.interval);
            EXPECT_TRUE(f->Timer2.Enabled());
            if (c.expectedWave == 8) {
                host::testing::advance(5500); // after its banner the egg base shows
                EXPECT_TRUE(f->Label13.Visible());
                EXPECT_TRUE(f->Timer3.Enabled());
            }
        } else {
            EXPECT_TRUE(f->Timer1.Enabled());
            EXPECT_FALSE(f->Timer2.Enabled());
        }
    }
}

// The draws of one tick in their order: the duck launch, the duck's steps, the spawn, the start
// x of a new chicken, then fall and drift slot by slot for the chickens that do not land.
TEST_F(GameTick, RandomDrawsComeInTheirOrder) {
    startWaves();
    Wave = 6;
    Hits = 100; // wave 6 reached: no change
    LaunchDuck();
    EXPECT_EQ(f->Image15.Left(), 700);
    EXPECT_EQ(f->Image15.Top(), 255);
    placeChicken(1, 100, 300);
    placeChicken(2, 200, 480); // lands: no draws
    placeChicken(4, 400, 300);
    const std::vector<double> draws = {
        0.0,          // duck launch: 1 (the duck flies already)
        0.96,         // duck step left: 20
        0.0,          // duck step down: -6
        0.4,          // spawn: 5
        0.5,          // start x: 320, in slot 0
        0.1,    0.25, // slot 0 (the new chicken): fall 11, drift -10
        0.3,    0.5,  // slot 1: fall 13, drift 0
        0.9999, 0.75, // slot 4: fall 19, drift 10
    };
    tick(draws);
    EXPECT_EQ(f->Image15.Left(), 680);
    EXPECT_EQ(f->Image15.Top(), 249);
    EXPECT_EQ(f->Image15.Picture(), f->Image14.Picture());
    EXPECT_EQ(DuckFrame, 2);
    EXPECT_EQ(ChickenActive[0], 1);
    EXPECT_EQ(f->Image7[0].Left(), 310);
    EXPECT_EQ(f->Image7[0].Top(), 211);
    EXPECT_EQ(f->Image7[1].Left(), 100);
    EXPECT_EQ(f->Image7[1].Top(), 313);
    EXPECT_EQ(ChickenActive[2], 0);
    EXPECT_EQ(f->Image7[4].Left(), 410);
    EXPECT_EQ(f->Image7[4].Top(), 319);
    // Flapping: the new chicken and the others took picture two.
    for (int s : {0, 1, 4}) {
        EXPECT_EQ(f->Image7[s].Picture(), f->Image2.Picture());
        EXPECT_EQ(ChickenFrame[s], 2);
    }
    // The next flap goes back to picture one; the duck's wings to picture two.
    tick({0.0, 0.5, 0.5, kCalm, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5});
    EXPECT_EQ(f->Image7[1].Picture(), f->Image1.Picture());
    EXPECT_EQ(f->Image15.Picture(), f->Image13.Picture());
}

TEST_F(GameTick, DuckWaitsBeforeWaveSixAndLaunchesOnAFive) {
    startWaves();
    tick({0.12, kCalm}); // launch draw 5
    EXPECT_EQ(DuckFlying, 1);
    EXPECT_EQ(f->Image15.Left(), 700);
    EXPECT_EQ(f->Image15.Top(), 255);
    tick({0.12, kCalm}); // another five, but it is already launched; and it waits
    EXPECT_EQ(f->Image15.Left(), 700);
    EXPECT_EQ(f->Image15.Top(), 255);

    // The tick that starts wave 6 already flies it.
    Hits = 100;
    Wave = 5;
    tick({kCalm, 0.5, 0.5, kCalm});
    EXPECT_EQ(Wave, 6);
    EXPECT_EQ(f->Image15.Left(), 689);
    EXPECT_EQ(f->Image15.Top(), 259);
}

TEST_F(GameTick, DuckEscapingAtMinusTenIsAMissThatNoDisplayShows) {
    startWaves();
    Wave = 6;
    Hits = 100;
    DuckFlying = 1;
    f->Image15.Move(10, 600);       // far below the field: only x counts
    tick({kCalm, 0.96, kCalm, kCalm}); // 20 to the left: x -10
    EXPECT_EQ(f->Image15.Left(), 700);
    EXPECT_EQ(Misses, 1);
    EXPECT_EQ(DuckFlying, 0);
    EXPECT_EQ(f->Label6.Caption(), "0");
    EXPECT_EQ(f->Gauge1.Value(), 0);
}

TEST_F(GameTick, ChickenLandsOnTheFirstTickThatFindsItAt480) {
    startWaves();
    placeChicken(0, 300, 475);
    tick({kCalm, kCalm}); // wave 1: falls 10, no draws for it
    EXPECT_EQ(ChickenActive[0], 1);
    EXPECT_EQ(f->Image7[0].Top(), 485);
    EXPECT_EQ(Misses, 0);
    tick({kCalm, kCalm});
    EXPECT_EQ(ChickenActive[0], 0);
    EXPECT_EQ(ChickenAlive[0], 1); // the landed image is disabled instead
    EXPECT_FALSE(f->Image7[0].Enabled());
    EXPECT_TRUE(f->Image7[0].Picture().empty());
    EXPECT_EQ(Misses, 1);
    EXPECT_EQ(f->Gauge1.Value(), 1);
    EXPECT_EQ(f->Label6.Caption(), "1");
}

TEST_F(GameTick, SeveralLandingsInTheLastTickCarryTheGaugePastThirty) {
    startWaves();
    Misses = 28;
    f->Gauge1.Value = 28;
    for (int s : {3, 7, 12})
        placeChicken(s, 100 + 50 * s, 490);
    watchEnd();
    tick({kCalm, kCalm});
    EXPECT_EQ(Misses, 31);
    EXPECT_EQ(end.gauge, 31);
    EXPECT_EQ(end.label6, "31");
    expectEndedBy<Form3>();
}

TEST_F(GameTick, FindFreeSlotTakesTheLowestFreeSlot) {
    EXPECT_EQ(FreeSlot, 0);
    ChickenActive[0] = ChickenActive[1] = ChickenActive[3] = 1;
    FindFreeSlot();
    EXPECT_EQ(FreeSlot, 2);
    for (auto& a : ChickenActive)
        a = 1;
    FreeSlot = 9;
    FindFreeSlot();
    EXPECT_EQ(FreeSlot, 9);
}

// With all sixteen in use, a spawn restarts the chicken in the slot found free last; a shot
// chicken there becomes a falling one whose shot count still frees the slot.
TEST_F(GameTick, SpawnWithEverySlotInUseRestartsTheSlotFoundLast) {
    startWaves();
    for (int s = 0; s < kSlotCount; ++s)
        placeChicken(s, 60 + 30 * s, 300);
    ChickenAlive[6] = 0;
    ChickenShotTicks[6] = 2;
    f->Image7[6].Picture = f->Image8.Picture;
    FreeSlot = 6;
    tick({kCalm, 0.4, 0.0}); // spawn at x 50; wave 1 draws nothing for the chickens
    EXPECT_EQ(FreeSlot, 6);
    EXPECT_EQ(Misses, 0);
    EXPECT_EQ(Hits, 0);
    // Restarted at the horizon and fallen once in the same tick; its count reached 1: freed.
    EXPECT_EQ(ChickenActive[6], 0);
    EXPECT_EQ(f->Image7[6].Left(), 748);
    EXPECT_EQ(f->Image7[6].Top(), 24);
    EXPECT_TRUE(f->Image7[6].Picture().empty());
}

TEST_F(GameTick, ShotChickenShowsForTwoTicksAndShotDuckForFive) {
    startWaves();
    placeChicken(0, 300, 300);
    clickOn(f->Image7[0]);
    EXPECT_EQ(ChickenShotTicks[0], 3);
    EXPECT_EQ(f->Image7[0].Picture(), f->Image8.Picture());
    DuckFlying = 1;
    f->Image15.Move(500, 260);
    clickOn(f->Image15);
    EXPECT_EQ(DuckShotTicks, 5);

    tick({kCalm, kCalm});
    EXPECT_EQ(ChickenActive[0], 1);
    EXPECT_EQ(f->Image7[0].Top(), 300); // a shot chicken does not move
    EXPECT_EQ(f->Image7[0].Picture(), f->Image8.Picture());
    tick({kCalm, kCalm});
    EXPECT_EQ(ChickenActive[0], 0);
    EXPECT_EQ(ChickenShotTicks[0], 1);
    EXPECT_EQ(f->Image7[0].Left(), 748);
    EXPECT_EQ(f->Image7[0].Top(), 24);
    EXPECT_TRUE(f->Image7[0].Enabled());
    EXPECT_TRUE(f->Image7[0].Picture().empty());
    tick({kCalm, kCalm});
    EXPECT_EQ(ChickenShotTicks[0], 0);

    tick({kCalm, kCalm}); // the duck's fourth tick: still where it was hit
    EXPECT_EQ(f->Image15.Left(), 500);
    EXPECT_EQ(DuckHit, 1);
    tick({kCalm, kCalm});
    EXPECT_EQ(f->Image15.Left(), 700);
    EXPECT_EQ(f->Image15.Top(), 260);
    EXPECT_EQ(f->Image15.Picture(), f->Image16.Picture());
    EXPECT_EQ(DuckHit, 0);
    EXPECT_EQ(DuckFlying, 0);
}

} // namespace
