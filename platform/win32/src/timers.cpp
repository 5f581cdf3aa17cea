// Timers: SetTimer and KillTimer on the host clock.
#include "wm.h"

#include "host/host.h"

#include <algorithm>
#include <cstring>

namespace win32::core {

// Keeps the timers in the shared state, each backed by one host timer. The host callback only
// marks its entry due and wakes the host; no timer procedure is called here, and anyDueTimer tells
// whether an entry is waiting. An entry is removed together with its host timer, so the two stay
// paired.
bool anyDueTimer() {
    for (const Timer& t : st().timers)
        if (t.due)
            return true;
    return false;
}

void resetTimers() {
    for (const Timer& t : st().timers)
        host::removeTimer(t.hostId);
    st().timers.clear();
}

} // namespace win32::core

using namespace win32::core;

UINT_PTR WINAPI SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc) {
    ensureDispatcher();
    WmState& s = st();
    std::uint32_t wid = 0;
    if (hwnd) {
        Window* w = window(hwnd);
        if (!w)
            return 0;
        wid = w->id;
    } else {
        // Thread timers get an id of the layer's choosing unless an existing one is named.
        bool exists = false;
        for (const Timer& t : s.timers)
            if (t.window == 0 && t.id == id)
                exists = true;
        // With nextThreadTimer at 4, asking for id 99 when no such thread timer exists gives id 5,
        // so the caller must keep the returned value.
        if (!exists)
            id = ++s.nextThreadTimer;
    }
    // Setting a timer that exists replaces it, which also drops a due mark not yet handled.
    for (auto it = s.timers.begin(); it != s.timers.end(); ++it) {
        if (it->window == wid && it->id == id) {
            host::removeTimer(it->hostId);
            s.timers.erase(it);
            break;
        }
    }
    Timer t;
    t.window = wid;
    t.id = id;
    t.proc = proc;
    t.serial = ++s.timerSerial;
    const std::uint64_t serial = t.serial;
    // The callback captures the serial, not a pointer, because the entry may have moved or gone by
    // then. An interval of 0 is raised to 10.
    t.hostId = host::addTimer(static_cast<int>(std::max<UINT>(elapseMs, 10)), [serial] {
        for (Timer& x : st().timers)
            if (x.serial == serial)
                x.due = true;
        host::wake();
    });
    s.timers.push_back(t);
    if (!hwnd)
        return id;
    // A window timer may have id 0, but a return of 0 means failure, so 1 is returned while the
    // entry keeps 0.
    return id != 0 ? id : 1;
}

BOOL WINAPI KillTimer(HWND hwnd, UINT_PTR id) {
    WmState& s = st();
    const std::uint32_t wid = hwnd ? handleId(hwnd) : 0;
    if (hwnd && !window(hwnd))
        return FALSE;
    for (auto it = s.timers.begin(); it != s.timers.end(); ++it) {
        if (it->window == wid && it->id == id) {
            host::removeTimer(it->hostId);
            s.timers.erase(it);
            return TRUE;
        }
    }
    return FALSE;
}
