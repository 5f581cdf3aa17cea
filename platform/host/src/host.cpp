#include "host/host.h"
#include "host/testing.h"
#include "wave.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QElapsedTimer>
#include <QMediaDevices>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <thread>

namespace host {
namespace {

struct VirtualTimer {
    int interval = 0;
    std::int64_t due = 0;
    TimerCallback callback;
};

struct State {
    bool virtualClock = false;
    std::int64_t virtualNow = 0;
    QElapsedTimer realClock;
    int nextTimerId = 1;
    std::map<int, std::unique_ptr<QTimer>> realTimers;
    std::map<int, VirtualTimer> virtualTimers;
    int nextDispatcherId = 1;
    std::map<int, std::function<void()>> dispatchers;
    // The sound playing: the sink reads its samples from the buffer, which outlives it.
    std::unique_ptr<QBuffer> soundSamples;
    std::unique_ptr<QAudioSink> sound;
    // test records
    std::vector<int> scriptedAnswers;
    std::vector<testing::MessageBoxRecord> boxes;
    std::vector<std::string> sounds;
    int beeps = 0;
    std::function<void()> waitHook;
    Size screenOverride;
    int bitsOverride = 0;

    // At exit Qt's audio back end may be gone before this state, and deleting a sink then reaches
    // into it: leave the sink and its samples to the end of the process.
    ~State() {
        (void)sound.release();
        (void)soundSamples.release();
    }
};

State& state() {
    static State s;
    return s;
}

int fakeArgc = 1;
char fakeName[] = "app";
char* fakeArgv[] = {fakeName, nullptr};

} // namespace

void initApp(int& argc, char** argv) {
    if (QCoreApplication::instance() == nullptr) {
        new QApplication(argc, argv); // lives for the whole process
    }
    if (!state().realClock.isValid()) state().realClock.start();
}

void ensureApp() {
    if (QCoreApplication::instance() == nullptr) {
        // Tests and tools run without a display unless told otherwise.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        initApp(fakeArgc, fakeArgv);
    }
}

bool isTestMode() { return state().virtualClock; }

std::int64_t nowMs() {
    State& s = state();
    if (s.virtualClock) return s.virtualNow;
    if (!s.realClock.isValid()) s.realClock.start();
    return s.realClock.elapsed();
}

int addTimer(int intervalMs, TimerCallback callback) {
    State& s = state();
    const int id = s.nextTimerId++;
    intervalMs = std::max(intervalMs, 1);
    if (s.virtualClock) {
        s.virtualTimers[id] = VirtualTimer{intervalMs, s.virtualNow + intervalMs, std::move(callback)};
        return id;
    }
    ensureApp();
    auto timer = std::make_unique<QTimer>();
    timer->setTimerType(Qt::PreciseTimer);
    timer->setInterval(intervalMs);
    QObject::connect(timer.get(), &QTimer::timeout, [cb = std::move(callback)] { cb(); });
    timer->start();
    s.realTimers[id] = std::move(timer);
    return id;
}

void removeTimer(int id) {
    State& s = state();
    s.virtualTimers.erase(id);
    auto it = s.realTimers.find(id);
    if (it != s.realTimers.end()) {
        // The timer may be removed from inside its own callback: let Qt delete it later.
        it->second->stop();
        it->second.release()->deleteLater();
        s.realTimers.erase(it);
    }
}

bool timerExists(int id) {
    const State& s = state();
    return s.virtualTimers.count(id) != 0 || s.realTimers.count(id) != 0;
}

void processPendingEvents() {
    ensureApp();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void waitForEvents(std::int64_t maxWaitMs) {
    ensureApp();
    if (state().virtualClock) {
        processPendingEvents();
        return;
    }
    if (maxWaitMs == 0) {
        processPendingEvents();
        return;
    }
    std::unique_ptr<QTimer> limit;
    if (maxWaitMs > 0) {
        // A wake-up at the deadline; its firing is itself the event that ends the wait.
        limit = std::make_unique<QTimer>();
        limit->setSingleShot(true);
        limit->setTimerType(Qt::PreciseTimer);
        limit->start(static_cast<int>(std::min<std::int64_t>(maxWaitMs, 1 << 30)));
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

void wake() {
    if (auto* d = QAbstractEventDispatcher::instance()) d->wakeUp();
}

int addDispatcher(std::function<void()> dispatch) {
    const int id = state().nextDispatcherId++;
    state().dispatchers[id] = std::move(dispatch);
    return id;
}

void removeDispatcher(int id) { state().dispatchers.erase(id); }

void runDispatchers() {
    // Copy the ids: a dispatcher may add or remove dispatchers.
    std::vector<int> ids;
    for (const auto& [id, fn] : state().dispatchers) ids.push_back(id);
    for (int id : ids) {
        auto it = state().dispatchers.find(id);
        if (it != state().dispatchers.end()) {
            auto fn = it->second;
            fn();
        }
    }
}

void waitUntil(const std::function<bool()>& done) {
    ensureApp();
    runDispatchers();
    if (state().virtualClock) {
        // Nothing blocks in tests: the test's hook acts inside the wait until it is answered.
        processPendingEvents();
        runDispatchers();
        for (long round = 0; !done() && state().waitHook; ++round) {
            if (round > 1000000) std::abort(); // a test whose hook never answers the wait
            auto hook = state().waitHook;
            hook();
            processPendingEvents();
            runDispatchers();
        }
        return;
    }
    while (!done()) {
        waitForEvents();
        runDispatchers();
    }
}

void sleepMs(int ms) {
    if (ms <= 0) return;
    State& s = state();
    if (s.virtualClock) {
        s.virtualNow += ms;
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void stopSound() {
    State& s = state();
    if (s.sound) s.sound->stop();
    s.sound.reset();
    s.soundSamples.reset();
}

bool playSound(const std::string& path) {
    State& s = state();
    stopSound();
    // Decoded in full first: nothing that cannot be decoded ever reaches Qt, which could wait for
    // ever on it.
    std::optional<detail::DecodedWave> wave = detail::decodeWaveFile(path);
    if (!wave)
        return false;
    s.sounds.push_back(path);
    if (s.virtualClock)
        return true;

    ensureApp();
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    QAudioFormat format;
    format.setSampleRate(wave->sampleRate);
    format.setChannelCount(wave->channels);
    format.setSampleFormat(QAudioFormat::Int16);
    if (device.isNull() || !device.isFormatSupported(format))
        return true; // plays nothing

    auto samples = std::make_unique<QBuffer>();
    samples->setData(reinterpret_cast<const char*>(wave->samples.data()),
                     static_cast<qsizetype>(wave->samples.size() * sizeof(std::int16_t)));
    samples->open(QIODevice::ReadOnly);
    auto sink = std::make_unique<QAudioSink>(device, format);
    QAudioSink* playing = sink.get();
    // At the end of the samples the sink idles: let the device go.
    QObject::connect(playing, &QAudioSink::stateChanged, playing, [playing](QAudio::State st) {
        if (st == QAudio::IdleState)
            playing->stop();
    });
    s.soundSamples = std::move(samples);
    s.sound = std::move(sink);
    s.sound->start(s.soundSamples.get());
    return true;
}

namespace {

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

} // namespace

int messageBox(QWidget* owner, const std::string& text, const std::string& caption, unsigned type) {
    State& s = state();
    if (s.virtualClock) {
        int answer = firstButton(type);
        if (!s.scriptedAnswers.empty()) {
            answer = s.scriptedAnswers.front();
            s.scriptedAnswers.erase(s.scriptedAnswers.begin());
        }
        s.boxes.push_back({text, caption, type, answer});
        runDispatchers();
        return answer;
    }
    ensureApp();
    QPointer<QMessageBox> box = new QMessageBox(owner);
    box->setAttribute(Qt::WA_DeleteOnClose, false);
    box->setWindowTitle(QString::fromLocal8Bit(caption.c_str()));
    box->setText(QString::fromLocal8Bit(text.c_str()));
    box->setWindowModality(Qt::ApplicationModal);
    switch (type & 0xF0) {
    case 0x10: box->setIcon(QMessageBox::Critical); break;
    case 0x20: box->setIcon(QMessageBox::Question); break;
    case 0x30: box->setIcon(QMessageBox::Warning); break;
    case 0x40: box->setIcon(QMessageBox::Information); break;
    default: break;
    }
    struct Choice {
        QMessageBox::StandardButton button;
        int answer;
    };
    std::vector<Choice> choices;
    switch (type & 0x0F) {
    case 1: choices = {{QMessageBox::Ok, 1}, {QMessageBox::Cancel, 2}}; break;
    case 2: choices = {{QMessageBox::Abort, 3}, {QMessageBox::Retry, 4}, {QMessageBox::Ignore, 5}}; break;
    case 3: choices = {{QMessageBox::Yes, 6}, {QMessageBox::No, 7}, {QMessageBox::Cancel, 2}}; break;
    case 4: choices = {{QMessageBox::Yes, 6}, {QMessageBox::No, 7}}; break;
    case 5: choices = {{QMessageBox::Retry, 4}, {QMessageBox::Cancel, 2}}; break;
    default: choices = {{QMessageBox::Ok, 1}}; break;
    }
    QMessageBox::StandardButtons buttons;
    for (const auto& c : choices) buttons |= c.button;
    box->setStandardButtons(buttons);
    box->setDefaultButton(choices.front().button);

    int answer = 0;
    bool finished = false;
    QObject::connect(box, &QMessageBox::finished, [&] { finished = true; });
    QObject::connect(box, &QMessageBox::buttonClicked, [&](QAbstractButton* b) {
        const auto which = box->standardButton(b);
        for (const auto& c : choices)
            if (c.button == which) answer = c.answer;
    });
    box->open();
    waitUntil([&] { return finished || box.isNull(); });
    if (answer == 0) {
        // Closed without a button (Esc or the close box): Cancel where there is one, else the only button.
        answer = choices.size() == 1 ? choices.front().answer : 2;
        if ((type & 0x0F) == 4) answer = 7;
    }
    delete box.data();
    return answer;
}

void beep() {
    State& s = state();
    ++s.beeps;
    if (!s.virtualClock && QCoreApplication::instance()) QApplication::beep();
}

Size screenSize() {
    State& s = state();
    if (s.screenOverride.width > 0) return s.screenOverride;
    ensureApp();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect g = screen->geometry();
        return {g.width(), g.height()};
    }
    return {1024, 768};
}

int screenBitsPerPixel() {
    State& s = state();
    if (s.bitsOverride > 0) return s.bitsOverride;
    ensureApp();
    if (QScreen* screen = QGuiApplication::primaryScreen()) return screen->depth();
    return 32;
}

namespace testing {

void useVirtualClock() {
    ensureApp();
    state().virtualClock = true;
}

void fireDueTimers() {
    State& s = state();
    for (;;) {
        // The earliest due timer first; ties go to the older timer.
        int best = 0;
        std::int64_t bestDue = 0;
        for (const auto& [id, t] : s.virtualTimers) {
            if (t.due <= s.virtualNow && (best == 0 || t.due < bestDue)) {
                best = id;
                bestDue = t.due;
            }
        }
        if (best == 0) return;
        VirtualTimer& t = s.virtualTimers[best];
        t.due += t.interval;
        if (t.due <= s.virtualNow) t.due = s.virtualNow + t.interval; // missed ticks coalesce
        auto callback = t.callback;
        callback();
        runDispatchers();
    }
}

void advance(std::int64_t ms) {
    State& s = state();
    const std::int64_t target = s.virtualNow + std::max<std::int64_t>(ms, 0);
    fireDueTimers();
    for (;;) {
        std::int64_t next = target + 1;
        for (const auto& [id, t] : s.virtualTimers) next = std::min(next, t.due);
        if (next > target) break;
        s.virtualNow = std::max(s.virtualNow, next);
        fireDueTimers();
    }
    s.virtualNow = std::max(s.virtualNow, target); // a sleep inside a timer may have gone past it
    processPendingEvents();
    runDispatchers();
}

void scriptMessageBoxAnswers(std::vector<int> answers) { state().scriptedAnswers = std::move(answers); }
const std::vector<MessageBoxRecord>& messageBoxes() { return state().boxes; }
int beepCount() { return state().beeps; }
const std::vector<std::string>& soundsPlayed() { return state().sounds; }

void clearRecords() {
    State& s = state();
    s.scriptedAnswers.clear();
    s.boxes.clear();
    s.sounds.clear();
    s.beeps = 0;
}

void setWaitHook(std::function<void()> hook) { state().waitHook = std::move(hook); }

void setScreenSize(int width, int height) { state().screenOverride = {width, height}; }
void setScreenBitsPerPixel(int bits) { state().bitsOverride = bits; }

} // namespace testing
} // namespace host
