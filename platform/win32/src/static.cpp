// The static control: text, icons and frames.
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

} // namespace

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

} // namespace win32::controls
