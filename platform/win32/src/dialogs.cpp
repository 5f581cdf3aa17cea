// The dialog manager and its controls: modal dialogs built from templates in dialog units, push
// buttons, automatic radio buttons in groups, check boxes, group boxes, statics and the trackbar.
// Controls draw themselves with the desktop style onto their surfaces; their messages keep the
// meaning programs expect.
#include "controls.h"

#include "host/host.h"
#include "host/testing.h"
#include "win32/testing.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

namespace win32::controls {
namespace {

const QColor kFace(240, 240, 240);

QFont dialogFont() {
    QFont f;
    f.setFamilies(
        {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans"), QStringLiteral("Sans")});
    f.setPixelSize(11);
    return f;
}

QPalette dialogPalette() {
    QPalette p = QApplication::palette();
    p.setColor(QPalette::Window, kFace);
    p.setColor(QPalette::Button, kFace);
    return p;
}

// Paints a control's whole surface with Qt, then shows it.
void paintSurface(HWND hwnd, const std::function<void(QPainter&, const QRect&)>& draw,
                  bool fill = true) {
    PAINTSTRUCT ps;
    BeginPaint(hwnd, &ps);
    core::Window* w = core::window(hwnd);
    if (w && w->surface.width > 0 && w->surface.height > 0) {
        core::Surface& s = w->surface;
        QImage img(reinterpret_cast<uchar*>(s.pixels.data()), s.width, s.height, s.width * 4,
                   QImage::Format_RGB32);
        {
            QPainter p(&img);
            p.setFont(dialogFont());
            if (fill)
                p.fillRect(QRect(0, 0, s.width, s.height), kFace);
            draw(p, QRect(0, 0, s.width, s.height));
        }
        for (std::uint32_t& px : s.pixels)
            px &= 0x00FFFFFF;
        core::surfaceChanged(w->id, RECT{0, 0, s.width, s.height});
    }
    EndPaint(hwnd, &ps);
}

QString qtext(const std::string& s) {
    return QString::fromLocal8Bit(s.c_str());
}

std::string lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

void notifyParent(HWND hwnd, WORD code) {
    core::Window* w = core::window(hwnd);
    if (!w || !w->parent)
        return;
    SendMessageA(core::makeHandle<HWND>(w->parent), WM_COMMAND, MAKEWPARAM(w->controlId, code),
                 reinterpret_cast<LPARAM>(hwnd));
}

// ---- groups and tab order
// ------------------------------------------------------------------------
std::vector<HWND> siblings(HWND dialog) {
    std::vector<HWND> out;
    if (core::Window* d = core::window(dialog))
        for (std::uint32_t k : d->children)
            out.push_back(core::makeHandle<HWND>(k));
    return out;
}

bool usable(HWND h) {
    core::Window* w = core::window(h);
    return w && w->visible && w->enabled;
}

// The controls of h's group: from the last WS_GROUP control at or before it to the next one.
std::vector<HWND> groupOf(HWND h) {
    core::Window* w = core::window(h);
    if (!w || !w->parent)
        return {};
    const std::vector<HWND> all = siblings(core::makeHandle<HWND>(w->parent));
    const auto at = std::find(all.begin(), all.end(), h) - all.begin();
    std::ptrdiff_t first = at;
    while (first > 0 && !(core::window(all[first])->style & WS_GROUP))
        --first;
    std::ptrdiff_t last = at + 1;
    while (last < static_cast<std::ptrdiff_t>(all.size()) &&
           !(core::window(all[last])->style & WS_GROUP))
        ++last;
    return std::vector<HWND>(all.begin() + first, all.begin() + last);
}

DWORD buttonType(HWND h) {
    core::Window* w = core::window(h);
    if (!w || lower(w->className) != "button")
        return 0xFFFF;
    return w->style & BS_TYPEMASK;
}

bool isAutoRadio(HWND h) {
    return buttonType(h) == BS_AUTORADIOBUTTON;
}
bool isPushButton(HWND h) {
    const DWORD t = buttonType(h);
    return t == BS_PUSHBUTTON || t == BS_DEFPUSHBUTTON;
}

// ---- buttons
// -----------------------------------------------------------------------------------------
struct ButtonData : core::ControlData {
    UINT check = BST_UNCHECKED;
    bool pressed = false;
    bool inside = false;
};

ButtonData* buttonData(HWND h) {
    core::Window* w = core::window(h);
    return w ? dynamic_cast<ButtonData*>(w->control.get()) : nullptr;
}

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
        for (HWND o : groupOf(h))
            if (o != h && isAutoRadio(o))
                setCheck(o, BST_UNCHECKED);
        setCheck(h, BST_CHECKED);
    } else if (type == BS_AUTOCHECKBOX) {
        ButtonData* d = buttonData(h);
        setCheck(h, d && d->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
    }
    if (type != BS_GROUPBOX)
        notifyParent(h, BN_CLICKED);
}

void paintButton(HWND h) {
    core::Window* w = core::window(h);
    ButtonData* d = buttonData(h);
    if (!w || !d)
        return;
    const DWORD type = w->style & BS_TYPEMASK;
    const bool focused = GetFocus() == h;
    const QString text = qtext(w->text);
    const bool enabled = w->enabled;
    paintSurface(h, [&](QPainter& p, const QRect& r) {
        QStyle* style = QApplication::style();
        if (type == BS_GROUPBOX) {
            // An etched frame whose top line runs through the middle of the caption; the rest of
            // the box lets its siblings and the dialog show through.
            p.fillRect(r, QColor::fromRgb(core::kSeeThrough));
            const QFontMetrics fm(p.font());
            const int ty = fm.height() / 2;
            const QRect frame(0, ty, r.width() - 1, r.height() - ty - 1);
            p.setPen(QColor(160, 160, 160));
            p.drawRect(frame.adjusted(0, 0, -1, -1));
            p.setPen(QColor(255, 255, 255));
            p.drawRect(frame.adjusted(1, 1, 0, 0));
            if (!text.isEmpty()) {
                const int tw = fm.horizontalAdvance(QString(text).remove(QLatin1Char('&')));
                const QRect tr(6, 0, tw + 6, fm.height());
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
        if (d->pressed && d->inside)
            opt.state |= QStyle::State_Sunken;
        else
            opt.state |= QStyle::State_Raised;
        if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON) {
            if (type == BS_DEFPUSHBUTTON)
                opt.features |= QStyleOptionButton::DefaultButton;
            style->drawControl(QStyle::CE_PushButton, &opt, &p);
        } else {
            opt.state |= d->check == BST_CHECKED ? QStyle::State_On : QStyle::State_Off;
            const bool radio = type == BS_AUTORADIOBUTTON || type == BS_RADIOBUTTON;
            style->drawControl(radio ? QStyle::CE_RadioButton : QStyle::CE_CheckBox, &opt, &p);
        }
    });
}

LRESULT CALLBACK buttonProc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    switch (m) {
    case WM_NCCREATE:
        if (core::Window* w = core::window(h)) {
            w->control = std::make_unique<ButtonData>();
            if ((w->style & BS_TYPEMASK) == BS_GROUPBOX) {
                w->mouseTransparent = true;
                w->composeFirst = true;
            }
        }
        return TRUE;
    case WM_PAINT:
        paintButton(h);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_SETTEXT:
    case WM_ENABLE:
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
        const LRESULT r = m == WM_SETTEXT ? DefWindowProcA(h, m, wp, lp) : 0;
        core::invalidate(h, false);
        return m == WM_SETTEXT ? r : 0;
    }
    case WM_GETDLGCODE: {
        const DWORD t = buttonType(h);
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
        SetCapture(h);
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
        const int x = GET_X_LPARAM(lp), y = GET_Y_LPARAM(lp);
        const bool in = x >= 0 && y >= 0 && x < w->clientWidth && y < w->clientHeight;
        if (in != d->inside) {
            d->inside = in;
            core::invalidate(h, false);
        }
        return 0;
    }
    case WM_LBUTTONUP: {
        ButtonData* d = buttonData(h);
        if (!d || !d->pressed)
            return 0;
        ReleaseCapture();
        core::Window* w = core::window(h);
        const int x = GET_X_LPARAM(lp), y = GET_Y_LPARAM(lp);
        const bool in = w && x >= 0 && y >= 0 && x < w->clientWidth && y < w->clientHeight;
        d->pressed = d->inside = false;
        core::invalidate(h, false);
        if (in)
            clickButton(h);
        return 0;
    }
    case WM_KEYDOWN:
        if (wp == VK_SPACE && usable(h))
            clickButton(h);
        return 0;
    default:
        return DefWindowProcA(h, m, wp, lp);
    }
}

// ---- statics
// -----------------------------------------------------------------------------------------
struct StaticData : core::ControlData {
    HICON icon = nullptr;
};

bool isTextStatic(DWORD type) {
    return type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT || type == SS_SIMPLE ||
           type == SS_LEFTNOWORDWRAP;
}

// A one-line caption gets the room its text takes in the dialog font, so it is never drawn
// narrowed or cut: templates give widths for the font they were laid out with, and the font
// that stands in for it runs wider. The static grows away from its aligned edge (both ways when
// centred), within its parent's client area; it never shrinks.
void fitOneLine(HWND h) {
    core::Window* w = core::window(h);
    if (!w || !isTextStatic(w->style & SS_TYPEMASK))
        return;
    const QFontMetrics fm(dialogFont());
    if (w->clientHeight >= 2 * fm.height())
        return; // wraps instead
    QString t = qtext(w->text);
    if (!(w->style & SS_NOPREFIX))
        t.remove(QLatin1Char('&'));
    const int need = fm.horizontalAdvance(t) + 1;
    const int extra = need - w->clientWidth;
    if (extra <= 0)
        return;
    const DWORD type = w->style & SS_TYPEMASK;
    int left = w->rect.left;
    if (type == SS_RIGHT)
        left -= extra;
    else if (type == SS_CENTER)
        left -= extra / 2;
    int width = (w->rect.right - w->rect.left) + extra;
    if (core::Window* p = core::window(w->parent)) {
        left = std::max(left, 0);
        width = std::min(width, std::max(p->clientWidth - left, 0));
    }
    MoveWindow(h, left, w->rect.top, width, w->rect.bottom - w->rect.top, FALSE);
}

LRESULT CALLBACK staticProc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    core::Window* w = core::window(h);
    if (!w)
        return 0;
    const DWORD type = w->style & SS_TYPEMASK;
    switch (m) {
    case WM_NCCREATE: {
        w->control = std::make_unique<StaticData>();
        w->mouseTransparent = true;
        auto* cs = reinterpret_cast<CREATESTRUCTA*>(lp);
        if (type == SS_ICON && cs->lpszName) {
            auto* d = static_cast<StaticData*>(w->control.get());
            const char* n = cs->lpszName;
            d->icon = n[0] == '#' ? LoadIconA(cs->hInstance, MAKEINTRESOURCEA(std::atoi(n + 1)))
                                  : LoadIconA(cs->hInstance, n);
        }
        return TRUE;
    }
    case WM_CREATE: {
        fitOneLine(h);
        // A frame's inside shows the dialog's face until someone draws there.
        core::fillWithBrush(
            w, RECT{0, 0, w->clientWidth, w->clientHeight},
            reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_BTNFACE + 1)));
        if (type == SS_ICON) {
            auto* d = static_cast<StaticData*>(w->control.get());
            std::vector<std::uint32_t> px;
            int iw = 0, ih = 0;
            if (d->icon && res::iconPixels(d->icon, &px, &iw, &ih))
                MoveWindow(h, w->rect.left, w->rect.top, iw + 2 * w->clientLeft,
                           ih + 2 * w->clientTop, FALSE);
        }
        return 0;
    }
    case WM_ERASEBKGND:
        return 1; // a frame never paints over what lies inside it
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    case WM_SETTEXT: {
        const LRESULT r = DefWindowProcA(h, m, wp, lp);
        fitOneLine(h);
        core::invalidate(h, false);
        return r;
    }
    case WM_ENABLE:
        core::invalidate(h, false);
        return 0;
    case STM_SETICON: {
        auto* d = static_cast<StaticData*>(w->control.get());
        HICON old = d->icon;
        d->icon = reinterpret_cast<HICON>(wp);
        core::invalidate(h, false);
        return reinterpret_cast<LRESULT>(old);
    }
    case STM_GETICON:
        return reinterpret_cast<LRESULT>(static_cast<StaticData*>(w->control.get())->icon);
    case WM_PAINT: {
        if (type == SS_BLACKFRAME || type == SS_GRAYFRAME || type == SS_WHITEFRAME) {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(h, &ps);
            const COLORREF c = type == SS_BLACKFRAME  ? RGB(0, 0, 0)
                               : type == SS_GRAYFRAME ? RGB(128, 128, 128)
                                                      : RGB(255, 255, 255);
            HBRUSH b = CreateSolidBrush(c);
            RECT r{0, 0, w->clientWidth, w->clientHeight};
            FrameRect(dc, &r, b);
            DeleteObject(b);
            EndPaint(h, &ps);
            return 0;
        }
        if (type == SS_BLACKRECT || type == SS_GRAYRECT || type == SS_WHITERECT) {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(h, &ps);
            const COLORREF c = type == SS_BLACKRECT  ? RGB(0, 0, 0)
                               : type == SS_GRAYRECT ? RGB(128, 128, 128)
                                                     : RGB(255, 255, 255);
            HBRUSH b = CreateSolidBrush(c);
            RECT r{0, 0, w->clientWidth, w->clientHeight};
            FillRect(dc, &r, b);
            DeleteObject(b);
            EndPaint(h, &ps);
            return 0;
        }
        const std::string text = w->text;
        const bool enabled = w->enabled;
        HICON icon = static_cast<StaticData*>(w->control.get())->icon;
        const bool mnemonic = !(w->style & SS_NOPREFIX);
        paintSurface(h, [&](QPainter& p, const QRect& r) {
            if (type == SS_ICON) {
                std::vector<std::uint32_t> px;
                int iw = 0, ih = 0;
                if (icon && res::iconPixels(icon, &px, &iw, &ih)) {
                    const QImage img(reinterpret_cast<const uchar*>(px.data()), iw, ih, iw * 4,
                                     QImage::Format_ARGB32);
                    p.drawImage(QPoint(0, 0), img);
                }
                return;
            }
            int align = Qt::AlignLeft;
            if (type == SS_CENTER)
                align = Qt::AlignHCenter;
            else if (type == SS_RIGHT)
                align = Qt::AlignRight;
            int flags = align | Qt::AlignTop;
            if (mnemonic)
                flags |= Qt::TextShowMnemonic;
            const QString t = qtext(text);
            const QFontMetrics fm(p.font());
            if (r.height() >= 2 * fm.height())
                flags |= Qt::TextWordWrap;
            p.setPen(enabled ? QColor(0, 0, 0) : QColor(109, 109, 109));
            p.drawText(r, flags, t);
        });
        return 0;
    }
    default:
        return DefWindowProcA(h, m, wp, lp);
    }
}

// ---- trackbar
// -------------------------------------------------------------------------------------
struct TrackData : core::ControlData {
    int min = 0, max = 100, pos = 0, page = 20, line = 1;
    bool dragging = false;
    int dragOffset = 0;
};

TrackData* trackData(HWND h) {
    core::Window* w = core::window(h);
    return w ? dynamic_cast<TrackData*>(w->control.get()) : nullptr;
}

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
    const int span = groove.width() - handle.width();
    return QStyle::sliderValueFromPosition(opt.minimum, opt.maximum,
                                           x - groove.x() - handle.width() / 2, span);
}

LRESULT CALLBACK trackProc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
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
            d->min = static_cast<short>(LOWORD(lp));
            d->max = static_cast<short>(HIWORD(lp));
        } else if (m == TBM_SETRANGEMIN) {
            d->min = static_cast<int>(lp);
        } else {
            d->max = static_cast<int>(lp);
        }
        if (d->max < d->min)
            d->max = d->min;
        d->pos = std::clamp(d->pos, d->min, d->max);
        d->page = std::max((d->max - d->min) / 5, 1);
        if (wp)
            core::invalidate(h, false);
        return 0;
    case TBM_SETPOS:
        if (!d)
            return 0;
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
            if (v != d->pos)
                scrollTo(h, v, TB_THUMBTRACK);
        }
        return 0;
    case WM_LBUTTONUP:
        if (d && d->dragging) {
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

// ---- dialogs
// --------------------------------------------------------------------------------------------
struct Modal {
    std::uint32_t dialog = 0;
    bool ended = false;
    INT_PTR result = 0;
};

struct DialogState {
    std::vector<Modal> stack;
    std::function<void(HWND)> hook;
    bool filterInstalled = false;
};

DialogState& ds() {
    static DialogState s;
    return s;
}

Modal* modalOf(HWND dialog) {
    for (Modal& m : ds().stack)
        if (m.dialog == core::handleId(dialog))
            return &m;
    return nullptr;
}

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
                return core::window(h) ? GetWindowLongPtrA(h, DWLP_MSGRESULT) : 0;
            }
        }
    }
    return DefDlgProcA(h, m, wp, lp);
}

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

HWND nextTabStop(HWND dialog, HWND from, bool back) {
    std::vector<HWND> all = siblings(dialog);
    if (all.empty())
        return nullptr;
    std::ptrdiff_t at = std::find(all.begin(), all.end(), from) - all.begin();
    if (at >= static_cast<std::ptrdiff_t>(all.size()))
        at = back ? 0 : -1;
    // Leaving a group of radio buttons goes past the whole group.
    const std::vector<HWND> own = from ? groupOf(from) : std::vector<HWND>{};
    const auto n = static_cast<std::ptrdiff_t>(all.size());
    for (std::ptrdiff_t step = 1; step <= n; ++step) {
        const std::ptrdiff_t i = ((at + (back ? -step : step)) % n + n) % n;
        HWND c = all[static_cast<std::size_t>(i)];
        if (isAutoRadio(from) && std::find(own.begin(), own.end(), c) != own.end())
            continue;
        if ((core::window(c)->style & WS_TABSTOP) && usable(c))
            return tabTarget(c);
    }
    return nullptr;
}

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

void command(HWND dialog, int id, HWND control) {
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(control));
}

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
void addTestInputSource();
void reset() {
    controls::ds().stack.clear();
    controls::ds().hook = nullptr;
    addTestInputSource();
}
} // namespace win32::dialogs

using namespace win32::controls;
namespace core = win32::core;

LONG WINAPI GetDialogBaseUnits(void) {
    return MAKELONG(6, 13);
}

BOOL WINAPI MapDialogRect(HWND dialog, LPRECT r) {
    core::Window* w = core::window(dialog);
    if (!w || !r)
        return FALSE;
    const SIZE b{static_cast<LONG>(w->longs[-1000] ? w->longs[-1000] : 6),
                 static_cast<LONG>(w->longs[-1001] ? w->longs[-1001] : 13)};
    r->left = mulDiv(r->left, b.cx, 4);
    r->right = mulDiv(r->right, b.cx, 4);
    r->top = mulDiv(r->top, b.cy, 8);
    r->bottom = mulDiv(r->bottom, b.cy, 8);
    return TRUE;
}

LRESULT WINAPI DefDlgProcA(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_CLOSE:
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

BOOL WINAPI IsDialogMessageA(HWND dialog, LPMSG msg) {
    core::Window* d = core::window(dialog);
    if (!d || !msg)
        return FALSE;
    HWND target = msg->hwnd;
    if (target != dialog && core::topLevelOf(core::handleId(target)) != d->id)
        return FALSE;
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
        if (code & DLGC_WANTARROWS)
            break;
        if (!focus)
            return TRUE;
        HWND next = nextInGroup(focus, msg->wParam == VK_LEFT || msg->wParam == VK_UP);
        if (next) {
            SetFocus(next);
            if (isAutoRadio(next))
                clickButton(next);
        }
        return TRUE;
    }
    case VK_RETURN: {
        if (focus && isPushButton(focus)) {
            command(dialog, GetDlgCtrlID(focus), focus);
        } else {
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
    const DWORD style = (tmpl.style & ~WS_CHILD & ~WS_VISIBLE) | WS_POPUP;
    HWND dlg = CreateWindowExA(tmpl.exStyle, "#32770", tmpl.title.c_str(), style,
                               origin.x + px(tmpl.x), origin.y + py(tmpl.y), px(tmpl.cx),
                               py(tmpl.cy), ownerTop, nullptr, instance, nullptr);
    if (!dlg)
        return -1;
    core::Window* w = core::window(dlg);
    w->dlgProc = proc;
    w->longs[-1000] = base.cx;
    w->longs[-1001] = base.cy;
    for (const win32::DialogItemTemplate& item : tmpl.items) {
        CreateWindowExA(
            item.exStyle, item.className.c_str(), item.text.c_str(), item.style | WS_CHILD,
            px(item.x), py(item.y), px(item.cx), py(item.cy), dlg,
            reinterpret_cast<HMENU>(static_cast<std::intptr_t>(static_cast<WORD>(item.id))),
            instance, nullptr);
    }
    Modal modal;
    modal.dialog = core::handleId(dlg);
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
    if (dialogProc(dlg, WM_INITDIALOG, reinterpret_cast<WPARAM>(firstTabStop(dlg)), param) &&
        IsWindow(dlg))
        focusControl(tabTarget(firstTabStop(dlg)));
    const bool ownerWasEnabled = ownerTop && IsWindowEnabled(ownerTop);
    if (ownerWasEnabled)
        EnableWindow(ownerTop, FALSE);
    auto finished = [dlg] {
        Modal* m = modalOf(dlg);
        return !m || m->ended || !IsWindow(dlg);
    };
    if (!finished()) {
        ShowWindow(dlg, SW_SHOW);
        host::waitUntil(finished);
    }
    INT_PTR result = IDCANCEL;
    if (Modal* m = modalOf(dlg))
        result = m->result;
    auto& stack = ds().stack;
    stack.erase(std::remove_if(stack.begin(), stack.end(),
                               [&](const Modal& m) { return m.dialog == core::handleId(dlg); }),
                stack.end());
    if (ownerWasEnabled && IsWindow(ownerTop))
        EnableWindow(ownerTop, TRUE);
    DestroyWindow(dlg);
    if (ownerTop && IsWindow(ownerTop))
        SetFocus(ownerTop);
    return result;
}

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
        if (buffer && maxCount > 0)
            buffer[0] = 0;
        return 0;
    }
    return static_cast<UINT>(GetWindowTextA(c, buffer, maxCount));
}

BOOL WINAPI SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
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
    for (int id = firstId; id <= lastId; ++id)
        if (HWND c = GetDlgItem(dialog, id))
            SendMessageA(c, BM_SETCHECK, id == checkId ? BST_CHECKED : BST_UNCHECKED, 0);
    return TRUE;
}

namespace win32::testing {
void setDialogHook(std::function<void(HWND dialog)> hook) {
    ds().hook = std::move(hook);
}
} // namespace win32::testing

namespace win32::dialogs {
// The test's input while a modal dialog is open: messages are pumped, then the dialog hook acts on
// the top dialog, or with no hook the dialog is cancelled as Esc would.
void addTestInputSource() {
    static const int id = host::testing::addInputSource(
        [] {
            if (ds().stack.empty())
                return false;
            HWND dlg = core::makeHandle<HWND>(ds().stack.back().dialog);
            auto finished = [dlg] {
                Modal* m = modalOf(dlg);
                return !m || m->ended || !IsWindow(dlg);
            };
            if (finished())
                return false;
            win32::testing::pumpMessages();
            if (finished())
                return true;
            if (ds().hook) {
                auto hook = ds().hook;
                hook(dlg);
            } else {
                command(dlg, IDCANCEL, GetDlgItem(dlg, IDCANCEL));
                if (!finished())
                    EndDialog(dlg, IDCANCEL);
            }
            return true;
        },
        "the dialog hook on a modal dialog");
    (void)id;
}
} // namespace win32::dialogs
