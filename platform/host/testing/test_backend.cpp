// The test backend: the virtual clock and its timers, input sources acting inside waits, and the
// records of boxes, beeps and sounds.
#include "backend.h"
#include "host/testing.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace host::testing {
namespace {

// Stands in for Qt's backend so that tests control time and input. The first call of a function
// that needs it creates and installs the one TestBackend, which all the free functions below then
// share. On the virtual clock, time is a number that moves only through advance and sleepMs, and
// timers fire only from fireDueTimers. A wait handles pending events, lets one input source or the
// wait hook act, and returns false when none did. useVirtualClock has to come before timers are
// added, since until then they go to Qt.
struct VirtualTimer {
    int interval = 0;
    std::int64_t due = 0;
    TimerCallback callback;
};

struct Source {
    int id = 0;
    std::function<bool()> act;
    std::string name;
};

// The low four bits of the type select the button set: 0x24 gives 4, Yes/No, and so 6.
int firstButton(unsigned type) {
    switch (type & 0x0F) {
    case 3: // Yes/No/Cancel
    case 4: // Yes/No
        return 6;
    case 2: // Abort/Retry/Ignore
        return 3;
    case 5: // Retry/Cancel
        return 4;
    default:
        return 1;
    }
}

// Installed by the first hook a test calls. Until useVirtualClock() it passes everything on to
// Qt's backend and only records sounds and beeps and applies the screen's overrides.
class TestBackend final : public detail::Backend {
  public:
    detail::Backend& qt = detail::qtBackend();
    bool virtualClock = false;
    std::int64_t now = 0;
    std::map<int, VirtualTimer> timers;
    std::vector<Source> sources; // oldest first
    int nextSourceId = 1;
    std::function<void()> waitHook;
    // Rounds of the open loops, innermost last; the first counts waits made outside any loop.
    std::vector<long> rounds{0};
    std::string lastToAct;

    std::vector<int> scriptedAnswers;
    std::vector<MessageBoxRecord> boxes;
    std::vector<std::string> sounds;
    int beeps = 0;
    Size screenOverride;
    int bitsOverride = 0;

    std::int64_t nowMs() override { return virtualClock ? now : qt.nowMs(); }

    void addTimer(int id, int intervalMs, TimerCallback callback) override {
        if (!virtualClock)
            return qt.addTimer(id, intervalMs, std::move(callback));
        timers[id] = VirtualTimer{intervalMs, now + intervalMs, std::move(callback)};
    }

    void removeTimer(int id) override {
        // A timer added before the switch to the virtual clock lives in Qt's backend, so both
        // places are cleared.
        timers.erase(id);
        qt.removeTimer(id);
    }

    bool timerExists(int id) override { return timers.count(id) != 0 || qt.timerExists(id); }

    bool wait() override {
        if (!virtualClock)
            return qt.wait();
        long& round = rounds.back();
        // Exactly kRoundLimit rounds may run and the next one throws. The count is reset first, so
        // a test that catches the exception can wait again.
        if (++round > kRoundLimit) {
            round = 0;
            const char* which = rounds.size() > 1 ? "host::waitUntil" : "host::wait";
            throw WaitNeverEnds(std::string(which) + " went round " + std::to_string(kRoundLimit) +
                                " times on the virtual clock and never ended: the test's script" +
                                " never ended it" +
                                (lastToAct.empty() ? "" : " (the last to act: " + lastToAct + ")"));
        }
        processPendingEvents();
        if (!actOnce()) {
            round = 0;
            return false;
        }
        // Delivers what the source has just posted, so the caller sees its effects when the wait
        // returns.
        processPendingEvents();
        return true;
    }

    void loopBegins() override { rounds.push_back(0); }
    void loopEnds() override {
        if (rounds.size() > 1)
            rounds.pop_back();
    }

    void sleepMs(int ms) override {
        if (!virtualClock)
            return qt.sleepMs(ms);
        // Only the clock moves. Timers that became due stay pending until fireDueTimers or advance
        // runs.
        now += ms;
    }

    void playSound(const std::string& path, const detail::DecodedWave& wave) override {
        sounds.push_back(path);
        if (!virtualClock)
            qt.playSound(path, wave);
    }

    void stopSound() override { qt.stopSound(); }

    int messageBox(QWidget* owner, const std::string& text, const std::string& caption,
                   unsigned type) override {
        if (!virtualClock)
            return qt.messageBox(owner, text, caption, type);
        // Scripted answers are used up one per box; once they run out, the default for the box
        // type applies.
        int answer = firstButton(type);
        if (!scriptedAnswers.empty()) {
            answer = scriptedAnswers.front();
            scriptedAnswers.erase(scriptedAnswers.begin());
        }
        boxes.push_back({text, caption, type, answer});
        runDispatchers();
        return answer;
    }

    void beep() override {
        ++beeps;
        if (!virtualClock)
            qt.beep();
    }

    Size screenSize() override {
        return screenOverride.width > 0 ? screenOverride : qt.screenSize();
    }
    int screenBitsPerPixel() override {
        return bitsOverride > 0 ? bitsOverride : qt.screenBitsPerPixel();
    }

    // The viewer is Qt's in tests too (offscreen), so that its placement can be tested.
    void showHelpViewer(int ownerId, const std::string& title, const std::string& text) override {
        qt.showHelpViewer(ownerId, title, text);
    }
    void closeHelpViewer() override { qt.closeHelpViewer(); }

    [[noreturn]] void endProgram(int code) override {
        if (!virtualClock)
            qt.endProgram(code);
        throw ProgramEnded{code};
    }

  private:
    // Asks the sources, newest first, then the wait hook; true when one acted.
    bool actOnce() {
        // A copy: a source may add or remove sources.
        const std::vector<Source> asked = sources;
        for (auto it = asked.rbegin(); it != asked.rend(); ++it) {
            // A source asked earlier in this round may have removed this one, so the copy is
            // checked against the current list.
            const bool stillThere = std::any_of(sources.begin(), sources.end(),
                                                [&](const Source& s) { return s.id == it->id; });
            if (stillThere && it->act()) {
                lastToAct = it->name.empty() ? "an input source" : it->name;
                return true;
            }
        }
        // A hook counts as having acted whatever it does, so while one is set a virtual wait does
        // not return false.
        if (!waitHook)
            return false;
        lastToAct = "the wait hook";
        // Called through a copy, since the hook may replace or clear itself with setWaitHook.
        auto hook = waitHook;
        hook();
        return true;
    }
};

TestBackend& test() {
    static TestBackend* b = [] {
        auto* made = new TestBackend; // lives for the whole process, as Qt's backend does
        detail::installBackend(made);
        return made;
    }();
    return *b;
}

} // namespace

void useVirtualClock() {
    ensureApp();
    test().virtualClock = true;
}

void fireDueTimers() {
    TestBackend& s = test();
    for (;;) {
        // The earliest due timer first; ties go to the older timer.
        int best = 0;
        std::int64_t bestDue = 0;
        // The map runs in ascending id order and the comparison is strict, so on a tie the lower
        // id stays chosen. Id 0 means none found, so timers need ids other than 0.
        for (const auto& [id, t] : s.timers) {
            if (t.due <= s.now && (best == 0 || t.due < bestDue)) {
                best = id;
                bestDue = t.due;
            }
        }
        if (best == 0)
            return;
        VirtualTimer& t = s.timers[best];
        // The next due time is set before the callback, so a nested call does not fire the same
        // tick again. With interval 55, due at 55 and the clock at 450, due becomes 110, still
        // past, and is then set to 505: one tick instead of eight.
        t.due += t.interval;
        if (t.due <= s.now)
            t.due = s.now + t.interval; // missed ticks coalesce
        // The callback may remove its own timer, which would destroy the stored function and leave
        // t dangling.
        auto callback = t.callback;
        callback();
        runDispatchers();
    }
}

// Steps from one due time to the next instead of jumping, so each callback reads the time it was
// due. Timers due exactly at the target still fire, and a negative ms counts as 0.
void advance(std::int64_t ms) {
    TestBackend& s = test();
    const std::int64_t target = s.now + std::max<std::int64_t>(ms, 0);
    fireDueTimers();
    for (;;) {
        // One past the target stands for no timer left to fire.
        std::int64_t next = target + 1;
        for (const auto& [id, t] : s.timers)
            next = std::min(next, t.due);
        if (next > target)
            break;
        s.now = std::max(s.now, next);
        fireDueTimers();
    }
    s.now = std::max(s.now, target); // a sleep inside a timer may have gone past it
    processPendingEvents();
    runDispatchers();
}

void setWaitHook(std::function<void()> hook) {
    test().waitHook = std::move(hook);
}

int addInputSource(std::function<bool()> act, std::string name) {
    TestBackend& s = test();
    const int id = s.nextSourceId++;
    s.sources.push_back({id, std::move(act), std::move(name)});
    return id;
}

void removeInputSource(int id) {
    auto& sources = test().sources;
    sources.erase(std::remove_if(sources.begin(), sources.end(),
                                 [id](const Source& s) { return s.id == id; }),
                  sources.end());
}

void scriptMessageBoxAnswers(std::vector<int> answers) {
    test().scriptedAnswers = std::move(answers);
}
const std::vector<MessageBoxRecord>& messageBoxes() {
    return test().boxes;
}
int beepCount() {
    return test().beeps;
}
const std::vector<std::string>& soundsPlayed() {
    return test().sounds;
}

// Timers, input sources, the wait hook, the screen overrides and the clock are left as they are.
void clearRecords() {
    TestBackend& s = test();
    s.scriptedAnswers.clear();
    s.boxes.clear();
    s.sounds.clear();
    s.beeps = 0;
}

// A width of 0 or less gives Qt's screen size back; the height alone does not decide it.
void setScreenSize(int width, int height) {
    test().screenOverride = {width, height};
}
void setScreenBitsPerPixel(int bits) {
    test().bitsOverride = bits;
}

} // namespace host::testing
