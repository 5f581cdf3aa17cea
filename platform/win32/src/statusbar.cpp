// The status bar control: parts, tab-aligned texts, simple mode for menu help, and a size grip,
// drawn with the desktop style, like the other controls.
#include "controls.h"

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

namespace win32::controls {
namespace {

StatusData* data(HWND hwnd) {
    return statusData(hwnd);
}

// Gives the width of the grip strip at the right end, or 0 without SBARS_SIZEGRIP or while the
// top-level window is maximized. Painting, the paint key and the mouse test all call this, so they
// agree on where the grip lies.
int gripSize(const core::Window* w) {
    if (!(w->style & SBARS_SIZEGRIP))
        return 0;
    const core::Window* top = core::window(core::topLevelOf(w->id));
    if (top && top->maximized)
        return 0;
    return std::max(w->clientHeight, 12);
}

// The stored values are right edges, so a part starts where the one before it ends, and a negative
// edge means the client's right side. With edges {100, 250, -1} and a width of 400, part 1 spans
// 100 to 250 and part 2 spans 250 to 400. The index must be below the number of edges.
RECT partRect(const core::Window* w, const StatusData* d, std::size_t i) {
    const int left = i == 0 ? 0 : std::max(d->rights[i - 1], 0);
    int right = d->rights[i] < 0 ? w->clientWidth : d->rights[i];
    return RECT{left, 0, right, w->clientHeight};
}

// Text before the first tab is left-aligned, after it centred, after a second tab right-aligned.
void drawAligned(QPainter& p, const QRect& r, const std::string& text) {
    // Starting with one empty piece means back() is always valid. Splitting stops at three pieces,
    // which keeps the index into align in range: "a\tb\tc\td" gives "a", "b" and "c\td".
    std::vector<std::string> pieces{""};
    for (char c : text) {
        if (c == '\t' && pieces.size() < 3)
            pieces.emplace_back();
        else
            pieces.back() += c;
    }
    const Qt::Alignment align[3] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (pieces[i].empty())
            continue;
        // The pieces share one rectangle, so long ones can overlap.
        p.drawText(r, static_cast<int>(align[i] | Qt::AlignVCenter) | Qt::TextSingleLine,
                   QString::fromLocal8Bit(pieces[i].c_str()));
    }
}

// The font's description, worked out again only when the font changes.
const std::string& fontKey(const QFont& font) {
    static QFont last;
    static std::string key;
    static bool known = false;
    // The first call must fill the key even if the font equals the default-built one. The resolve
    // mask is compared as well, so a difference in it alone also rebuilds the key.
    if (!known || !(font == last) || font.resolveMask() != last.resolveMask()) {
        last = font;
        key = font.key().toStdString();
        known = true;
    }
    return key;
}

// Everything the pixels of area u of a painted status bar depend on: a part lying wholly
// outside u changes none of them, as each part draws within its own rectangle.
std::string paintKey(const core::Window* w, const StatusData* d, int grip, const RECT& u) {
    std::string key;
    const auto put = [&key](const void* p, std::size_t n) {
        key.append(static_cast<const char*>(p), n);
    };
    const auto putText = [&](const std::string& t) {
        // The length goes in front of the text so that neighbouring texts cannot run together:
        // "ab" then "c" and "a" then "bc" yield different keys.
        const std::size_t n = t.size();
        put(&n, sizeof n);
        key += t;
    };
    const int sizes[3] = {w->surface.width, w->surface.height, grip};
    put(sizes, sizeof sizes);
    const QStyle* style = QApplication::style();
    put(&style, sizeof style);
    const qint64 palette = QApplication::palette().cacheKey();
    put(&palette, sizeof palette);
    putText(fontKey(QApplication::font()));
    key += d->simple ? 'S' : 'P';
    // Parts are not drawn in simple mode, so their state stays out of the key and changing them
    // does not make a kept picture stale.
    if (d->simple) {
        putText(d->simpleText);
        return key;
    }
    for (std::size_t i = 0; i < d->rights.size(); ++i) {
        // The edge is recorded even for a part outside u, because the next part takes its left
        // side from it.
        put(&d->rights[i], sizeof d->rights[i]);
        if (core::rectEmpty(core::intersect(partRect(w, d, i), u)))
            continue;
        // Parts can be skipped, so the index records which one the type and text that follow
        // belong to.
        put(&i, sizeof i);
        put(&d->types[i], sizeof d->types[i]);
        putText(d->texts[i]);
    }
    return key;
}

// Limits the pictures kept for each bar; the list runs from least to most recently used.
constexpr std::size_t kPaintedKept = 4;

// Either copies a kept picture of the update area into the surface, or draws the area with the
// desktop style and keeps the result. Each path ends in EndPaint to match BeginPaint.
void paint(HWND hwnd) {
    PAINTSTRUCT ps;
    BeginPaint(hwnd, &ps);
    core::Window* w = core::window(hwnd);
    StatusData* d = data(hwnd);
    if (w && d && w->surface.width > 0 && w->surface.height > 0) {
        core::Surface& s = w->surface;
        // Limited to the surface because the row copies below index its pixels directly.
        const RECT u = core::intersect(ps.rcPaint, RECT{0, 0, s.width, s.height});
        // The same state paints the same pixels, whatever the surface held before: a picture
        // painted before is copied back rather than laid out again (a turn text alternates).
        const std::string key = paintKey(w, d, gripSize(w), u);
        // Area and key must both match: a picture holds just the pixels of its own area.
        const auto same = [&](const StatusData::Painted& e) {
            return e.area.left == u.left && e.area.top == u.top && e.area.right == u.right &&
                   e.area.bottom == u.bottom && e.key == key;
        };
        const auto hit = std::find_if(d->painted.begin(), d->painted.end(), same);
        if (hit != d->painted.end() && !core::rectEmpty(u)) {
            // Kept rows are packed without padding, n pixels each. For an area 150 wide that
            // starts at y 0, row 3 begins at pixel 450.
            const int n = u.right - u.left;
            for (int y = u.top; y < u.bottom; ++y)
                std::copy_n(hit->pixels.data() + static_cast<std::size_t>(y - u.top) * n, n,
                            s.row(y) + u.left);
            // Moves the used picture to the back, so {A, B, C, D} with a hit on B becomes {A, C,
            // D, B}. This has to follow the copy, since afterwards hit refers to a different
            // entry.
            std::rotate(hit, hit + 1, d->painted.end());
            core::surfaceChanged(w->id, u);
            EndPaint(hwnd, &ps);
            return;
        }
        // The image wraps the surface's own memory, so drawing into it changes the surface without
        // a copy.
        QImage img(reinterpret_cast<uchar*>(s.pixels.data()), s.width, s.height, s.width * 4,
                   QImage::Format_RGB32);
        {
            // The enclosing block ends the painter before the rows are read back below.
            QPainter p(&img);
            // Only the update region changes: every part is drawn the same each time, so what
            // lies outside it already holds these pixels.
            const RECT& upd = ps.rcPaint;
            p.setClipRect(QRect(upd.left, upd.top, upd.right - upd.left, upd.bottom - upd.top));
            QStyle* style = QApplication::style();
            QStyleOption opt;
            opt.rect = QRect(0, 0, s.width, s.height);
            opt.palette = QApplication::palette();
            p.fillRect(opt.rect, opt.palette.window());
            style->drawPrimitive(QStyle::PE_PanelStatusBar, &opt, &p);
            p.setFont(QApplication::font());
            p.setPen(opt.palette.color(QPalette::WindowText));
            const int grip = gripSize(w);
            if (d->simple) {
                // Leaves 4 pixels on each side: with a width of 400 and a grip of 20, the text
                // gets 4 to 376.
                drawAligned(p, QRect(4, 0, s.width - 8 - grip, s.height), d->simpleText);
            } else {
                for (std::size_t i = 0; i < d->rights.size(); ++i) {
                    RECT r = partRect(w, d, i);
                    // Only the last part gives way to the grip: at width 400 with a grip of 20 it
                    // ends at 380.
                    if (r.right > s.width - grip && i + 1 == d->rights.size())
                        r.right = s.width - grip;
                    if (r.right <= r.left || core::rectEmpty(core::intersect(r, upd)))
                        continue; // nothing of it to change
                    // Leaves a 2 pixel gap before the next part and 1 pixel above and below. A
                    // part from 100 to 250 gets a box 148 wide, whose last column is 247.
                    const QRect box(r.left, 1, r.right - r.left - 2, s.height - 2);
                    if (!(d->types[i] & SBT_NOBORDERS)) {
                        QStyleOption item;
                        item.rect = box;
                        item.palette = opt.palette;
                        item.state = (d->types[i] & SBT_POPOUT) ? QStyle::State_Raised
                                                                : QStyle::State_Sunken;
                        style->drawPrimitive(QStyle::PE_FrameStatusBarItem, &item, &p);
                        // The separator lies in the box's last column, as QRect::right() is
                        // inclusive. The text pen has to be restored afterwards because
                        // drawAligned draws with whatever pen is set.
                        p.setPen(opt.palette.color(QPalette::Mid));
                        p.drawLine(box.right(), box.top() + 2, box.right(), box.bottom() - 2);
                        p.setPen(opt.palette.color(QPalette::WindowText));
                    }
                    drawAligned(p, box.adjusted(4, 0, -3, 0), d->texts[i]);
                }
            }
            // Drawn last, so the grip lies on top of the panel and parts.
            if (grip > 0 && !core::rectEmpty(
                                core::intersect(RECT{s.width - grip, 0, s.width, s.height}, upd))) {
                QStyleOption g;
                g.rect = QRect(s.width - grip, 0, grip, s.height);
                g.palette = opt.palette;
                style->drawControl(QStyle::CE_SizeGrip, &g, &p);
            }
        }
        StatusData::Painted e{key, u, {}};
        e.pixels.reserve(static_cast<std::size_t>(u.right - u.left) * (u.bottom - u.top));
        for (int y = u.top; y < u.bottom; ++y) {
            std::uint32_t* line = s.row(y);
            // Qt stores RGB32 pixels with a top byte of 0xFF. Clearing it before the row is kept
            // turns 0xFFF0F0F0 into 0x00F0F0F0, and a later copy gives the same values as fresh
            // drawing.
            for (int x = u.left; x < u.right; ++x)
                line[x] &= 0x00FFFFFF;
            e.pixels.insert(e.pixels.end(), line + u.left, line + u.right);
        }
        // An empty area is not kept, as it would push out a usable picture.
        if (!core::rectEmpty(u)) {
            if (d->painted.size() >= kPaintedKept)
                d->painted.erase(d->painted.begin());
            d->painted.push_back(std::move(e));
        }
        core::surfaceChanged(w->id, u);
    }
    EndPaint(hwnd, &ps);
}

LRESULT CALLBACK statusProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_NCCREATE:
        // Attaches the state that the other messages look up, so this has to run before any of
        // them can have an effect.
        if (core::Window* w = core::window(hwnd))
            w->control = std::make_unique<StatusData>();
        return TRUE;
    case WM_CREATE: {
        auto* cs = reinterpret_cast<CREATESTRUCTA*>(lp);
        // The creation text becomes part 0, which must already exist in a new StatusData.
        if (StatusData* d = data(hwnd); d && cs->lpszName)
            d->texts[0] = cs->lpszName;
        return 0;
    }
    case WM_SETTEXT:
        // Part 0 stays present because SB_SETPARTS refuses a count below 1. The text is also
        // handed to the default procedure.
        if (StatusData* d = data(hwnd))
            d->texts[0] = lp ? reinterpret_cast<LPCSTR>(lp) : "";
        DefWindowProcA(hwnd, msg, wp, lp);
        core::invalidate(hwnd, false);
        return TRUE;
    case WM_PAINT:
        paint(hwnd);
        return 0;
    case WM_ERASEBKGND:
        // Reports the background as erased, since paint fills it itself.
        return 1;
    case WM_LBUTTONDOWN: {
        core::Window* w = core::window(hwnd);
        const int grip = w ? gripSize(w) : 0;
        // Only x is tested, so the strip counts over its full height: from x 380 at width 400 with
        // a grip of 20. A null window gives a grip of 0, which stops the test before w is used.
        if (grip > 0 && GET_X_LPARAM(lp) >= w->clientWidth - grip) {
            core::Window* top = core::window(core::topLevelOf(w->id));
            if (top && core::presenter())
                core::presenter()->startSizeGrip(top->hostWindow);
        }
        return 0;
    }
    case SB_SETPARTS: {
        StatusData* d = data(hwnd);
        const int n = static_cast<int>(wp);
        if (!d || n <= 0 || n > 256 || !lp)
            return FALSE;
        const int* rights = reinterpret_cast<const int*>(lp);
        // Edges, texts and types are indexed together and must keep equal lengths. Parts that
        // remain keep their text and type; new ones start empty with type 0.
        d->rights.assign(rights, rights + n);
        d->texts.resize(static_cast<std::size_t>(n));
        d->types.resize(static_cast<std::size_t>(n), 0);
        core::invalidate(hwnd, false);
        return TRUE;
    }
    case SB_GETPARTS: {
        StatusData* d = data(hwnd);
        if (!d)
            return 0;
        // At most wp edges are copied, but the full count is returned: with three parts and wp 2,
        // two are written and 3 comes back.
        if (lp)
            for (std::size_t i = 0; i < d->rights.size() && i < wp; ++i)
                reinterpret_cast<int*>(lp)[i] = d->rights[i];
        return static_cast<LRESULT>(d->rights.size());
    }
    case SB_SETTEXTA: {
        StatusData* d = data(hwnd);
        if (!d)
            return FALSE;
        // The low byte selects the part and the next byte holds the drawing type, so 0x0102 means
        // part 2 with type 0x0100.
        const UINT part = wp & 0xFF;
        const std::string text = lp ? reinterpret_cast<LPCSTR>(lp) : "";
        // The simple text is stored apart from the parts and can be set while they are showing;
        // its type bits are not kept.
        if (part == SB_SIMPLEID) {
            if (d->simpleText == text)
                return TRUE;
            d->simpleText = text;
            core::invalidate(hwnd, false);
            return TRUE;
        }
        if (part >= d->texts.size())
            return FALSE;
        const UINT type = static_cast<UINT>(wp & 0xFF00);
        if (d->texts[part] == text && d->types[part] == type)
            return TRUE; // the part already shows it
        d->texts[part] = text;
        d->types[part] = type;
        // In simple mode the part is hidden, and SB_SIMPLE repaints the whole bar when the parts
        // return.
        if (!d->simple) {
            // A part's border and text lie within its rectangle.
            const core::Window* w = core::window(hwnd);
            const RECT r = partRect(w, d, part);
            InvalidateRect(hwnd, &r, FALSE);
        }
        return TRUE;
    }
    case SB_GETTEXTA:
    case SB_GETTEXTLENGTHA: {
        StatusData* d = data(hwnd);
        if (!d || (wp & 0xFF) >= d->texts.size())
            return 0;
        const std::string& t = d->texts[wp & 0xFF];
        // The terminating null is copied too, so the buffer needs room for the text length plus
        // one.
        if (msg == SB_GETTEXTA && lp)
            std::memcpy(reinterpret_cast<char*>(lp), t.c_str(), t.size() + 1);
        // The low word is the length and the high word the type: 5 characters with type 0x0100
        // give 0x01000005.
        return MAKELRESULT(t.size(), d->types[wp & 0xFF]);
    }
    case SB_SIMPLE: {
        StatusData* d = data(hwnd);
        if (!d)
            return 0;
        // The part texts are left alone, so leaving simple mode brings them back.
        d->simple = wp != 0;
        core::invalidate(hwnd, false);
        return 0;
    }
    case SB_ISSIMPLE: {
        StatusData* d = data(hwnd);
        return d && d->simple;
    }
    // Reports the part as laid out, before paint trims the last one for the grip.
    case SB_GETRECT: {
        core::Window* w = core::window(hwnd);
        StatusData* d = data(hwnd);
        if (!w || !d || !lp || wp >= d->rights.size())
            return FALSE;
        *reinterpret_cast<RECT*>(lp) = partRect(w, d, wp);
        return TRUE;
    }
    case SB_SETMINHEIGHT:
        return 0;
    default:
        return DefWindowProcA(hwnd, msg, wp, lp);
    }
}

} // namespace

// The cast yields null for a window of another control kind or one with no control data yet, so
// callers must check the result.
StatusData* statusData(HWND hwnd) {
    core::Window* w = core::window(hwnd);
    return w ? dynamic_cast<StatusData*>(w->control.get()) : nullptr;
}

int statusHeight() {
    // Font metrics need the application object, so it has to exist first. A font 17 pixels high
    // gives a bar of 25, and one of 10 gives the minimum of 20.
    host::ensureApp();
    const QFontMetrics fm(QApplication::font());
    return std::max(fm.height() + 8, 20);
}

void registerStatusBar() {
    // The redraw styles repaint the whole bar on a size change, which moves the grip and any part
    // that reaches the right side.
    core::registerSystemClass(STATUSCLASSNAMEA, statusProc, CS_HREDRAW | CS_VREDRAW, nullptr);
}

} // namespace win32::controls

// Places the bar along the bottom of the parent's client area at full width: a client height of
// 300 and a bar of 25 put it at y 275. The window class has to be registered before the window is
// created.
HWND WINAPI CreateStatusWindowA(LONG style, LPCSTR text, HWND parent, UINT id) {
    win32::controls::registerClasses();
    RECT pr{0, 0, 0, 0};
    GetClientRect(parent, &pr);
    const int h = win32::controls::statusHeight();
    return CreateWindowExA(
        0, STATUSCLASSNAMEA, text, static_cast<DWORD>(style), 0, pr.bottom - h, pr.right, h, parent,
        reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(id)), win32::res::instance(), nullptr);
}

void WINAPI MenuHelp(UINT msg, WPARAM wParam, LPARAM lParam, HMENU, HINSTANCE instance,
                     HWND statusWnd, UINT* ids) {
    if (msg != WM_MENUSELECT || !IsWindow(statusWnd))
        return;
    const UINT flags = HIWORD(wParam);
    // This test must come before the flag tests below, since 0xFFFF has every flag bit set.
    if (flags == 0xFFFF && lParam == 0) {
        SendMessageA(statusWnd, SB_SIMPLE, FALSE, 0); // the menu closed
        return;
    }
    SendMessageA(statusWnd, SB_SIMPLE, TRUE, 0);
    // Starts empty so that a separator, an unmatched popup or a missing string clears the previous
    // item's help.
    char text[512] = "";
    if (flags & (MF_SEPARATOR | MF_SYSMENU)) {
        // nothing to say
    } else if (flags & MF_POPUP) {
        // (string, popup handle) pairs, ended by a zero pair, name the popups' help strings.
        if (ids) {
            for (UINT* p = ids; p[0] != 0 || p[1] != 0; p += 2) {
                if (static_cast<UINT>(lParam) == p[1]) {
                    LoadStringA(instance, p[0], text, sizeof text);
                    break;
                }
            }
        }
    } else {
        // A command's help string has the same id as the command, so item 101 shows string 101.
        LoadStringA(instance, LOWORD(wParam), text, sizeof text);
    }
    // The status bar copies the text into its own string, so the local buffer may go away on
    // return.
    SendMessageA(statusWnd, SB_SETTEXTA, SB_SIMPLEID | SBT_NOBORDERS,
                 reinterpret_cast<LPARAM>(text));
}
