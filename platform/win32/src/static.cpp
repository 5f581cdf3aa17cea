// The static control: text, icons and frames.
#include "dialog_controls.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>

namespace win32::controls {

namespace {

struct StaticData : core::ControlData {
    HICON icon = nullptr;
    RECT design{}; // the rectangle the static was given, before any fitting
    RECT fitted{}; // the rectangle fitting gave it last
    bool hasFitted = false;
};

bool isTextStatic(DWORD type) {
    return type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT || type == SS_SIMPLE ||
           type == SS_LEFTNOWORDWRAP;
}

bool sameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

} // namespace

// A one-line caption gets the room its text takes in the dialog font, so it is never drawn
// narrowed: templates give widths for the font they were laid out with, and the font that stands
// in for it runs wider. The room is taken first away from the aligned edge (both ways when
// centred), then on the other side, and never over a sibling that shares its rows or beyond the
// parent's client area. A caption never gets less than the rectangle it was given.
void fitStaticText(HWND h) {
    core::Window* w = core::window(h);
    auto* d = w ? dynamic_cast<StaticData*>(w->control.get()) : nullptr;
    if (!d || !isTextStatic(w->style & SS_TYPEMASK))
        return;
    // Fit from the given rectangle, unless the program has moved the static since.
    if (!d->hasFitted || !sameRect(w->rect, d->fitted))
        d->design = w->rect;
    const RECT base = d->design;
    const QFontMetrics fm(dialogFont());
    if (w->clientHeight >= 2 * fm.height())
        return; // wraps instead
    QString t = qtext(w->text);
    if (!(w->style & SS_NOPREFIX))
        t.remove(QLatin1Char('&'));
    const int extra = std::max(fm.horizontalAdvance(t) + 1 - (base.right - base.left), 0);
    int minLeft = base.left, maxRight = base.right;
    if (core::Window* p = core::window(w->parent)) {
        minLeft = 0;
        maxRight = p->clientWidth;
        for (std::uint32_t id : p->children) {
            core::Window* s = core::window(core::makeHandle<HWND>(id));
            if (!s || s == w || s->rect.bottom <= base.top || s->rect.top >= base.bottom)
                continue;
            if (s->rect.right <= base.left)
                minLeft = std::max<int>(minLeft, s->rect.right);
            else if (s->rect.left >= base.right)
                maxRight = std::min<int>(maxRight, s->rect.left);
        }
        minLeft = std::min<int>(minLeft, base.left);
        maxRight = std::max<int>(maxRight, base.right);
    }
    const int roomLeft = base.left - minLeft, roomRight = maxRight - base.right;
    int left = 0, right = 0;
    switch (w->style & SS_TYPEMASK) {
    case SS_RIGHT:
        left = std::min(extra, roomLeft);
        right = std::min(extra - left, roomRight);
        break;
    case SS_CENTER:
        left = std::min(extra / 2, roomLeft);
        right = std::min(extra - left, roomRight);
        left = std::min(extra - right, roomLeft);
        break;
    default:
        right = std::min(extra, roomRight);
        left = std::min(extra - right, roomLeft);
        break;
    }
    const RECT want{base.left - left, base.top, base.right + right, base.bottom};
    if (!sameRect(want, w->rect))
        MoveWindow(h, want.left, want.top, want.right - want.left, want.bottom - want.top, FALSE);
    d->fitted = w->rect;
    d->hasFitted = true;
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
        fitStaticText(h);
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
        fitStaticText(h);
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
        const bool frame = type == SS_BLACKFRAME || type == SS_GRAYFRAME || type == SS_WHITEFRAME;
        if (frame || type == SS_BLACKRECT || type == SS_GRAYRECT || type == SS_WHITERECT) {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(h, &ps);
            const int stock = type == SS_BLACKFRAME || type == SS_BLACKRECT ? BLACK_BRUSH
                              : type == SS_GRAYFRAME || type == SS_GRAYRECT ? GRAY_BRUSH
                                                                            : WHITE_BRUSH;
            HBRUSH b = static_cast<HBRUSH>(GetStockObject(stock));
            RECT r{0, 0, w->clientWidth, w->clientHeight};
            if (frame)
                FrameRect(dc, &r, b);
            else
                FillRect(dc, &r, b);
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

} // namespace win32::controls
