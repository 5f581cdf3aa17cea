// Hooks for tests, benchmarks and tools (library host_testing); the games never link them.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace host::testing {

// Switches to the virtual clock: call before any timer is made. Time then moves only by advance()
// and sleepMs().
void useVirtualClock();
// Moves the virtual clock on, firing every timer that falls due, in time order.
void advance(std::int64_t ms);
// Fires the timers already due (after a sleep) without moving the clock.
void fireDueTimers();

// Called on every round of a wait while the clock is virtual, so a test can act inside it:
// advance the clock, press the panel's button. It is the oldest input source (below): it acts
// whenever it is set. A wait with no source that acts returns at once, as though it had been
// answered.
void setWaitHook(std::function<void()> hook);

// An input source is asked on each round of a wait on the virtual clock, newest first, until one
// returns true (it acted). When none acts, wait() returns false: nothing more can happen until
// the test moves the clock. `name` is told in WaitNeverEnds' message when it was the last to act.
int addInputSource(std::function<bool()> act, std::string name = {});
void removeInputSource(int id);

// Thrown by a wait on the virtual clock that went round kRoundLimit times without its loop
// ending: the test's script never ended it. The test fails with this message, the process goes on.
struct WaitNeverEnds : std::runtime_error {
    using std::runtime_error::runtime_error;
};
inline constexpr long kRoundLimit = 100000;

struct MessageBoxRecord {
    std::string text;
    std::string caption;
    unsigned type = 0;
    int answer = 0;
};
// Answers for the next message boxes, in order; when none is left a box answers its first button
// (IDOK, or IDYES for Yes/No boxes).
void scriptMessageBoxAnswers(std::vector<int> answers);
const std::vector<MessageBoxRecord>& messageBoxes();
int beepCount();
// The paths of the sounds that decoded and were started, in order (also on the real clock).
const std::vector<std::string>& soundsPlayed();
// The bytes of a small 16-bit PCM wave file holding `samples` (interleaved), for fixtures.
std::string waveFileBytes(int sampleRate = 8000, int channels = 1,
                          const std::vector<std::int16_t>& samples = {0, 4000, 8000, 4000, 0});
// Forgets every record and pending answer.
void clearRecords();

// What screenSize() and screenBitsPerPixel() report; 0 puts back the real value.
void setScreenSize(int width, int height);
void setScreenBitsPerPixel(int bits);

} // namespace host::testing
