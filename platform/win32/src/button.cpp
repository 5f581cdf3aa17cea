// The button control: push, default push, automatic radio and check buttons, and group boxes.
#include "dialog_controls.h"

#include "host/host.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

namespace win32::controls {

namespace {

// Runs the button window class: it holds each button's check and press state, paints it, and turns
// clicks into WM_COMMAND for the parent. WM_NCCREATE attaches a ButtonData to the window, and the
// later handlers fetch it from there and cope with its absence. A mouse press, its moves and its
// release go through pressed and inside. Release, Space and BM_CLICK all end in clickButton. State
// changes only invalidate the window, and the next WM_PAINT draws from whatever the state is then.
struct ButtonData : core::ControlData {
    UINT check = BST_UNCHECKED;
    bool pressed = false;
    bool inside = false;
};

// The cast gives null for a window that has no control data or another control's data, so callers
// must test the result.
ButtonData* buttonData(HWND h) {
    core::Window* w = core::window(h);
    return w ? dynamic_cast<ButtonData*>(w->control.get()) : nullptr;
}

} // namespace

// Sends no notification, so a program setting the check with BM_SETCHECK does not hear its own
// change as a click. An unchanged value causes no repaint.
void setCheck(HWND h, UINT check) {
    ButtonData* d = buttonData(h);
    if (!d || d->check == check)
        return;
    d->check = check;
    core::invalidate(h, false);
}

// What a click does: automatic buttons change their own state, then the parent hears of it.
void clickButton(HWND h) {
    const DWORD type = buttonType(h);
    if (type == BS_AUTORADIOBUTTON) {
        // The group includes h itself, hence the test. Members that are not automatic radio
        // buttons keep their state.
        for (HWND o : groupOf(h))
            if (o != h && isAutoRadio(o))
                setCheck(o, BST_UNCHECKED);
        setCheck(h, BST_CHECKED);
    } else if (type == BS_AUTOCHECKBOX) {
        ButtonData* d = buttonData(h);
        // Anything but BST_CHECKED, BST_INDETERMINATE included, becomes checked.
        setCheck(h, d && d->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
    }
    // The new state is already stored here, so a parent asking with BM_GETCHECK during the
    // notification gets it. Non-automatic radio and check buttons arrive with their state
    // untouched; the parent decides.
    if (type != BS_GROUPBOX)
        notifyParent(h, BN_CLICKED);
}

namespace {

void paintButton(HWND h) {
    core::Window* w = core::window(h);
    ButtonData* d = buttonData(h);
    if (!w || !d)
        return;
    const DWORD type = w->style & BS_TYPEMASK;
    const bool focused = GetFocus() == h;
    const QString text = qtext(w->text);
    const bool enabled = w->enabled;
    // Capturing by reference works because paintSurface runs the callback before it returns.
    paintSurface(h, [&](QPainter& p, const QRect& r) {
        QStyle* style = QApplication::style();
        if (type == BS_GROUPBOX) {
            // An etched frame whose top line runs through the middle of the caption; the rest of
            // the box lets its siblings and the dialog show through.
            p.fillRect(r, QColor::fromRgb(core::kSeeThrough));
            const QFontMetrics fm(p.font());
            const int ty = fm.height() / 2;
            // A one-pixel pen draws a rectangle one pixel wider than its width. In a box 100 wide,
            // the grey outline covers columns 0 to 98 and the white one 1 to 99, so both stay
            // inside.
            const QRect frame(0, ty, r.width() - 1, r.height() - ty - 1);
            p.setPen(QColor(160, 160, 160));
            p.drawRect(frame.adjusted(0, 0, -1, -1));
            p.setPen(QColor(255, 255, 255));
            p.drawRect(frame.adjusted(1, 1, 0, 0));
            if (!text.isEmpty()) {
                // The mnemonic mark takes no room when drawn: "A&pply" is measured as "Apply".
                const int tw = fm.horizontalAdvance(QString(text).remove(QLatin1Char('&')));
                // Three pixels of margin on each side: a 40-pixel caption gets a rectangle 46 wide
                // at x 6, with its text starting at 9.
                const QRect tr(6, 0, tw + 6, fm.height());
                // Wipes the frame line behind the caption, so it has to follow the two drawRect
                // calls.
                p.fillRect(tr, kFace);
                p.setPen(enabled ? QColor(0, 0, 0) : QColor(109, 109, 109));
                p.drawText(tr.adjusted(3, 0, 0, 0),
                           Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, text);
            }
            return;
        }
        QStyleOptionButton opt;
        opt.rect = r;
        opt.palette = dialogPalette();
        if (!enabled)
            opt.palette.setCurrentColorGroup(QPalette::Disabled);
        opt.fontMetrics = QFontMetrics(dialogFont());
        opt.text = text;
        opt.state = QStyle::State_None;
        if (enabled)
            opt.state |= QStyle::State_Enabled;
        // The desktop style draws a focus cue only for focus that the keyboard can move, which
        // in a dialog it always can.
        if (focused)
            opt.state |= QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange;
        // Dragging off the button raises it again without ending the press; dragging back sinks
        // it.
        if (d->pressed && d->inside)
            opt.state |= QStyle::State_Sunken;
        else
            opt.state |= QStyle::State_Raised;
        if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON) {
            if (type == BS_DEFPUSHBUTTON)
                opt.features |= QStyleOptionButton::DefaultButton;
            style->drawControl(QStyle::CE_PushButton, &opt, &p);
        } else {
            // Only on and off are drawn; an indeterminate check looks off.
            opt.state |= d->check == BST_CHECKED ? QStyle::State_On : QStyle::State_Off;
            const bool radio = type == BS_AUTORADIOBUTTON || type == BS_RADIOBUTTON;
            style->drawControl(radio ? QStyle::CE_RadioButton : QStyle::CE_CheckBox, &opt, &p);
        }
    });
}

} // namespace

LRESULT CALLBACK buttonProc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    switch (m) {
    case WM_NCCREATE:
        if (core::Window* w = core::window(h)) {
            w->control = std::make_unique<ButtonData>();
            // Decided once, at creation. Changing the style later through SetWindowLongA does not
            // update these two flags.
            if ((w->style & BS_TYPEMASK) == BS_GROUPBOX) {
                w->mouseTransparent = true;
                w->composeFirst = true;
            }
        }
        return TRUE;
    case WM_PAINT:
        paintButton(h);
        return 0;
    // Nonzero reports the background as dealt with; the drawing is left to WM_PAINT.
    case WM_ERASEBKGND:
        return 1;
    case WM_SETTEXT:
    case WM_ENABLE:
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
        // The default procedure has to store the new text before the repaint, which reads it from
        // the window.
        const LRESULT r = m == WM_SETTEXT ? DefWindowProcA(h, m, wp, lp) : 0;
        core::invalidate(h, false);
        return m == WM_SETTEXT ? r : 0;
    }
    case WM_GETDLGCODE: {
        const DWORD t = buttonType(h);
        // These codes tell the dialog code which button is the default now and which could become
        // it.
        if (t == BS_DEFPUSHBUTTON)
            return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        if (t == BS_PUSHBUTTON)
            return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        if (t == BS_AUTORADIOBUTTON || t == BS_RADIOBUTTON)
            return DLGC_BUTTON | DLGC_RADIOBUTTON;
        if (t == BS_GROUPBOX)
            return DLGC_STATIC;
        return DLGC_BUTTON;
    }
    case BM_GETCHECK: {
        ButtonData* d = buttonData(h);
        return d ? d->check : 0;
    }
    case BM_SETCHECK:
        setCheck(h, static_cast<UINT>(wp));
        return 0;
    case BM_CLICK:
        if (usable(h))
            clickButton(h);
        return 0;
    case WM_LBUTTONDOWN: {
        ButtonData* d = buttonData(h);
        if (!d)
            return 0;
        d->pressed = d->inside = true;
        // With the capture, moves and the release still arrive after the pointer has left the
        // button.
        SetCapture(h);
        // Radio buttons take the focus even without WS_TABSTOP, since often just one member of a
        // group carries that style.
        if (core::window(h)->style & WS_TABSTOP || isAutoRadio(h))
            SetFocus(h);
        core::invalidate(h, false);
        return 0;
    }
    case WM_MOUSEMOVE: {
        ButtonData* d = buttonData(h);
        core::Window* w = core::window(h);
        if (!d || !w || !d->pressed)
            return 0;
        // The coordinates are signed: under capture, a pointer left of or above the button gives
        // negative values.
        const int x = GET_X_LPARAM(lp), y = GET_Y_LPARAM(lp);
        // The far edges are excluded: with a client width of 75, x 74 is inside and 75 is not.
        const bool in = x >= 0 && y >= 0 && x < w->clientWidth && y < w->clientHeight;
        if (in != d->inside) {
            d->inside = in;
            core::invalidate(h, false);
        }
        return 0;
    }
    case WM_LBUTTONUP: {
        ButtonData* d = buttonData(h);
        // A release whose press began elsewhere is not a click.
        if (!d || !d->pressed)
            return 0;
        ReleaseCapture();
        core::Window* w = core::window(h);
        const int x = GET_X_LPARAM(lp), y = GET_Y_LPARAM(lp);
        // Tested afresh from the release point, which need not match the last move.
        const bool in = w && x >= 0 && y >= 0 && x < w->clientWidth && y < w->clientHeight;
        // Cleared before clickButton, because the parent handles the notification synchronously
        // and may open a dialog or destroy this window. For the same reason d is not used after
        // that call.
        d->pressed = d->inside = false;
        core::invalidate(h, false);
        if (in)
            clickButton(h);
        return 0;
    }
    case WM_KEYDOWN:
        // Space clicks as the key goes down and never shows the sunken look.
        if (wp == VK_SPACE && usable(h))
            clickButton(h);
        return 0;
    default:
        return DefWindowProcA(h, m, wp, lp);
    }
}

} // namespace win32::controls
