// The window manager's shared state and the helpers its files call one another through.
#pragma once

#include "core.h"

#include <deque>

namespace win32::core {

struct Timer {
    std::uint32_t window = 0;
    UINT_PTR id = 0;
    TIMERPROC proc = nullptr;
    int hostId = 0;
    bool due = false;
    std::uint64_t serial = 0; // order of making: the oldest due timer goes first
};

struct WmState {
    std::map<std::uint32_t, std::unique_ptr<Window>> windows;
    std::vector<std::uint32_t> order;
    std::map<std::string, WindowClass> classes;
    std::deque<MSG> posted;
    bool quitPosted = false;
    int quitCode = 0;
    int lastQuit = -1;
    std::vector<Timer> timers;
    std::uint64_t timerSerial = 0;
    UINT_PTR nextThreadTimer = 0x7FF0;
    std::uint32_t focus = 0;
    std::uint32_t capture = 0;
    Presenter* presenter = nullptr;
    std::map<std::uint32_t, Surface> composed;
    std::map<std::uint32_t, Region> pending; // changed, not yet composed (top-level client coords)
    std::function<bool(MSG&)> preTranslate;
    int dispatcherId = 0;
    int pumpDepth = 0;
};

WmState& st();

// Class names compare without regard to case.
std::string lower(std::string s);

// Registers the queue's dispatcher with the host (and the presenter) once.
void ensureDispatcher();
bool isDescendantOrSelf(std::uint32_t id, std::uint32_t ancestor);
// Calls the window's procedure, or DefWindowProcA when it has none.
LRESULT callProc(Window* w, UINT msg, WPARAM wp, LPARAM lp);
void resizeSurface(Window* w);
RECT clientRectOf(const Window* w);
// Recomposes r (top-level client coordinates) of a top-level window and shows it.
void compose(std::uint32_t topId, const RECT& r);
// Composes what changed since the last time; returns its bounds.
RECT composePending(std::uint32_t topId);
// The rectangle r of window w's client area in its top-level's client coordinates.
RECT toTopClient(const Window* w, RECT r, std::uint32_t* topId);
// Moves and sizes a window; sends WM_SIZE/WM_MOVE on change (or always when force is set).
void placeWindow(Window* w, int x, int y, int width, int height, bool repaint, bool fromHost);
void destroyTree(std::uint32_t id);
bool paintDue(const Window* w);
// The child of parent that covered r (parent's client coordinates) no longer does: what clipping
// kept out of the parent or of a sibling there is painted again.
void uncovered(Window* parent, std::uint32_t childId, const RECT& r);
bool anyDueTimer();

} // namespace win32::core
