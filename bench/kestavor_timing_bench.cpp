// Real-clock measurements of kestavor's game form (run under a display, e.g. xvfb-run): the last
// wave's 40 ms game tick over 10 s, and the CPU that an idle or paused game form uses.
#include "kestavor/form1.h"
#include "kestavor/gamemodule.h"

#include "host/host.h"
#include "module_reset.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <vector>

namespace {

using namespace GameModule;
using Clock = std::chrono::steady_clock;

double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Serves the program's events for the given time, as the running game does.
void runFor(int ms) {
    bool done = false;
    const int id = host::addTimer(ms, [&] { done = true; });
    forms::WaitUntil([&] { return done; });
    host::removeTimer(id);
}

// A fresh game form on the screen, with the state of play as at program start.
Form1& shownForm() {
    int argc = 1;
    static char name[] = "kestavor_timing";
    static char* argv[] = {name, nullptr};
    forms::Initialize(argc, argv);
    ResetForTesting();
    Form1& f = TheForm1();
    f.Show();
    runFor(300); // let the window come up
    return f;
}

void BM_LastWaveTickRate(benchmark::State& state) {
    Form1& f = shownForm();
    f.new_Click();
    std::vector<Clock::time_point> ticks;
    ticks.reserve(400);
    f.Timer1.OnTimer = [&] {
        ticks.push_back(Clock::now());
        Misses = 0; // the measurement runs its full time
        f.Timer1_Timer();
    };
    f.Timer2.Enabled = false;
    Wave = 8;
    Hits = 150;
    f.Timer1.Interval = 40;
    f.Timer1.Enabled = true;
    StartEggBase();
    const double cpu0 = cpuSeconds();
    const auto wall0 = Clock::now();
    for (auto _ : state)
        runFor(10000);
    const double wall = std::chrono::duration<double>(Clock::now() - wall0).count();
    const double cpu = cpuSeconds() - cpu0;
    forms::Unload(f);
    const double mean =
        ticks.size() > 1
            ? std::chrono::duration<double, std::milli>(ticks.back() - ticks.front()).count() /
                  double(ticks.size() - 1)
            : 0;
    state.counters["ticks"] = double(ticks.size());
    state.counters["mean_interval_ms"] = mean;
    state.counters["off_by_pct"] = std::abs(mean - 40.0) / 40.0 * 100.0;
    state.counters["cpu_pct"] = cpu / wall * 100.0;
}
BENCHMARK(BM_LastWaveTickRate)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// The share of one core that the form uses while nothing runs: idle (0) or paused in a wave (1).
void BM_IdleOrPausedCpu(benchmark::State& state) {
    Form1& f = shownForm();
    if (state.range(0) == 1) {
        f.new_Click();
        runFor(6000); // into the waves
        f.pause_Click();
    }
    runFor(300);
    const double cpu0 = cpuSeconds();
    const auto wall0 = Clock::now();
    for (auto _ : state)
        runFor(5000);
    const double wall = std::chrono::duration<double>(Clock::now() - wall0).count();
    state.counters["cpu_pct"] = (cpuSeconds() - cpu0) / wall * 100.0;
    state.counters["run_state"] = RunState;
    forms::Unload(f);
}
BENCHMARK(BM_IdleOrPausedCpu)
    ->ArgName("paused")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
