// The layer's own controls: their classes, and the look and group rules the dialog controls share.
#include "dialog_controls.h"

#include "host/host.h"

#include <QApplication>
#include <QImage>

#include <algorithm>
#include <cctype>

namespace win32::controls {

// Supplies what the controls have in common: class registration, font and colours, painting,
// notifying the parent, and the rules for groups and button types. paintSurface lets a control
// draw with Qt straight into its window's pixels. groupOf works on the child order that siblings
// returns, and clicking a radio button relies on it to clear the others.
void registerClasses() {
    registerStatusBar();
    registerDialogControls();
}

const QColor kFace(240, 240, 240);

QFont dialogFont() {
    QFont f;
    f.setFamilies(
        {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans"), QStringLiteral("Sans")});
    // A size in pixels, unlike one in points, does not vary with the screen's resolution.
    f.setPixelSize(11);
    return f;
}

QPalette dialogPalette() {
    QPalette p = QApplication::palette();
    // Without a colour group, setColor covers active, inactive and disabled alike.
    p.setColor(QPalette::Window, kFace);
    p.setColor(QPalette::Button, kFace);
    return p;
}

// Paints a control's whole surface with Qt, then shows it.
void paintSurface(HWND hwnd, const std::function<void(QPainter&, const QRect&)>& draw, bool fill) {
    PAINTSTRUCT ps;
    // BeginPaint and EndPaint run even for an empty surface; otherwise the area would stay invalid
    // and WM_PAINT would keep coming.
    BeginPaint(hwnd, &ps);
    core::Window* w = core::window(hwnd);
    if (w && w->surface.width > 0 && w->surface.height > 0) {
        core::Surface& s = w->surface;
        // The image wraps the pixels without copying them, so the vector must not be resized while
        // draw runs.
        QImage img(reinterpret_cast<uchar*>(s.pixels.data()), s.width, s.height, s.width * 4,
                   QImage::Format_RGB32);
        {
            // The inner block ends the painter before the pixels are touched directly.
            QPainter p(&img);
            p.setFont(dialogFont());
            if (fill)
                p.fillRect(QRect(0, 0, s.width, s.height), kFace);
            draw(p, QRect(0, 0, s.width, s.height));
        }
        // Qt sets the top byte to 0xFF in this format; clearing it turns white from 0xFFFFFFFF
        // into 0x00FFFFFF.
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
    // The low word is the control's id and the high word the code: id 7 with code 2 gives
    // 0x00020007. SendMessageA returns only after the parent has handled it.
    SendMessageA(core::makeHandle<HWND>(w->parent), WM_COMMAND, MAKEWPARAM(w->controlId, code),
                 reinterpret_cast<LPARAM>(hwnd));
}

// ---- groups and tab order
std::vector<HWND> siblings(HWND dialog) {
    std::vector<HWND> out;
    if (core::Window* d = core::window(dialog))
        for (std::uint32_t k : d->children)
            out.push_back(core::makeHandle<HWND>(k));
    return out;
}

// Looks at the control's own flags only, not at those of its parent.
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
    // With children A, B, C, D, E and WS_GROUP on A and D, C starts at 2 and walks back to 0. The
    // forward walk stops at 3, giving A, B and C. Without any WS_GROUP before it, the group starts
    // at the first child.
    std::ptrdiff_t first = at;
    while (first > 0 && !(core::window(all[first])->style & WS_GROUP))
        --first;
    // Starts after h, so that h's own WS_GROUP does not end its group at once.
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

} // namespace win32::controls

using namespace win32::controls;

void WINAPI InitCommonControls(void) {
    registerClasses();
}

BOOL WINAPI InitCommonControlsEx(const INITCOMMONCONTROLSEX* init) {
    // Only the size is checked; whichever classes the caller asks for, all are registered.
    if (!init || init->dwSize != sizeof(INITCOMMONCONTROLSEX))
        return FALSE;
    registerClasses();
    return TRUE;
}
