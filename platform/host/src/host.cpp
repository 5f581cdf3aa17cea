// The host's Qt backend: the event loop and the one wait, the real clock and its timers, sound,
// message boxes, the beep and the screen; and the calls that reach whichever backend is in force.
#include "host/host.h"
#include "backend.h"
#include "host/window.h"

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
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <thread>

namespace host {
namespace detail {
namespace {

// The program's backend: Qt's event loop, the monotonic clock, QTimers, an audio sink, real boxes.
class QtBackend final : public Backend {
  public:
    // At exit Qt's audio back end may be gone before this object, and deleting a sink then reaches
    // into it: leave the sink and its samples to the end of the process.
    ~QtBackend() override {
        (void)sound.release();
        (void)soundSamples.release();
    }

    std::int64_t nowMs() override {
        if (!clock.isValid())
            clock.start();
        return clock.elapsed();
    }

    void addTimer(int id, int intervalMs, TimerCallback callback) override {
        ensureApp();
        auto timer = std::make_unique<QTimer>();
        timer->setTimerType(Qt::PreciseTimer);
        timer->setInterval(intervalMs);
        QObject::connect(timer.get(), &QTimer::timeout, [cb = std::move(callback)] { cb(); });
        timer->start();
        timers[id] = std::move(timer);
    }

    void removeTimer(int id) override {
        auto it = timers.find(id);
        if (it == timers.end())
            return;
        // The timer may be removed from inside its own callback: let Qt delete it later.
        it->second->stop();
        it->second.release()->deleteLater();
        timers.erase(it);
    }

    bool timerExists(int id) override { return timers.count(id) != 0; }

    bool wait() override {
        ensureApp();
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        return true;
    }

    void sleepMs(int ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

    void playSound(const std::string&, const DecodedWave& wave) override {
        ensureApp(); // host::playSound has stopped the last sound
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        QAudioFormat format;
        format.setSampleRate(wave.sampleRate);
        format.setChannelCount(wave.channels);
        format.setSampleFormat(QAudioFormat::Int16);
        if (device.isNull() || !device.isFormatSupported(format))
            return; // plays nothing

        auto samples = std::make_unique<QBuffer>();
        samples->setData(reinterpret_cast<const char*>(wave.samples.data()),
                         static_cast<qsizetype>(wave.samples.size() * sizeof(std::int16_t)));
        samples->open(QIODevice::ReadOnly);
        auto sink = std::make_unique<QAudioSink>(device, format);
        QAudioSink* playing = sink.get();
        // At the end of the samples the sink idles: let the device go.
        QObject::connect(playing, &QAudioSink::stateChanged, playing, [playing](QAudio::State st) {
            if (st == QAudio::IdleState)
                playing->stop();
        });
        soundSamples = std::move(samples);
        sound = std::move(sink);
        sound->start(soundSamples.get());
    }

    void stopSound() override {
        if (sound)
            sound->stop();
        sound.reset();
        soundSamples.reset();
    }

    int messageBox(QWidget* owner, const std::string& text, const std::string& caption,
                   unsigned type) override {
        ensureApp();
        QPointer<QMessageBox> box = new QMessageBox(owner);
        box->setAttribute(Qt::WA_DeleteOnClose, false);
        box->setWindowTitle(QString::fromLocal8Bit(caption.c_str()));
        box->setText(QString::fromLocal8Bit(text.c_str()));
        box->setWindowModality(Qt::ApplicationModal);
        switch (type & 0xF0) {
        case 0x10:
            box->setIcon(QMessageBox::Critical);
            break;
        case 0x20:
            box->setIcon(QMessageBox::Question);
            break;
        case 0x30:
            box->setIcon(QMessageBox::Warning);
            break;
        case 0x40:
            box->setIcon(QMessageBox::Information);
            break;
        default:
            break;
        }
        struct Choice {
            QMessageBox::StandardButton button;
            int answer;
        };
        std::vector<Choice> choices;
        switch (type & 0x0F) {
        case 1:
            choices = {{QMessageBox::Ok, 1}, {QMessageBox::Cancel, 2}};
            break;
        case 2:
            choices = {{QMessageBox::Abort, 3}, {QMessageBox::Retry, 4}, {QMessageBox::Ignore, 5}};
            break;
        case 3:
            choices = {{QMessageBox::Yes, 6}, {QMessageBox::No, 7}, {QMessageBox::Cancel, 2}};
            break;
        case 4:
            choices = {{QMessageBox::Yes, 6}, {QMessageBox::No, 7}};
            break;
        case 5:
            choices = {{QMessageBox::Retry, 4}, {QMessageBox::Cancel, 2}};
            break;
        default:
            choices = {{QMessageBox::Ok, 1}};
            break;
        }
        QMessageBox::StandardButtons buttons;
        for (const auto& c : choices)
            buttons |= c.button;
        box->setStandardButtons(buttons);
        box->setDefaultButton(choices.front().button);

        int answer = 0;
        bool finished = false;
        QObject::connect(box, &QMessageBox::finished, [&] { finished = true; });
        QObject::connect(box, &QMessageBox::buttonClicked, [&](QAbstractButton* b) {
            const auto which = box->standardButton(b);
            for (const auto& c : choices)
                if (c.button == which)
                    answer = c.answer;
        });
        box->open();
        host::waitUntil([&] { return finished || box.isNull(); });
        if (answer == 0) {
            // Closed without a button (Esc or the close box): Cancel where there is one, else the
            // only button.
            answer = choices.size() == 1 ? choices.front().answer : 2;
            if ((type & 0x0F) == 4)
                answer = 7;
        }
        delete box.data();
        return answer;
    }

    void beep() override {
        if (QCoreApplication::instance())
            QApplication::beep();
    }

    Size screenSize() override {
        ensureApp();
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect g = screen->geometry();
            return {g.width(), g.height()};
        }
        return {1024, 768};
    }

    int screenBitsPerPixel() override {
        ensureApp();
        if (QScreen* screen = QGuiApplication::primaryScreen())
            return screen->depth();
        return 32;
    }

    void showHelpViewer(int ownerId, const std::string& title, const std::string& text) override {
        showQtHelpViewer(ownerId, title, text);
    }
    void closeHelpViewer() override { closeQtHelpViewer(); }

    [[noreturn]] void endProgram(int code) override {
        std::fflush(nullptr);
        std::_Exit(code);
    }

  private:
    QElapsedTimer clock;
    std::map<int, std::unique_ptr<QTimer>> timers;
    // The sound playing: the sink reads its samples from the buffer, which outlives it.
    std::unique_ptr<QBuffer> soundSamples;
    std::unique_ptr<QAudioSink> sound;
};

struct State {
    Backend* installed = nullptr;
    int nextTimerId = 1;
    int nextDispatcherId = 1;
    std::map<int, std::function<void()>> dispatchers;
};

State& state() {
    static State s;
    return s;
}

int fakeArgc = 1;
char fakeName[] = "app";
char* fakeArgv[] = {fakeName, nullptr};

} // namespace

Backend& qtBackend() {
    static QtBackend* qt = new QtBackend; // lives for the whole process, as the application does
    return *qt;
}

Backend& backend() {
    Backend* b = state().installed;
    return b ? *b : qtBackend();
}

Backend* installBackend(Backend* b) {
    Backend* previous = state().installed;
    state().installed = b;
    return previous ? previous : &qtBackend();
}

} // namespace detail

using detail::backend;
using detail::state;

void initApp(int& argc, char** argv) {
    if (QCoreApplication::instance() == nullptr) {
        new QApplication(argc, argv); // lives for the whole process
    }
    (void)detail::qtBackend().nowMs(); // the clock starts with the program
}

void ensureApp() {
    if (QCoreApplication::instance() == nullptr) {
        // Tests and tools run without a display unless told otherwise.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        initApp(detail::fakeArgc, detail::fakeArgv);
    }
}

std::int64_t nowMs() {
    return backend().nowMs();
}

int addTimer(int intervalMs, TimerCallback callback) {
    const int id = state().nextTimerId++;
    backend().addTimer(id, std::max(intervalMs, 1), std::move(callback));
    return id;
}

void removeTimer(int id) {
    backend().removeTimer(id);
}

bool timerExists(int id) {
    return backend().timerExists(id);
}

void processPendingEvents() {
    ensureApp();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

bool wait() {
    return backend().wait();
}

void wake() {
    if (auto* d = QAbstractEventDispatcher::instance())
        d->wakeUp();
}

int addDispatcher(std::function<void()> dispatch) {
    const int id = state().nextDispatcherId++;
    state().dispatchers[id] = std::move(dispatch);
    return id;
}

void removeDispatcher(int id) {
    state().dispatchers.erase(id);
}

void runDispatchers() {
    // Copy the ids: a dispatcher may add or remove dispatchers.
    std::vector<int> ids;
    for (const auto& [id, fn] : state().dispatchers)
        ids.push_back(id);
    for (int id : ids) {
        auto it = state().dispatchers.find(id);
        if (it != state().dispatchers.end()) {
            auto fn = it->second;
            fn();
        }
    }
}

bool waitUntil(const std::function<bool()>& done) {
    ensureApp();
    runDispatchers();
    processPendingEvents();
    runDispatchers();
    detail::Backend& b = backend();
    b.loopBegins();
    struct Ends {
        detail::Backend& b;
        ~Ends() { b.loopEnds(); }
    } ends{b};
    while (!done()) {
        if (!wait())
            break;
        runDispatchers();
    }
    return done();
}

void endProgram(int code) {
    backend().endProgram(code);
    std::_Exit(code); // no backend's endProgram returns; this keeps the promise regardless
}

void sleepMs(int ms) {
    if (ms > 0)
        backend().sleepMs(ms);
}

void stopSound() {
    backend().stopSound();
}

bool playSound(const std::string& path) {
    stopSound();
    // Decoded in full first: nothing that cannot be decoded ever reaches Qt, which could wait for
    // ever on it.
    std::optional<detail::DecodedWave> wave = detail::decodeWaveFile(path);
    if (!wave)
        return false;
    backend().playSound(path, *wave);
    return true;
}

int messageBox(QWidget* owner, const std::string& text, const std::string& caption, unsigned type) {
    return backend().messageBox(owner, text, caption, type);
}

void beep() {
    backend().beep();
}

Size screenSize() {
    return backend().screenSize();
}

int screenBitsPerPixel() {
    return backend().screenBitsPerPixel();
}

void showHelpViewer(int ownerId, const std::string& title, const std::string& text) {
    backend().showHelpViewer(ownerId, title, text);
}

void closeHelpViewer() {
    backend().closeHelpViewer();
}

} // namespace host
