// The backend behind the host's calls: the clock and timers, the one wait, sound, message boxes,
// the beep, the screen, the help viewer and the end of the program. The program runs on Qt's;
// host_testing installs a virtual one.
#pragma once

#include "host/host.h"
#include "wave.h"

#include <cstdint>
#include <string>

namespace host::detail {

class Backend {
  public:
    virtual ~Backend() = default;

    virtual std::int64_t nowMs() = 0;
    // `id` is unique for the process; the backend keeps the timer under it.
    virtual void addTimer(int id, int intervalMs, TimerCallback callback) = 0;
    virtual void removeTimer(int id) = 0;
    virtual bool timerExists(int id) = 0;

    // One wait: true when something happened or may have, false when nothing can happen
    // until time moves.
    virtual bool wait() = 0;
    // Told when a nested loop (waitUntil) begins and ends; the waits in between are its rounds.
    virtual void loopBegins() {}
    virtual void loopEnds() {}
    virtual void sleepMs(int ms) = 0;

    // Plays a wave that has decoded, replacing the sound playing.
    virtual void playSound(const std::string& path, const DecodedWave& wave) = 0;
    virtual void stopSound() = 0;

    virtual int messageBox(QWidget* owner, const std::string& text, const std::string& caption,
                           unsigned type) = 0;
    virtual void beep() = 0;

    virtual Size screenSize() = 0;
    virtual int screenBitsPerPixel() = 0;

    virtual void showHelpViewer(int ownerId, const std::string& title, const std::string& text) = 0;
    virtual void closeHelpViewer() = 0;

    [[noreturn]] virtual void endProgram(int code) = 0;
};

// Qt's help viewer (window.cpp).
void showQtHelpViewer(int ownerId, const std::string& title, const std::string& text);
void closeQtHelpViewer();

// The backend in force: the installed one, else Qt's.
Backend& backend();
// Qt's own backend, for a backend that passes some calls on to it.
Backend& qtBackend();
// Installs `b` (null puts Qt's back); returns the one it replaces. The caller keeps `b` alive.
Backend* installBackend(Backend* b);

} // namespace host::detail
