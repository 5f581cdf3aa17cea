// GameModule's state put back to what it is at program start (all 0), between tests.
#pragma once

#include "kestavor/gamemodule.h"

#include <algorithm>
#include <iterator>

namespace GameModule {

inline void ResetForTesting() {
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
