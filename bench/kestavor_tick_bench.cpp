// One game tick of kestavor's game form at its busiest: sixteen chickens falling and drifting,
// the duck in flight, the last wave's egg base up.
#include "kestavor/form1.h"
#include "kestavor/gamemodule.h"

#include "flight.h"

#include "forms/testing.h"
#include "host/testing.h"

#include <benchmark/benchmark.h>

namespace {

using namespace GameModule;

// The tick alone, or the tick and the repaint of what it moved.
void BM_GameTickSixteenChickensAndTheDuck(benchmark::State& state) {
    const bool paint = state.range(0) != 0;
    host::testing::useVirtualClock();
    Form1& f = TheForm1();
    f.Show();
    f.new_Click();
    forms::Randomize(7);
    Wave = 8;
    Hits = 150; // no wave change
    f.Timer2.Enabled = false;
    f.Timer1.Interval = 40;
    f.Timer1.Enabled = true;
    StartEggBase();
    refill(f);
    int ticks = 0;
    for (auto _ : state) {
        f.Timer1_Timer();
        if (paint)
            forms::DoEvents();
        if (++ticks == 14) {
            state.PauseTiming();
            refill(f);
            ticks = 0;
            state.ResumeTiming();
        }
    }
    forms::testing::unloadAll();
}
BENCHMARK(BM_GameTickSixteenChickensAndTheDuck)
    ->ArgName("paint")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
