// The message queue and dispatch: posting, taking, sending, the default procedure and host input.
#include "wm.h"

#include "host/host.h"

#include <algorithm>
#include <cstring>

namespace win32::core {

namespace {

// Keeps posted messages in one list and hands them out in a fixed order: posted messages first,
// then quit, then painting, then due timers. Quit, painting and timers are not queued but made up
// by nextMessage from state in st(). Host events enter through the host functions, mostly by way
// of PostMessageA, and leave through GetMessageA, PeekMessageA or pumpAll. DispatchMessageA and
// SendMessageA then both reach the window procedure through callProc, with DefWindowProcA as the
// fallback. Procedures may destroy windows, so code here looks a window up again by handle after
// calling one.
bool matches(const MSG& m, HWND filter, UINT minMsg, UINT maxMsg) {
    // A window filter also lets through messages for that window's descendants.
    if (filter && !isDescendantOrSelf(handleId(m.hwnd), handleId(filter)))
        return false;
    // Two zeros mean no limit on the message number, not a range holding only message 0.
    if (minMsg == 0 && maxMsg == 0)
        return true;
    return m.message >= minMsg && m.message <= maxMsg;
}

void stamp(MSG* m) {
    m->time = static_cast<DWORD>(host::nowMs());
    m->pt = POINT{0, 0};
}

} // namespace

WmState& st() {
    // Built on first use, so it is ready even for a caller that runs during static initialisation.
    static WmState s;
    return s;
}

void ensureDispatcher() {
    WmState& s = st();
    installPresenter();
    // An id of 0 means not registered yet; the check keeps pumpAll from being added a second time.
    if (s.dispatcherId == 0)
        s.dispatcherId = host::addDispatcher([] { pumpAll(); });
}

LRESULT callProc(Window* w, UINT msg, WPARAM wp, LPARAM lp) {
    // Everything needed is read from w before the call, because the procedure may destroy the
    // window.
    WNDPROC proc = w->proc;
    HWND h = handleOf(w);
    if (!proc)
        return DefWindowProcA(h, msg, wp, lp);
    return proc(h, msg, wp, lp);
}

bool hasPendingWork() {
    WmState& s = st();
    if (!s.posted.empty()) {
        // A WM_QUIT in the list doesn't count, because nextMessage skips it; counting it would
        // keep GetMessageA looping over a message it can't take.
        for (const MSG& m : s.posted)
            if (m.message != WM_QUIT)
                return true;
    }
    for (std::uint32_t id : s.order)
        if (Window* w = window(id); w && paintDue(w))
            return true;
    return anyDueTimer();
}

bool nextMessage(MSG* out, HWND filter, UINT minMsg, UINT maxMsg, bool remove) {
    WmState& s = st();
    for (auto it = s.posted.begin(); it != s.posted.end(); ++it) {
        if (it->message == WM_QUIT)
            continue;
        if (!matches(*it, filter, minMsg, maxMsg))
            continue;
        *out = *it;
        if (remove)
            s.posted.erase(it);
        return true;
    }
    // Quit is a flag rather than a list entry, so matching posted messages go out before it. A
    // window filter holds it back, and so does a range without WM_QUIT.
    if (s.quitPosted && !filter &&
        (minMsg == 0 && maxMsg == 0 ? true : (WM_QUIT >= minMsg && WM_QUIT <= maxMsg))) {
        *out = MSG{};
        out->message = WM_QUIT;
        out->wParam = static_cast<WPARAM>(s.quitCode);
        stamp(out);
        if (remove)
            s.quitPosted = false;
        return true;
    }
    const bool paintWanted =
        (minMsg == 0 && maxMsg == 0) || (WM_PAINT >= minMsg && WM_PAINT <= maxMsg);
    if (paintWanted) {
        for (std::uint32_t id : s.order) {
            Window* w = window(id);
            if (!w || !paintDue(w))
                continue;
            if (filter && !isDescendantOrSelf(id, handleId(filter)))
                continue;
            *out = MSG{handleOf(w), WM_PAINT, 0, 0, 0, {0, 0}};
            stamp(out);
            return true; // WM_PAINT stays due until the window is validated
        }
    }
    const bool timerWanted =
        (minMsg == 0 && maxMsg == 0) || (WM_TIMER >= minMsg && WM_TIMER <= maxMsg);
    if (timerWanted) {
        // Of the due timers that pass the filter, the one with the lowest serial goes first: with
        // serials 7 and 4 due, 4 is delivered and 7 waits for a later call.
        Timer* best = nullptr;
        for (Timer& t : s.timers) {
            if (!t.due)
                continue;
            if (filter && !isDescendantOrSelf(t.window, handleId(filter)))
                continue;
            if (!best || t.serial < best->serial)
                best = &t;
        }
        if (best) {
            *out = MSG{makeHandle<HWND>(best->window),       WM_TIMER, best->id,
                       reinterpret_cast<LPARAM>(best->proc), 0,        {0, 0}};
            stamp(out);
            // Only taking the message clears the flag; a peek leaves the timer due, to be reported
            // again.
            if (remove)
                best->due = false;
            return true;
        }
    }
    return false;
}

int pumpAll() {
    WmState& s = st();
    if (s.pumpDepth > 64)
        return 0; // a runaway nesting of modal loops
    ++s.pumpDepth;
    int count = 0;
    MSG m;
    while (nextMessage(&m, nullptr, 0, 0, true)) {
        if (m.message == WM_QUIT) {
            // A nested loop leaves the quit message for the main loop.
            s.quitPosted = true;
            break;
        }
        ++count;
        // A filter that returns true has used up the message, which is then neither translated nor
        // dispatched.
        if (s.preTranslate && s.preTranslate(m))
            continue;
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
    --s.pumpDepth;
    return count;
}

void postInput(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    WmState& s = st();
    // Only the newest entry is compared, so a click between two moves keeps its place, and a
    // change of keys or buttons starts a new entry. Moves to x = 10 and then x = 12 with nothing
    // in between leave one message, at 12.
    if (msg == WM_MOUSEMOVE && !s.posted.empty()) {
        MSG& last = s.posted.back();
        if (last.message == WM_MOUSEMOVE && last.hwnd == hwnd && last.wParam == wp) {
            last.lParam = lp; // a move still queued takes the newer position: moves coalesce
            return;
        }
    }
    PostMessageA(hwnd, msg, wp, lp);
}

int pumpPending() {
    // Host events come first because their hooks post the messages that pumpAll then dispatches.
    host::processPendingEvents();
    return pumpAll();
}

int& quitCodeRef() {
    // lastQuit keeps the exit code after the quit message has been taken and quitPosted cleared.
    return st().lastQuit;
}

void setPreTranslate(std::function<bool(MSG&)> filter) {
    st().preTranslate = std::move(filter);
}

void hostMouse(std::uint32_t topId, UINT msg, int x, int y, UINT keys) {
    Window* top = window(topId);
    if (!top || !top->enabled)
        return;
    WmState& s = st();
    std::uint32_t target = 0;
    x = clampCoordinate(x);
    y = clampCoordinate(y);
    int lx = x, ly = y;
    // Captured input goes to the capturing window wherever the pointer is, but only if that window
    // belongs to this top-level. Its coordinates are shifted by way of the screen: x = 50 with the
    // top-level's origin at 100 and the target's at 130 gives 50 + 100 - 130 = 20.
    if (s.capture != 0 && topLevelOf(s.capture) == topId) {
        target = s.capture;
        POINT o = clientOriginOnScreen(window(target));
        POINT t = clientOriginOnScreen(top);
        lx = x + t.x - o.x;
        ly = y + t.y - o.y;
    } else {
        target = childAt(topId, x, y, &lx, &ly);
    }
    Window* w = window(target);
    if (!w || !w->enabled)
        return;
    // A captured position can be negative; the cast through short keeps its sign in the 16-bit
    // half, so -5 is stored as 0xFFFB and reads back as -5.
    postInput(handleOf(w), msg, keys,
              MAKELPARAM(static_cast<WORD>(static_cast<short>(lx)),
                         static_cast<WORD>(static_cast<short>(ly))));
}

void hostKey(std::uint32_t topId, UINT msg, UINT vk) {
    Window* top = window(topId);
    if (!top || !top->enabled)
        return;
    // Keys go to the focus window, or to the top-level itself when nothing has the focus or the
    // focus is in another top-level. The final 1 in lParam is the repeat count.
    std::uint32_t target = st().focus;
    if (target == 0 || topLevelOf(target) != topId)
        target = topId;
    PostMessageA(makeHandle<HWND>(target), msg, vk, 1);
}

void hostClose(std::uint32_t topId) {
    Window* top = window(topId);
    if (!top || !top->enabled)
        return;
    // Closing starts as a system command, so the procedure can step in there or at WM_CLOSE; by
    // default DefWindowProcA turns one into the other and then destroys the window.
    PostMessageA(handleOf(top), WM_SYSCOMMAND, SC_CLOSE, 0);
}

void hostResized(std::uint32_t topId, int width, int height) {
    Window* w = window(topId);
    if (!w)
        return;
    width = clampExtent(width);
    height = clampExtent(height);
    // A report of the size the window already has stops here, before it is placed again.
    if (width == w->clientWidth && height == w->clientHeight)
        return;
    // A client area of 0 by 0 is taken as minimised, and the next other size clears that state.
    if (width == 0 && height == 0)
        w->minimized = true;
    else if (w->minimized)
        w->minimized = false;
    placeWindow(w, w->rect.left, w->rect.top, width, height + w->clientTop, false, true);
}

void hostMoved(std::uint32_t topId, int x, int y) {
    Window* w = window(topId);
    if (!w)
        return;
    const int dx = x - w->rect.left, dy = y - w->rect.top;
    OffsetRect(&w->rect, dx, dy);
}

void hostMenuCommand(std::uint32_t topId, UINT id) {
    Window* w = window(topId);
    if (!w || !w->enabled)
        return;
    PostMessageA(handleOf(w), WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

void hostMenuSelect(std::uint32_t topId, UINT id, UINT flags, HMENU m) {
    Window* w = window(topId);
    if (!w)
        return;
    // Sent rather than posted, so the procedure has handled the highlight before the hook returns.
    SendMessageA(handleOf(w), WM_MENUSELECT, MAKEWPARAM(id, flags), reinterpret_cast<LPARAM>(m));
}

} // namespace win32::core

using namespace win32::core;

LRESULT WINAPI SendMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = window(hwnd);
    if (!w)
        return 0;
    // Runs the procedure at once, ahead of whatever is queued, and returns its result.
    return callProc(w, msg, wParam, lParam);
}

LRESULT WINAPI CallWindowProcA(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!proc)
        return 0;
    return proc(hwnd, msg, wParam, lParam);
}

BOOL WINAPI PostMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // A null window is allowed and the message is queued without a target; a handle that names no
    // window is refused.
    if (hwnd && !window(hwnd))
        return FALSE;
    ensureDispatcher();
    MSG m{hwnd, msg, wParam, lParam, 0, {0, 0}};
    stamp(&m);
    st().posted.push_back(m);
    host::wake();
    return TRUE;
}

void WINAPI PostQuitMessage(int exitCode) {
    WmState& s = st();
    s.quitPosted = true;
    s.quitCode = exitCode;
    s.lastQuit = exitCode;
    host::wake();
}

BOOL WINAPI PeekMessageA(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeMsg) {
    if (!msg)
        return FALSE;
    if (hwnd && !window(hwnd))
        return FALSE;
    // Lets host input in first, so a program that only peeks and never waits still receives it.
    host::processPendingEvents();
    return nextMessage(msg, hwnd, filterMin, filterMax, (removeMsg & PM_REMOVE) != 0) ? TRUE
                                                                                      : FALSE;
}

BOOL WINAPI GetMessageA(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax) {
    if (!msg)
        return -1;
    if (hwnd && !window(hwnd))
        return -1;
    ensureDispatcher();
    // Returns -1 for bad arguments, FALSE for quit and TRUE otherwise. After each wait the queue
    // is tried again, since waking up doesn't promise a message that passes the filter.
    for (;;) {
        if (nextMessage(msg, hwnd, filterMin, filterMax, true))
            return msg->message == WM_QUIT ? FALSE : TRUE;
        // The wait says false only when nothing more can happen (a test's script is done): the
        // loop ends as though the program had quit.
        if (!host::wait() && !hasPendingWork() && !st().quitPosted) {
            *msg = MSG{};
            msg->message = WM_QUIT;
            return FALSE;
        }
    }
}

BOOL WINAPI WaitMessage(void) {
    if (!hasPendingWork())
        host::wait();
    return TRUE;
}

BOOL WINAPI TranslateMessage(const MSG* msg) {
    // Alt combinations arrive as WM_SYSKEYDOWN and so produce no WM_CHAR.
    if (!msg || msg->message != WM_KEYDOWN)
        return FALSE;
    // Letter keys carry capital codes, so 'A' (65) becomes 'a' (97) by adding 32, while digits lie
    // below 'A' and stay as they are. Other keys leave c at 0 and post nothing.
    const UINT vk = static_cast<UINT>(msg->wParam);
    char c = 0;
    if (vk == VK_RETURN || vk == VK_ESCAPE || vk == VK_TAB || vk == VK_BACK || vk == VK_SPACE)
        c = static_cast<char>(vk);
    else if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z'))
        c = static_cast<char>(vk >= 'A' ? vk + 32 : vk);
    if (!c)
        return FALSE;
    PostMessageA(msg->hwnd, WM_CHAR, static_cast<WPARAM>(c), msg->lParam);
    return TRUE;
}

LRESULT WINAPI DispatchMessageA(const MSG* msg) {
    if (!msg)
        return 0;
    // Timers without a procedure have lParam 0 and go on to the window procedure below.
    if (msg->message == WM_TIMER && msg->lParam != 0) {
        // Only a procedure handed to SetTimer is called: any other number (a stray or forged
        // timer message) is refused, never jumped to.
        auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
        const bool ours = std::any_of(st().timers.begin(), st().timers.end(),
                                      [proc](const Timer& t) { return t.proc == proc; });
        if (ours)
            proc(msg->hwnd, WM_TIMER, msg->wParam, static_cast<DWORD>(host::nowMs()));
        return 0;
    }
    Window* w = window(msg->hwnd);
    if (!w)
        return 0;
    const LRESULT r = callProc(w, msg->message, msg->wParam, msg->lParam);
    if (msg->message == WM_PAINT) {
        // A procedure that never validates would be asked to paint forever.
        if ((w = window(msg->hwnd)) && paintDue(w)) {
            // The erase flag goes with the region, or the next small invalidation would inherit an
            // old request to erase.
            w->update = Region{};
            w->updateErase = false;
        }
    }
    return r;
}

LRESULT WINAPI DefWindowProcA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = window(hwnd);
    if (!w)
        return 0;
    switch (msg) {
    case WM_NCCREATE:
        return TRUE;
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_SYSCOMMAND:
        // Win32 uses the low four bits of the command internally, so they are masked off: 0xF063
        // still counts as SC_CLOSE, 0xF060.
        if ((wParam & 0xFFF0) == SC_CLOSE)
            SendMessageA(hwnd, WM_CLOSE, 0, 0);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // BeginPaint empties the update region and sends WM_ERASEBKGND if an erase is due, so a
        // window without its own painting still gets its background.
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND: {
        const WindowClass* c = classOf(w);
        // Without a class brush the 0 returned here makes BeginPaint set fErase, telling the
        // painter that the background is still to be drawn.
        if (!c || !c->background)
            return 0;
        RECT r;
        GetClientRect(hwnd, &r);
        FillRect(reinterpret_cast<HDC>(wParam), &r, c->background);
        return 1;
    }
    case WM_SETTEXT:
        w->text = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
        if (w->parent == 0 && w->hostWindow && st().presenter)
            st().presenter->setTitle(w->hostWindow, w->text);
        return TRUE;
    case WM_GETTEXT: {
        // A size of 0 has to leave here, because wParam - 1 below would wrap round to a huge
        // count.
        if (wParam == 0 || lParam == 0)
            return 0;
        // The size includes the closing zero: "Hello" into 4 bytes copies min(5, 3) = 3
        // characters, then the zero, and returns 3.
        const std::size_t n = std::min<std::size_t>(w->text.size(), wParam - 1);
        std::memcpy(reinterpret_cast<char*>(lParam), w->text.data(), n);
        reinterpret_cast<char*>(lParam)[n] = 0;
        return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(w->text.size());
    default:
        return 0;
    }
}
