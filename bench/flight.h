// The last wave's flight for kestavor's benchmarks: every chicken in the air and the duck flying.
#pragma once

#include "kestavor/form1.h"
#include "kestavor/gamemodule.h"

// Everything in the air again, high enough that fourteen ticks land nothing.
inline void refill(Form1& f) {
    using namespace GameModule;
    for (int s = 0; s < kSlotCount; ++s) {
        ChickenActive[s] = 1;
        ChickenAlive[s] = 1;
        ChickenShotTicks[s] = 0;
        f.Image7[s].Move(60 + 34 * s, 200);
        f.Image7[s].Enabled = true;
        f.Image7[s].Picture = f.Image1.Picture;
    }
    DuckFlying = 1;
    DuckHit = 0;
    f.Image15.Move(700, 255);
    Misses = 0;
}
