// The dialog manager: templates in dialog units, the modal loop, tab order, mnemonics, and the
// default and cancel buttons.
#include "dialog_controls.h"

#include "host/host.h"

#include <QFont>
#include <QFontMetrics>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace win32::controls {
namespace {

// Keeps one record for each dialog box whose DialogBoxParamA call is still running. That call
// pushes the record before WM_INITDIALOG and then waits in the host's loop, while a filter on the
// message pump passes key messages for the innermost dialog to IsDialogMessageA. EndDialog only
// stores the result, sets the ended flag and hides the window; the waiting call sees the flag,
// reads the result, removes the record and destroys the window. Tab order, groups and mnemonics
// are worked out afresh for each key from the dialog's controls.
struct Modal {
    std::uint32_t dialog = 0;
    bool ended = false;
    INT_PTR result = 0;
};

// Modal dialogs nest, so the last entry is the innermost one and gets the keyboard. The flag
// stands apart from the stack because the pump's filter is set once and stays while the stack
// empties and fills again, even across reset().
struct DialogState {
    std::vector<Modal> stack;
    bool filterInstalled = false;
};

DialogState& ds() {
    static DialogState s;
    return s;
}

// The pointer leads into the vector, so it holds only until the next push or erase. Look the
// record up again after anything that may run a nested dialog.
Modal* modalOf(HWND dialog) {
    for (Modal& m : ds().stack)
        if (m.dialog == core::handleId(dialog))
            return &m;
    return nullptr;
}

// A nonzero return from the program's procedure means it handled the message. The message's own
// result is then read from DWLP_MSGRESULT, except for WM_INITDIALOG and the colour messages, where
// the return value is itself the answer. Zero falls through to DefDlgProcA.
LRESULT CALLBACK dialogProc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    core::Window* w = core::window(h);
    if (!w)
        return 0;
    if (DLGPROC proc = w->dlgProc) {
        const INT_PTR r = proc(h, m, wp, lp);
        if (r) {
            switch (m) {
            case WM_INITDIALOG:
            case WM_CTLCOLORBTN:
            case WM_CTLCOLORDLG:
            case WM_CTLCOLORSTATIC:
                return r;
            default:
                // The handler may have destroyed the dialog, so the window is looked up anew
                // instead of going through w.
                return core::window(h) ? GetWindowLongPtrA(h, DWLP_MSGRESULT) : 0;
            }
        }
    }
    return DefDlgProcA(h, m, wp, lp);
}

// Computes a * b / c rounded to nearest, halves away from zero, for a positive c. With a = 7, b =
// 6, c = 4: (42 + 2) / 4 = 11 for 10.5, and a = -7 gives -11. The product is 64-bit so that it
// cannot overflow.
int mulDiv(int a, int b, int c) {
    const long long n = static_cast<long long>(a) * b;
    return static_cast<int>(n >= 0 ? (n + c / 2) / c : -((-n + c / 2) / c));
}

// The dialog font's base units: MS Sans Serif 8 is 6 by 13 pixels; other fonts are measured.
SIZE baseUnits(const std::string& font, int points) {
    if (lower(font) == "ms sans serif" && points == 8)
        return SIZE{6, 13};
    host::ensureApp();
    QFont f;
    f.setFamily(qtext(font));
    f.setPointSize(std::max(points, 1));
    const QFontMetrics fm(f);
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // The average letter width, rounded: an advance of 312 pixels for the 52 letters gives 312 /
    // 26 = 12, then (12 + 1) / 2 = 6.
    return SIZE{(fm.horizontalAdvance(letters) / 26 + 1) / 2, fm.height()};
}

HWND firstTabStop(HWND dialog) {
    for (HWND c : siblings(dialog)) {
        core::Window* w = core::window(c);
        if (w && (w->style & WS_TABSTOP) && usable(c))
            return c;
    }
    return nullptr;
}

// Tabbing into a group of radio buttons lands on its checked button.
HWND tabTarget(HWND c) {
    if (!isAutoRadio(c))
        return c;
    for (HWND o : groupOf(c))
        if (isAutoRadio(o) && usable(o) && SendMessageA(o, BM_GETCHECK, 0, 0) == BST_CHECKED)
            return o;
    return c;
}

void focusControl(HWND c) {
    if (c)
        SetFocus(c);
}

// Walks the controls in child order, wrapping at the ends, and returns the next usable tab stop.
// The walk runs a full n steps, so it can come back to the starting control itself.
HWND nextTabStop(HWND dialog, HWND from, bool back) {
    std::vector<HWND> all = siblings(dialog);
    if (all.empty())
        return nullptr;
    std::ptrdiff_t at = std::find(all.begin(), all.end(), from) - all.begin();
    // Without a known start, forward begins at index 0 (-1 + 1) and backward at the last one (0 -
    // 1, wrapped).
    if (at >= static_cast<std::ptrdiff_t>(all.size()))
        at = back ? 0 : -1;
    // Leaving a group of radio buttons goes past the whole group.
    const std::vector<HWND> own = from ? groupOf(from) : std::vector<HWND>{};
    const auto n = static_cast<std::ptrdiff_t>(all.size());
    for (std::ptrdiff_t step = 1; step <= n; ++step) {
        // C++ keeps the sign of a remainder, hence the added n: with n = 5, at = 0 and one step
        // back, -1 % 5 is -1, and (-1 + 5) % 5 is 4.
        const std::ptrdiff_t i = ((at + (back ? -step : step)) % n + n) % n;
        HWND c = all[static_cast<std::size_t>(i)];
        if (isAutoRadio(from) && std::find(own.begin(), own.end(), c) != own.end())
            continue;
        if ((core::window(c)->style & WS_TABSTOP) && usable(c))
            return tabTarget(c);
    }
    return nullptr;
}

// Arrow-key movement: wraps within the group, passing over unusable and static controls. It stops
// after n - 1 steps, so null means there is no other control to move to.
HWND nextInGroup(HWND from, bool back) {
    std::vector<HWND> g = groupOf(from);
    const auto n = static_cast<std::ptrdiff_t>(g.size());
    const std::ptrdiff_t at = std::find(g.begin(), g.end(), from) - g.begin();
    for (std::ptrdiff_t step = 1; step < n; ++step) {
        HWND c = g[static_cast<std::size_t>(((at + (back ? -step : step)) % n + n) % n)];
        if (!usable(c))
            continue;
        const LRESULT code = SendMessageA(c, WM_GETDLGCODE, 0, 0);
        if (code & DLGC_STATIC)
            continue;
        return c;
    }
    return nullptr;
}

HWND defaultButton(HWND dialog) {
    for (HWND c : siblings(dialog))
        if (buttonType(c) == BS_DEFPUSHBUTTON)
            return c;
    return nullptr;
}

// Sent, not posted: the program has handled the command by the time this returns, which cancel()
// below relies on.
void command(HWND dialog, int id, HWND control) {
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(control));
}

// Only the first single ampersand counts, and a doubled one is a literal character. In "R&&D
// &Save" the pair is skipped and S is compared. The virtual key codes of letters equal their
// capitals, so the character is raised to upper case first.
bool hasMnemonic(HWND c, UINT vk) {
    core::Window* w = core::window(c);
    if (!w || (lower(w->className) == "static" && (w->style & SS_NOPREFIX)))
        return false;
    const std::string& t = w->text;
    for (std::size_t i = 0; i + 1 < t.size(); ++i) {
        if (t[i] != '&')
            continue;
        if (t[i + 1] == '&') {
            ++i;
            continue;
        }
        return std::toupper(static_cast<unsigned char>(t[i + 1])) == static_cast<int>(vk);
    }
    return false;
}

// A key that names a control's mnemonic: buttons are pressed, a caption or group box hands the
// focus to the first control that follows it.
bool mnemonic(HWND dialog, UINT vk) {
    // The first usable match in child order wins, so a later control with the same letter is not
    // reached by it.
    const std::vector<HWND> all = siblings(dialog);
    for (std::size_t i = 0; i < all.size(); ++i) {
        HWND c = all[i];
        if (!usable(c) || !hasMnemonic(c, vk))
            continue;
        const LRESULT code = SendMessageA(c, WM_GETDLGCODE, 0, 0);
        if (!(code & DLGC_STATIC)) {
            SetFocus(c);
            if (isPushButton(c))
                command(dialog, GetDlgCtrlID(c), c);
            else
                clickButton(c);
            return true;
        }
        for (std::size_t j = i + 1; j < all.size(); ++j) {
            if (!usable(all[j]) || (SendMessageA(all[j], WM_GETDLGCODE, 0, 0) & DLGC_STATIC))
                continue;
            SetFocus(tabTarget(all[j]));
            return true;
        }
        // The key is used up even when no control after the caption can take the focus.
        return true;
    }
    return false;
}

} // namespace

void registerDialogControls() {
    core::registerSystemClass("Button", buttonProc, 0, nullptr);
    core::registerSystemClass("Static", staticProc, 0, nullptr);
    core::registerSystemClass(TRACKBAR_CLASSA, trackProc, 0, nullptr);
    core::registerSystemClass(
        "#32770", dialogProc, 0,
        reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_BTNFACE + 1)));
}

} // namespace win32::controls

namespace win32::dialogs {
// A DialogBoxParamA call still waiting finds its record gone, which ends its loop with IDCANCEL.
void reset() {
    controls::ds().stack.clear();
}
HWND activeModal() {
    for (auto it = controls::ds().stack.rbegin(); it != controls::ds().stack.rend(); ++it) {
        HWND dlg = core::makeHandle<HWND>(it->dialog);
        if (!it->ended && IsWindow(dlg))
            return dlg;
    }
    return nullptr;
}
// Gives the program the chance to refuse or clean up through its IDCANCEL handler first. If the
// dialog is still the active one afterwards, it is ended here.
void cancel(HWND dialog) {
    controls::command(dialog, IDCANCEL, GetDlgItem(dialog, IDCANCEL));
    if (activeModal() == dialog)
        EndDialog(dialog, IDCANCEL);
}
} // namespace win32::dialogs

using namespace win32::controls;
namespace core = win32::core;

namespace {
// The dialog font's base units, kept among a dialog's window longs under keys no program uses.
constexpr int kBaseUnitX = -1000;
constexpr int kBaseUnitY = -1001;
// The base units of MS Sans Serif 8: the system's, and a dialog's until its own are measured.
constexpr LONG kDefaultBaseX = 6;
constexpr LONG kDefaultBaseY = 13;
} // namespace

LONG WINAPI GetDialogBaseUnits(void) {
    return MAKELONG(kDefaultBaseX, kDefaultBaseY);
}

BOOL WINAPI MapDialogRect(HWND dialog, LPRECT r) {
    core::Window* w = core::window(dialog);
    if (!w || !r)
        return FALSE;
    // A missing entry reads as 0 and falls back to 6 by 13. With those units a left edge of 7
    // becomes 11 pixels and a top edge of 14 becomes 23 (22.75 rounded).
    const SIZE b{static_cast<LONG>(w->longs[kBaseUnitX] ? w->longs[kBaseUnitX] : kDefaultBaseX),
                 static_cast<LONG>(w->longs[kBaseUnitY] ? w->longs[kBaseUnitY] : kDefaultBaseY)};
    r->left = mulDiv(r->left, b.cx, 4);
    r->right = mulDiv(r->right, b.cx, 4);
    r->top = mulDiv(r->top, b.cy, 8);
    r->bottom = mulDiv(r->bottom, b.cy, 8);
    return TRUE;
}

LRESULT WINAPI DefDlgProcA(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_CLOSE:
        // Closing is only a request: the dialog goes away when the program answers IDCANCEL with
        // EndDialog.
        command(dialog, IDCANCEL, GetDlgItem(dialog, IDCANCEL));
        return 0;
    case WM_INITDIALOG:
        return 0;
    case WM_GETDLGCODE:
        return 0;
    default:
        return DefWindowProcA(dialog, msg, wp, lp);
    }
}

// TRUE means the message is used up and the caller must not dispatch it again, since keys that are
// not navigation are dispatched from here.
BOOL WINAPI IsDialogMessageA(HWND dialog, LPMSG msg) {
    core::Window* d = core::window(dialog);
    if (!d || !msg)
        return FALSE;
    HWND target = msg->hwnd;
    if (target != dialog && core::topLevelOf(core::handleId(target)) != d->id)
        return FALSE;
    // Navigation works on key-down alone, so the matching key-up and character messages are
    // swallowed.
    if (msg->message == WM_CHAR || msg->message == WM_KEYUP || msg->message == WM_SYSKEYUP)
        return TRUE;
    const bool letter =
        (msg->wParam >= 'A' && msg->wParam <= 'Z') || (msg->wParam >= '0' && msg->wParam <= '9');
    if (msg->message == WM_SYSKEYDOWN) {
        if (letter)
            mnemonic(dialog, static_cast<UINT>(msg->wParam));
        return TRUE;
    }
    if (msg->message != WM_KEYDOWN)
        return FALSE;
    HWND focus = GetFocus();
    // A focus outside this dialog counts as none; Tab then starts from the first or last control.
    if (focus && core::topLevelOf(core::handleId(focus)) != d->id)
        focus = nullptr;
    const LRESULT code =
        focus ? SendMessageA(focus, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg)) : 0;
    switch (msg->wParam) {
    case VK_TAB:
        focusControl(nextTabStop(dialog, focus, win32::core::shiftHeld()));
        return TRUE;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
        // A control that asks for the arrows gets them through the dispatch at the end.
        if (code & DLGC_WANTARROWS)
            break;
        if (!focus)
            return TRUE;
        HWND next = nextInGroup(focus, msg->wParam == VK_LEFT || msg->wParam == VK_UP);
        if (next) {
            SetFocus(next);
            // Moving onto an automatic radio button also selects it, as a click would.
            if (isAutoRadio(next))
                clickButton(next);
        }
        return TRUE;
    }
    case VK_RETURN: {
        if (focus && isPushButton(focus)) {
            command(dialog, GetDlgCtrlID(focus), focus);
        } else {
            // With the focus on anything but a push button, Enter presses the default button. A
            // default that is hidden or disabled blocks the key, and a dialog without one gets
            // IDOK with a null control.
            HWND def = defaultButton(dialog);
            if (def && !usable(def))
                return TRUE;
            command(dialog, def ? GetDlgCtrlID(def) : IDOK, def);
        }
        return TRUE;
    }
    case VK_ESCAPE:
        command(dialog, IDCANCEL, GetDlgItem(dialog, IDCANCEL));
        return TRUE;
    default:
        // Without Alt, a letter or digit acts as a mnemonic only if the focused control does not
        // claim keys for itself.
        if (letter && !(code & (DLGC_WANTALLKEYS | DLGC_WANTARROWS)) &&
            mnemonic(dialog, static_cast<UINT>(msg->wParam)))
            return TRUE;
        break;
    }
    MSG copy = *msg;
    if (focus)
        copy.hwnd = focus;
    DispatchMessageA(&copy);
    return TRUE;
}

INT_PTR WINAPI DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc,
                               LPARAM param) {
    registerClasses();
    const win32::DialogTemplate* t = win32::res::dialog(instance, templateName);
    if (!t || (owner && !IsWindow(owner)))
        return -1;
    const win32::DialogTemplate tmpl = *t; // the table may change while the dialog runs
    const SIZE base = baseUnits(tmpl.fontName, tmpl.pointSize);
    auto px = [&](int du) { return mulDiv(du, base.cx, 4); };
    auto py = [&](int du) { return mulDiv(du, base.cy, 8); };

    HWND ownerTop =
        owner ? core::makeHandle<HWND>(core::topLevelOf(core::handleId(owner))) : nullptr;
    POINT origin{0, 0};
    if (ownerTop)
        ClientToScreen(ownerTop, &origin);
    // Created hidden, so nothing shows until the controls exist and WM_INITDIALOG has run.
    const DWORD style = (tmpl.style & ~WS_CHILD & ~WS_VISIBLE) | WS_POPUP;
    HWND dlg = CreateWindowExA(tmpl.exStyle, "#32770", tmpl.title.c_str(), style,
                               origin.x + px(tmpl.x), origin.y + py(tmpl.y), px(tmpl.cx),
                               py(tmpl.cy), ownerTop, nullptr, instance, nullptr);
    if (!dlg)
        return -1;
    core::Window* w = core::window(dlg);
    // Set after creation, so messages sent while the dialog window is being created take the
    // default path and WM_INITDIALOG can rely on the controls.
    w->dlgProc = proc;
    w->longs[kBaseUnitX] = base.cx;
    w->longs[kBaseUnitY] = base.cy;
    for (const win32::DialogItemTemplate& item : tmpl.items) {
        CreateWindowExA(
            item.exStyle, item.className.c_str(), item.text.c_str(), item.style | WS_CHILD,
            px(item.x), py(item.y), px(item.cx), py(item.cy), dlg,
            reinterpret_cast<HMENU>(static_cast<std::intptr_t>(static_cast<WORD>(item.id))),
            instance, nullptr);
    }
    // Every caption fits its text once all its neighbours stand, so none grows over another.
    if (core::Window* d = core::window(dlg))
        for (std::uint32_t id : std::vector<std::uint32_t>(d->children))
            fitStaticText(core::makeHandle<HWND>(id));
    Modal modal;
    modal.dialog = core::handleId(dlg);
    // Pushed before WM_INITDIALOG so that EndDialog already finds the record when called from that
    // handler.
    ds().stack.push_back(modal);
    if (!ds().filterInstalled) {
        ds().filterInstalled = true;
        core::setPreTranslate([](MSG& m) {
            if (ds().stack.empty())
                return false;
            if (m.message != WM_KEYDOWN && m.message != WM_KEYUP && m.message != WM_CHAR &&
                m.message != WM_SYSKEYDOWN && m.message != WM_SYSKEYUP)
                return false;
            HWND top = core::makeHandle<HWND>(ds().stack.back().dialog);
            return IsDialogMessageA(top, &m) != FALSE;
        });
    }
    // A nonzero answer asks for the default focus; zero means the program has set the focus
    // itself.
    if (dialogProc(dlg, WM_INITDIALOG, reinterpret_cast<WPARAM>(firstTabStop(dlg)), param) &&
        IsWindow(dlg))
        focusControl(tabTarget(firstTabStop(dlg)));
    // Remembered because an owner already disabled, say by another dialog, must stay so
    // afterwards.
    const bool ownerWasEnabled = ownerTop && IsWindowEnabled(ownerTop);
    if (ownerWasEnabled)
        EnableWindow(ownerTop, FALSE);
    auto finished = [dlg] {
        Modal* m = modalOf(dlg);
        return !m || m->ended || !IsWindow(dlg);
    };
    // However the loop ends, even by an exception, the dialog goes and its owner comes back.
    struct Close {
        HWND dlg;
        HWND ownerTop;
        bool ownerWasEnabled;
        ~Close() {
            auto& stack = ds().stack;
            stack.erase(
                std::remove_if(stack.begin(), stack.end(),
                               [&](const Modal& m) { return m.dialog == core::handleId(dlg); }),
                stack.end());
            // The owner is enabled before the dialog is destroyed and the focus handed back, as a
            // disabled window cannot take the focus.
            if (ownerWasEnabled && IsWindow(ownerTop))
                EnableWindow(ownerTop, TRUE);
            DestroyWindow(dlg);
            if (ownerTop && IsWindow(ownerTop))
                SetFocus(ownerTop);
        }
    } close{dlg, ownerTop, ownerWasEnabled};
    // A dialog ended during WM_INITDIALOG is never shown.
    if (!finished()) {
        ShowWindow(dlg, SW_SHOW);
        host::waitUntil(finished);
    }
    // Looked up again because nested dialogs may have moved the records. The result is read before
    // the destructor of close erases it.
    Modal* m = modalOf(dlg);
    return m ? m->result : IDCANCEL;
}

// Does not destroy the window: DialogBoxParamA does that once its wait, woken here, sees the flag.
// A second call before then replaces the result.
BOOL WINAPI EndDialog(HWND dialog, INT_PTR result) {
    Modal* m = modalOf(dialog);
    if (!m)
        return FALSE;
    m->ended = true;
    m->result = result;
    ShowWindow(dialog, SW_HIDE);
    host::wake();
    return TRUE;
}

LRESULT WINAPI SendDlgItemMessageA(HWND dialog, int id, UINT msg, WPARAM wParam, LPARAM lParam) {
    HWND c = GetDlgItem(dialog, id);
    return c ? SendMessageA(c, msg, wParam, lParam) : 0;
}

BOOL WINAPI SetDlgItemTextA(HWND dialog, int id, LPCSTR text) {
    HWND c = GetDlgItem(dialog, id);
    return c ? SetWindowTextA(c, text) : FALSE;
}

UINT WINAPI GetDlgItemTextA(HWND dialog, int id, LPSTR buffer, int maxCount) {
    HWND c = GetDlgItem(dialog, id);
    if (!c) {
        // Leaves the caller an empty string instead of stale text when the control does not exist.
        if (buffer && maxCount > 0)
            buffer[0] = 0;
        return 0;
    }
    return static_cast<UINT>(GetWindowTextA(c, buffer, maxCount));
}

BOOL WINAPI SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
    // The same bits print two ways: 0xFFFFFFFF is "-1" when signed and "4294967295" when not.
    const std::string text =
        isSigned ? std::to_string(static_cast<int>(value)) : std::to_string(value);
    return SetDlgItemTextA(dialog, id, text.c_str());
}

UINT WINAPI GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
    char text[64];
    if (translated)
        *translated = FALSE;
    if (!GetDlgItem(dialog, id))
        return 0;
    GetDlgItemTextA(dialog, id, text, sizeof text);
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    // Fails when no digits were read, or on a negative number in unsigned mode. Text after the
    // digits is ignored, so "12px" gives 12. As a real zero also returns 0, only the translated
    // flag tells the two apart.
    if (end == text || (!isSigned && v < 0))
        return 0;
    if (translated)
        *translated = TRUE;
    return static_cast<UINT>(v);
}

BOOL WINAPI CheckDlgButton(HWND dialog, int id, UINT check) {
    HWND c = GetDlgItem(dialog, id);
    if (!c)
        return FALSE;
    SendMessageA(c, BM_SETCHECK, check, 0);
    return TRUE;
}

UINT WINAPI IsDlgButtonChecked(HWND dialog, int id) {
    HWND c = GetDlgItem(dialog, id);
    return c ? static_cast<UINT>(SendMessageA(c, BM_GETCHECK, 0, 0)) : 0;
}

BOOL WINAPI CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId) {
    if (!IsWindow(dialog))
        return FALSE;
    // The range includes both ends, and ids without a control are passed over. A checkId outside
    // the range leaves all of them unchecked.
    for (int id = firstId; id <= lastId; ++id)
        if (HWND c = GetDlgItem(dialog, id))
            SendMessageA(c, BM_SETCHECK, id == checkId ? BST_CHECKED : BST_UNCHECKED, 0);
    return TRUE;
}
