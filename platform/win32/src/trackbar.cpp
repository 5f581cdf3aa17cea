// The trackbar control: range, position, ticks and page steps, dragged or keyed.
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

// Implements a horizontal trackbar whose look and geometry come from the Qt style. Its state hangs
// on the window as control data, and the painting and hit testing share one style option built
// from that state, so what is drawn and what can be grabbed agree. Mouse and keyboard input goes
// through scrollTo, which stores the position and tells the parent with WM_HSCROLL. The parent may
// destroy the control while handling that, so state is looked up again before a second
// notification.
struct TrackData : core::ControlData {
    int min = 0, max = 100, pos = 0, page = 20, line = 1;
    bool dragging = false;
    int dragOffset = 0;
};

// Gives null for a dead handle, for a window with no control data yet and for one holding another
// control's data.
TrackData* trackData(HWND h) {
    core::Window* w = core::window(h);
    return w ? dynamic_cast<TrackData*>(w->control.get()) : nullptr;
}

// Both lookups are used unchecked, so the caller must pass a live window that already has its
// TrackData.
QStyleOptionSlider sliderOption(HWND h) {
    core::Window* w = core::window(h);
    TrackData* d = trackData(h);
    QStyleOptionSlider opt;
    opt.rect = QRect(0, 0, w->clientWidth, w->clientHeight);
    opt.palette = dialogPalette();
    if (!w->enabled)
        opt.palette.setCurrentColorGroup(QPalette::Disabled);
    opt.orientation = Qt::Horizontal;
    opt.minimum = d->min;
    opt.maximum = d->max;
    opt.sliderPosition = opt.sliderValue = d->pos;
    opt.singleStep = d->line;
    opt.pageStep = d->page;
    opt.tickPosition = (w->style & TBS_NOTICKS) ? QSlider::NoTicks : QSlider::TicksBelow;
    // Without TBS_AUTOTICKS the interval is the whole range, so 0 to 100 gets marks only at its
    // ends. An empty range still gives an interval of 1.
    opt.tickInterval = (w->style & TBS_AUTOTICKS) ? 1 : std::max(d->max - d->min, 1);
    opt.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
    if (opt.tickPosition != QSlider::NoTicks)
        opt.subControls |= QStyle::SC_SliderTickmarks;
    opt.state = QStyle::State_Horizontal;
    if (w->enabled)
        opt.state |= QStyle::State_Enabled;
    if (GetFocus() == h)
        opt.state |= QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange;
    return opt;
}

// Clamps first, so paging down by 20 from 95 in a range of 0 to 100 stops at 100. The parent is
// notified even when the position didn't change, and gets the position in the high word only for
// the two thumb codes; for others it must ask with TBM_GETPOS.
void scrollTo(HWND h, int pos, WORD code) {
    TrackData* d = trackData(h);
    core::Window* w = core::window(h);
    if (!d || !w)
        return;
    pos = std::clamp(pos, d->min, d->max);
    if (pos != d->pos) {
        d->pos = pos;
        core::invalidate(h, false);
    }
    if (w->parent)
        SendMessageA(
            core::makeHandle<HWND>(w->parent), WM_HSCROLL,
            MAKEWPARAM(code, code == TB_THUMBTRACK || code == TB_THUMBPOSITION ? d->pos : 0),
            reinterpret_cast<LPARAM>(h));
}

int valueAt(HWND h, int x) {
    QStyleOptionSlider opt = sliderOption(h);
    QStyle* style = QApplication::style();
    const QRect groove = style->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderGroove);
    const QRect handle = style->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle);
    // The handle's left edge can travel only the groove's width less its own. Taking off half the
    // handle puts its centre under the pointer: with a groove of 110 at 0 and a handle of 10, x =
    // 55 gives 50 of 100, the middle of the range. Positions beyond either end give the minimum or
    // maximum.
    const int span = groove.width() - handle.width();
    return QStyle::sliderValueFromPosition(opt.minimum, opt.maximum,
                                           x - groove.x() - handle.width() / 2, span);
}

} // namespace

LRESULT CALLBACK trackProc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    // Null until WM_NCCREATE has attached the data, hence the checks in the cases below.
    TrackData* d = trackData(h);
    switch (m) {
    case WM_NCCREATE:
        if (core::Window* w = core::window(h))
            w->control = std::make_unique<TrackData>();
        return TRUE;
    case WM_PAINT: {
        QStyleOptionSlider opt = sliderOption(h);
        paintSurface(h, [&](QPainter& p, const QRect&) {
            QApplication::style()->drawComplexControl(QStyle::CC_Slider, &opt, &p);
        });
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_ENABLE:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        core::invalidate(h, false);
        return 0;
    case WM_GETDLGCODE:
        // Asks the dialog to pass the arrow keys on instead of using them to move between
        // controls.
        return DLGC_WANTARROWS;
    case TBM_GETPOS:
        return d ? d->pos : 0;
    case TBM_GETRANGEMIN:
        return d ? d->min : 0;
    case TBM_GETRANGEMAX:
        return d ? d->max : 0;
    case TBM_SETRANGE:
    case TBM_SETRANGEMIN:
    case TBM_SETRANGEMAX:
        if (!d)
            return 0;
        if (m == TBM_SETRANGE) {
            // Each half is a signed 16-bit value: MAKELPARAM(-10, 10) must read as -10 to 10, not
            // 65526 to 10. The two single-limit messages take a full int.
            d->min = static_cast<short>(LOWORD(lp));
            d->max = static_cast<short>(HIWORD(lp));
        } else if (m == TBM_SETRANGEMIN) {
            d->min = static_cast<int>(lp);
        } else {
            d->max = static_cast<int>(lp);
        }
        // A crossed range collapses onto the minimum: raising the minimum to 150 over a maximum of
        // 100 makes both 150.
        if (d->max < d->min)
            d->max = d->min;
        d->pos = std::clamp(d->pos, d->min, d->max);
        // Each range change resets the page to a fifth of the range, so -10 to 10 gives 4. A page
        // size of the caller's own must therefore be set after the range.
        d->page = std::max((d->max - d->min) / 5, 1);
        if (wp)
            core::invalidate(h, false);
        return 0;
    case TBM_SETPOS:
        if (!d)
            return 0;
        // The parent is not notified here, so it can set the position from its own WM_HSCROLL
        // handler without looping.
        d->pos = std::clamp(static_cast<int>(lp), d->min, d->max);
        if (wp)
            core::invalidate(h, false);
        return 0;
    case TBM_SETPAGESIZE: {
        if (!d)
            return 0;
        const int old = d->page;
        d->page = static_cast<int>(lp);
        return old;
    }
    case TBM_GETPAGESIZE:
        return d ? d->page : 0;
    case TBM_SETLINESIZE: {
        if (!d)
            return 0;
        const int old = d->line;
        d->line = static_cast<int>(lp);
        return old;
    }
    case TBM_GETLINESIZE:
        return d ? d->line : 0;
    case WM_LBUTTONDOWN: {
        if (!d)
            return 0;
        SetFocus(h);
        QStyleOptionSlider opt = sliderOption(h);
        const QRect handle =
            QApplication::style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle);
        const int x = GET_X_LPARAM(lp), y = GET_Y_LPARAM(lp);
        if (handle.contains(x, y)) {
            d->dragging = true;
            SetCapture(h);
        } else {
            // A click beside the handle moves one page towards the pointer, not to it.
            const bool before = x < handle.center().x();
            scrollTo(h, d->pos + (before ? -d->page : d->page), before ? TB_PAGEUP : TB_PAGEDOWN);
            if (TrackData* again = trackData(h))
                scrollTo(h, again->pos, TB_ENDTRACK);
        }
        return 0;
    }
    case WM_MOUSEMOVE:
        if (d && d->dragging) {
            const int v = valueAt(h, GET_X_LPARAM(lp));
            // Movement within the same value is not reported, so the parent hears only of changes.
            if (v != d->pos)
                scrollTo(h, v, TB_THUMBTRACK);
        }
        return 0;
    case WM_LBUTTONUP:
        if (d && d->dragging) {
            // Cleared before the parent is told, so a mouse move handled during that call no
            // longer drags.
            d->dragging = false;
            ReleaseCapture();
            scrollTo(h, d->pos, TB_THUMBPOSITION);
            if (TrackData* again = trackData(h))
                scrollTo(h, again->pos, TB_ENDTRACK);
        }
        return 0;
    case WM_KEYDOWN: {
        if (!d)
            return 0;
        int to = d->pos;
        WORD code = TB_ENDTRACK;
        switch (wp) {
        case VK_LEFT:
        case VK_UP:
            to -= d->line;
            code = TB_LINEUP;
            break;
        case VK_RIGHT:
        case VK_DOWN:
            to += d->line;
            code = TB_LINEDOWN;
            break;
        case VK_PRIOR:
            to -= d->page;
            code = TB_PAGEUP;
            break;
        case VK_NEXT:
            to += d->page;
            code = TB_PAGEDOWN;
            break;
        case VK_HOME:
            to = d->min;
            code = TB_TOP;
            break;
        case VK_END:
            to = d->max;
            code = TB_BOTTOM;
            break;
        default:
            // Other keys send nothing, not even TB_ENDTRACK.
            return 0;
        }
        scrollTo(h, to, code);
        if (TrackData* again = trackData(h))
            scrollTo(h, again->pos, TB_ENDTRACK);
        return 0;
    }
    default:
        return DefWindowProcA(h, m, wp, lp);
    }
}

} // namespace win32::controls
