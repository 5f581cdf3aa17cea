#include "kestavor/gamemodule.h"

#include "kestavor/form1.h"

#include <algorithm>

namespace GameModule {

void FindFreeSlot() {
    for (SlotIndex = 0; SlotIndex < SlotCount; ++SlotIndex) {
        if (ChickenActive[SlotIndex] == 0) {
            FreeSlot = SlotIndex;
            return;
        }
    }
}

void SpawnChicken() {
    FindFreeSlot();
    const int s = FreeSlot;
    Form1& f = TheForm1();
    ChickenActive[s] = 1;
    ChickenAlive[s] = 1;
    f.Image7[s].Move(static_cast<int>(forms::Int(540 * forms::Rnd() + 50)), 200);
    f.Image7[s].Enabled = true;
    f.Image7[s].Picture = f.Image1.Picture;
    ChickenFrame[s] = 1;
}

void LaunchDuck() {
    TheForm1().Image15.Move(700, 255);
    DuckFlying = 1;
}

void StartEggBase() {
    Form1& f = TheForm1();
    f.Image3.Picture = f.Image17.Picture;
    for (int i = 0; i <= 13; ++i) {
        f.Image18[i].Enabled = true;
        f.Image18[i].Visible = true;
    }
    f.Label13.Visible = true;
    f.Timer3.Enabled = true;
}

void ResetForTesting() {
    std::fill(std::begin(ChickenActive), std::end(ChickenActive), 0);
    std::fill(std::begin(ChickenFrame), std::end(ChickenFrame), 0);
    std::fill(std::begin(ChickenShotTicks), std::end(ChickenShotTicks), 0);
    std::fill(std::begin(ChickenAlive), std::end(ChickenAlive), 0);
    FreeSlot = Misses = BannerHold = Wave = RunState = PlayPhase = 0;
    DuckFrame = DuckFlying = DuckShotTicks = DuckHit = LightCount = 0;
    Shots = Score = 0;
    Hits = WinFrame = SlotIndex = WaitFinalScore = WaitScorePanel = GameInPlay = 0;
}

} // namespace GameModule
