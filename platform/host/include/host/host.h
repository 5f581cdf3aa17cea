// The Qt side of the platform layers: one event loop, one clock for every timer, sound, message
// boxes and the beep. Game code never includes this; platform/win32 and platform/forms do.
#pragma once

#include "host/ended.h"

#include <cstdint>
#include <functional>
#include <string>

class QWidget;

namespace host {

// Creates the application object when there is none yet. Safe to call more than once.
void initApp(int& argc, char** argv);
// Same, for tests and tools that have no argv of their own.
void ensureApp();

// ---- the one clock -------------------------------------------------------------------------
// Milliseconds on a monotonic clock (virtual in tests).
std::int64_t nowMs();

// ---- timers ----------------------------------------------------------------------------------
// A repeating timer on the one clock; the callback runs from the event loop, never nested inside
// another callback of the same timer. Returns an id above 0.
using TimerCallback = std::function<void()>;
int addTimer(int intervalMs, TimerCallback callback);
void removeTimer(int id);
bool timerExists(int id);

// ---- waiting ---------------------------------------------------------------------------------
// The one wait. Blocks in Qt's event loop until something happens (input, a timer, wake()) and
// handles it; never spins. Returns false only when nothing can happen until time moves, which is
// so only on a test's virtual clock, where the test's input sources act instead of blocking.
bool wait();
// Handles what is pending and returns.
void processPendingEvents();
// Makes a blocked wait() return; for work queued outside Qt's own queue.
void wake();

// A dispatcher runs after every wake-up of a nested wait, so a layer's own message queue keeps
// being served behind a message box, a dialog or a panel wait.
int addDispatcher(std::function<void()> dispatch);
void removeDispatcher(int id);
void runDispatchers();
// The one nested loop: handles what is pending, then waits and dispatches until done() holds or
// wait() says nothing more can happen. Returns done().
bool waitUntil(const std::function<bool()>& done);

// Ends the program with `code`: output is flushed and the process exits, running no handler.
// On a test's virtual clock it throws ProgramEnded instead.
[[noreturn]] void endProgram(int code);

// Blocks the thread without serving any queue (input made meanwhile waits in the queue).
void sleepMs(int ms);

// ---- sound -----------------------------------------------------------------------------------
// Plays a wave file asynchronously; a new sound stops the one playing. The file is decoded in full
// before anything plays, so this returns at once: anything but a regular wave file of at most a
// few MiB that decodes to at least one frame plays nothing. With no audio device, or one that
// cannot take the file's rate and channels, nothing plays either. Returns whether the file was
// decoded. `path` holds the file system's own bytes.
bool playSound(const std::string& path);
void stopSound();

// ---- boxes and the beep

// Message box types and
// answers use the classic numbering (OK 0, OK/Cancel 1, Yes/No/Cancel 3, Yes/No 4; icons 0x10 stop,
// 0x20 question, 0x30 exclamation, 0x40 information; answers IDOK 1, IDCANCEL 2, IDYES 6, IDNO 7).
// The box is modal to the program, and the dispatchers go on running while it is open.
int messageBox(QWidget* owner, const std::string& text, const std::string& caption, unsigned type);
void beep();

// ---- screen ----------------------------------------------------------------------------------
struct Size {
    int width = 0;
    int height = 0;
};
Size screenSize();
int screenBitsPerPixel();

} // namespace host
