// Top-level windows that show a layer's pixel surface, with their frame, menu bar and input; and
// the help viewer.
#include "host/window.h"

#include "backend.h"
#include "host/host.h"

#include <algorithm>

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include <map>
#include <memory>

namespace host {
namespace {

// Keeps each top-level window in one process-wide table under an integer id, and the functions
// that act on a window look it up there and leave everything alone when it is gone. A window is a
// TopWindow frame with a Surface inside it. Input, moves, resizes and state changes travel from
// Qt's event handlers through small translators into the callbacks in WindowHooks, while painting
// goes the other way and asks the pixels hook for the current buffer. Sizes set by the program
// pass through applySize, which keeps the surface from reporting them back. The help viewer is a
// single separate widget held in the same state.
unsigned keysOf(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods) {
    unsigned k = 0;
    if (buttons & Qt::LeftButton)
        k |= 0x01;
    if (buttons & Qt::RightButton)
        k |= 0x02;
    if (mods & Qt::ShiftModifier)
        k |= 0x04;
    if (mods & Qt::ControlModifier)
        k |= 0x08;
    if (buttons & Qt::MiddleButton)
        k |= 0x10;
    return k;
}

// Names the one button that caused an event, whereas keysOf gives everything held. A plain move
// has no causing button in Qt, so it yields 0, as do buttons outside these three.
int buttonOf(Qt::MouseButton b) {
    switch (b) {
    case Qt::LeftButton:
        return 1;
    case Qt::RightButton:
        return 2;
    case Qt::MiddleButton:
        return 16;
    default:
        return 0;
    }
}

// Returns 0 for a key without a code here, and TopWindow::key then drops the event. Qt numbers
// digits and capital letters by their ASCII codes, so those pass through unchanged: Key_A is 65
// with or without Shift.
int virtualKey(int qtKey) {
    switch (qtKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return 9;
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Space:
        return 32;
    case Qt::Key_PageUp:
        return 33;
    case Qt::Key_PageDown:
        return 34;
    case Qt::Key_End:
        return 35;
    case Qt::Key_Home:
        return 36;
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Down:
        return 40;
    case Qt::Key_F1:
        return 0x70;
    default:
        if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) ||
            (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z))
            return qtKey;
        return 0;
    }
}

// Qt's backing store holds a whole window, so no window grows beyond this: an absurd size would
// ask for gigabytes.
constexpr int kMaxSide = 16384;
// 33,554,432 pixels, which is 128 MiB at four bytes each.
constexpr long long kMaxPixels = 1LL << 25;
// Negative sides become 0. When the area is still too large the width is kept and the height gives
// way: 20000 by 20000 is first clamped to 16384 by 16384, then the height becomes 33554432 / 16384
// = 2048.
QSize bounded(QSize size) {
    int w = std::clamp(size.width(), 0, kMaxSide);
    int h = std::clamp(size.height(), 0, kMaxSide);
    if (w > 0 && static_cast<long long>(w) * h > kMaxPixels)
        h = static_cast<int>(kMaxPixels / w);
    return QSize(w, h);
}

class Surface;

class TopWindow : public QWidget {
  public:
    // With an owner the window is a dialog that blocks input to that owner while shown. The owner
    // is also its Qt parent, so deleting the owner deletes this window too.
    TopWindow(WindowHooks h, QWidget* owner)
        : QWidget(owner, owner ? Qt::Dialog : Qt::Window), hooks(std::move(h)) {
        layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        setFocusPolicy(Qt::StrongFocus);
        if (owner)
            setWindowModality(Qt::WindowModal);
    }
    WindowHooks hooks;
    QVBoxLayout* layout = nullptr;
    Surface* surface = nullptr;
    QMenuBar* bar = nullptr;
    bool resizable = true;
    bool minimisable = true;
    // The client size last set by the program, without the menu bar. A resize by the user is not
    // written back here, so the next applySize returns the window to these values.
    int clientW = 0, clientH = 0;

  protected:
    // Ignoring the event keeps the window open: the close box is only a request passed to the
    // hook, and the window goes away when destroyWindow or hideWindow is called.
    void closeEvent(QCloseEvent* e) override {
        e->ignore();
        if (hooks.close)
            hooks.close();
    }
    void keyPressEvent(QKeyEvent* e) override { key(e, true); }
    void keyReleaseEvent(QKeyEvent* e) override { key(e, false); }
    bool focusNextPrevChild(bool) override { return false; } // Tab belongs to the program
    // x() and y() include the window frame, the same convention as move() in setWindowPosition, so
    // a reported position can be set again unchanged.
    void moveEvent(QMoveEvent*) override {
        if (hooks.moved)
            hooks.moved(x(), y());
    }
    void changeEvent(QEvent* e) override;

  public:
    // Shared by the frame and the surface, so keys arrive the same way whichever has the focus. Qt
    // turns Shift+Tab into Key_Backtab; it is reported as code 9 with shift set.
    void key(QKeyEvent* e, bool down) {
        const int vk = virtualKey(e->key());
        if (vk && hooks.key)
            hooks.key(down, vk, (e->modifiers() & Qt::ShiftModifier) || e->key() == Qt::Key_Backtab,
                      (e->modifiers() & Qt::AltModifier) != 0);
    }
};

class Surface : public QWidget {
  public:
    explicit Surface(TopWindow* top) : QWidget(top), top(top) {
        // Qt no longer clears the background before a paint, so paintEvent has to cover every
        // damaged pixel itself.
        setAttribute(Qt::WA_OpaquePaintEvent);
        // Without tracking, Qt would deliver moves only while a button is held.
        setMouseTracking(true);
        setFocusPolicy(Qt::StrongFocus);
        // Lets the layout make the surface any size, even smaller than its size hint.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    }
    TopWindow* top;
    // False while applySize runs, so that the program is not told of a size it has just set
    // itself.
    bool reporting = true;
    QSize sizeHint() const override { return QSize(top->clientW, top->clientH); }

  protected:
    void paintEvent(QPaintEvent* e) override {
        QPainter p(this);
        PixelView v = top->hooks.pixels ? top->hooks.pixels() : PixelView{};
        if (v.pixels && v.width > 0 && v.height > 0) {
            // Wraps the program's buffer without copying it, so the buffer must stay valid until
            // this paint ends. Rows are packed at four bytes a pixel and the alpha byte is
            // ignored.
            const QImage img(reinterpret_cast<const uchar*>(v.pixels), v.width, v.height,
                             v.width * 4, QImage::Format_RGB32);
            // Only the damaged rectangles: their bounds may span far more than changed. Each is
            // drawn clipped to itself: under the clip of a region of several rectangles Qt blends
            // row by row and hands the rows to its thread pool, where one rectangle is a plain
            // copy on this thread. The pixels are the same either way.
            for (const QRect& r : e->region()) {
                p.setClipRect(r);
                p.drawImage(r.topLeft(), img, r);
            }
        }
        // Whatever lies beyond the pixels (a frame larger than the client) stays neutral.
        QRegion rest = e->region().subtracted(QRegion(0, 0, v.width, v.height));
        // For a view of 60 by 30, a damaged rectangle at (30, 20) of 20 by 15 leaves rows 30 to 34
        // to be filled here.
        for (const QRect& r : rest) {
            p.setClipRect(r);
            p.fillRect(r, palette().window());
        }
    }
    // While the window is minimised nothing is reported from here; changeEvent sends 0 by 0 for
    // that state.
    void resizeEvent(QResizeEvent*) override {
        if (reporting && top->hooks.resized && !top->isMinimized())
            top->hooks.resized(width(), height());
    }
    void mousePressEvent(QMouseEvent* e) override { mouse(e, MouseKind::Press); }
    void mouseReleaseEvent(QMouseEvent* e) override { mouse(e, MouseKind::Release); }
    void mouseMoveEvent(QMouseEvent* e) override { mouse(e, MouseKind::Move); }
    void mouseDoubleClickEvent(QMouseEvent* e) override { mouse(e, MouseKind::DoubleClick); }
    // The event is not passed on to the base class, which would ignore it and let it propagate to
    // the parent, where the same key would be reported a second time.
    void keyPressEvent(QKeyEvent* e) override { top->key(e, true); }
    void keyReleaseEvent(QKeyEvent* e) override { top->key(e, false); }
    bool focusNextPrevChild(bool) override { return false; }

  private:
    // Coordinates are relative to the surface, so the menu bar does not count. On a release Qt has
    // already taken the button out of buttons(): letting go of the left button with Shift held
    // reports button 1 with keys 0x04.
    void mouse(QMouseEvent* e, MouseKind kind) {
        if (!top->hooks.mouse)
            return;
        const QPoint p = e->position().toPoint();
        top->hooks.mouse(kind, buttonOf(e->button()), p.x(), p.y(),
                         keysOf(e->buttons(), e->modifiers()));
    }
};

void TopWindow::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::WindowStateChange && isMinimized() && !minimisable) {
        // The window manager minimised it anyway: it comes straight back, and the program never
        // hears of a state its window cannot have.
        QPointer<TopWindow> self(this);
        // The restore waits for the next turn of the event loop, so that it does not start a
        // second state change inside this one. By then the window may be gone or already restored,
        // hence both checks.
        QTimer::singleShot(0, this, [self] {
            if (self && self->isMinimized())
                self->showNormal();
        });
        return;
    }
    if (e->type() == QEvent::WindowStateChange && hooks.state)
        hooks.state(isMaximized(), isMinimized());
    // A minimised window is reported as 0 by 0, and leaving that state reports the surface's real
    // size again. The surface is null until createWindow has attached it.
    if (e->type() == QEvent::WindowStateChange && hooks.resized && surface) {
        if (isMinimized())
            hooks.resized(0, 0);
        else
            hooks.resized(surface->width(), surface->height());
    }
}

// Ids start at 1 and are not reused, so 0 can stand for no owner. A QPointer turns null when Qt
// deletes its widget, for instance a dialog deleted along with its owner.
struct WindowState {
    int nextId = 1;
    std::map<int, QPointer<TopWindow>> windows;
    QPointer<QPlainTextEdit> help;
};

WindowState& ws() {
    static WindowState s;
    return s;
}

TopWindow* find(int id) {
    auto it = ws().windows.find(id);
    return it == ws().windows.end() ? nullptr : it->second.data();
}

// Fits the frame around the client size plus the menu bar: a client of 120 by 80 under a bar 22
// high makes a window of 120 by 102. The surface must already be attached.
void applySize(TopWindow* w) {
    const int barH = w->bar ? w->bar->sizeHint().height() : 0;
    w->surface->reporting = false;
    if (w->resizable) {
        // An earlier setFixedSize leaves minimum and maximum equal, which would pin the window, so
        // both limits are opened before resizing.
        w->setMinimumSize(0, 0);
        w->setMaximumSize(kMaxSide, kMaxSide);
        w->resize(w->clientW, w->clientH + barH);
    } else {
        w->setFixedSize(w->clientW, w->clientH + barH);
    }
    // Lays out the surface at once, so that on a visible window its resizeEvent comes while
    // reporting is still off.
    w->layout->activate();
    w->surface->reporting = true;
}

// Calls itself for nested menus; an entry without items is a command. The id is copied into the
// lambdas because the caller's entries need not outlive the menu. The false passed to highlight
// marks a command id, as opposed to the bar position sent by setWindowMenu.
void addEntries(TopWindow* w, QMenu* menu, const std::vector<MenuEntry>& items) {
    for (const MenuEntry& e : items) {
        if (e.separator) {
            menu->addSeparator();
        } else if (!e.items.empty()) {
            QMenu* sub = menu->addMenu(QString::fromLocal8Bit(e.text.c_str()));
            addEntries(w, sub, e.items);
        } else {
            QAction* a = menu->addAction(QString::fromLocal8Bit(e.text.c_str()));
            const unsigned id = e.id;
            QObject::connect(a, &QAction::triggered, w, [w, id] {
                if (w->hooks.command)
                    w->hooks.command(id);
            });
            QObject::connect(a, &QAction::hovered, w, [w, id] {
                if (w->hooks.highlight)
                    w->hooks.highlight(id, false);
            });
        }
    }
}

} // namespace

// ensureApp comes first because Qt needs its application object before any widget. An owner id
// that finds nothing gives an independent window. The new window stays hidden until showWindow.
int createWindow(WindowHooks hooks, int ownerId) {
    ensureApp();
    TopWindow* owner = find(ownerId);
    auto* w = new TopWindow(std::move(hooks), owner);
    w->surface = new Surface(w);
    w->layout->addWidget(w->surface);
    const int id = ws().nextId++;
    ws().windows[id] = w;
    return id;
}

// The id is dropped first so that lookups fail from here on, and the hooks are emptied before
// hiding so that events caused by it do not reach the program. deleteLater leaves the widget in
// place for a Qt handler that may still be running on it.
void destroyWindow(int id) {
    TopWindow* w = find(id);
    ws().windows.erase(id);
    if (!w)
        return;
    w->hooks = WindowHooks{};
    w->hide();
    w->deleteLater();
}

void showWindow(int id, int mode) {
    TopWindow* w = find(id);
    if (!w)
        return;
    if (mode == 1)
        w->showMaximized();
    else if (mode == 2)
        w->showMinimized();
    else
        w->showNormal();
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
        w->raise();
        w->activateWindow();
    }
    w->surface->setFocus();
}

void hideWindow(int id) {
    if (TopWindow* w = find(id))
        w->hide();
}

void setWindowTitle(int id, const std::string& title) {
    if (TopWindow* w = find(id))
        w->setWindowTitle(QString::fromLocal8Bit(title.c_str()));
}

// The bounded size is what gets stored, so later calls of applySize use the clamped values too.
void setWindowClientSize(int id, int width, int height) {
    TopWindow* w = find(id);
    if (!w)
        return;
    const QSize b = bounded(QSize(width, height));
    w->clientW = b.width();
    w->clientH = b.height();
    applySize(w);
}

void setWindowPosition(int id, int x, int y) {
    if (TopWindow* w = find(id))
        w->move(x, y);
}

void setWindowResizable(int id, bool resizable) {
    TopWindow* w = find(id);
    if (!w)
        return;
    w->resizable = resizable;
    applySize(w);
}

// Keeps only the window type from the old flags. CustomizeWindowHint turns off Qt's default
// buttons, so just those added below are asked for; changeEvent consults minimisable for window
// managers that minimise anyway.
void setWindowButtons(int id, bool closeBox, bool minimise, bool maximise) {
    TopWindow* w = find(id);
    if (!w)
        return;
    Qt::WindowFlags flags =
        (w->windowFlags() & Qt::WindowType_Mask) | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (closeBox)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (minimise)
        flags |= Qt::WindowMinimizeButtonHint;
    if (maximise)
        flags |= Qt::WindowMaximizeButtonHint;
    // setWindowFlags hides a visible window, so its visibility is noted beforehand and restored
    // afterwards.
    const bool shown = w->isVisible();
    w->setWindowFlags(flags);
    w->minimisable = minimise;
    if (shown)
        w->show();
}

// Switches only the menu bar; the surface goes on delivering mouse and keys.
void setWindowEnabled(int id, bool enabled) {
    TopWindow* w = find(id);
    if (w && w->bar)
        w->bar->setEnabled(enabled);
}

void setWindowMenu(int id, const std::vector<MenuEntry>& bar) {
    TopWindow* w = find(id);
    if (!w)
        return;
    if (w->bar) {
        w->layout->setMenuBar(nullptr);
        delete w->bar;
        w->bar = nullptr;
    }
    if (!bar.empty()) {
        w->bar = new QMenuBar(w);
        // Counts every entry of the bar, plain commands included, so the number sent to highlight
        // is the position in the caller's list: in a bar of menu, command, menu, the last one
        // reports 2.
        int index = 0;
        for (const MenuEntry& e : bar) {
            if (e.items.empty() && !e.separator) {
                QAction* a = w->bar->addAction(QString::fromLocal8Bit(e.text.c_str()));
                const unsigned cid = e.id;
                QObject::connect(a, &QAction::triggered, w, [w, cid] {
                    if (w->hooks.command)
                        w->hooks.command(cid);
                });
            } else {
                QMenu* m = w->bar->addMenu(QString::fromLocal8Bit(e.text.c_str()));
                addEntries(w, m, e.items);
                const unsigned i = static_cast<unsigned>(index);
                QObject::connect(m, &QMenu::aboutToShow, w, [w, i] {
                    if (w->hooks.highlight)
                        w->hooks.highlight(i, true);
                });
                QObject::connect(m, &QMenu::aboutToHide, w, [w] {
                    if (w->hooks.menuClosed)
                        w->hooks.menuClosed();
                });
            }
            ++index;
        }
        w->layout->setMenuBar(w->bar);
    }
    // The frame grows or shrinks by the bar's height so that the client area keeps its size.
    applySize(w);
}

void setWindowIcon(int id, const std::uint32_t* argb, int width, int height) {
    TopWindow* w = find(id);
    if (!w || !argb || width <= 0 || height <= 0)
        return;
    const QImage img(reinterpret_cast<const uchar*>(argb), width, height, width * 4,
                     QImage::Format_ARGB32);
    // img only borrows the caller's pixels; the copy owns its own, so the icon does not depend on
    // argb after the return.
    w->setWindowIcon(QIcon(QPixmap::fromImage(img.copy())));
}

// Paints before returning, so the pixels hook is called from within this call. The rectangle is in
// surface coordinates, below the menu bar.
void repaintWindow(int id, int x, int y, int width, int height) {
    TopWindow* w = find(id);
    if (!w || !w->isVisible())
        return;
    w->surface->repaint(QRect(x, y, width, height));
}

// Only marks the rectangle as damaged; Qt may merge several such calls into one later paint.
void updateWindow(int id, int x, int y, int width, int height) {
    TopWindow* w = find(id);
    if (!w || !w->isVisible())
        return;
    w->surface->update(QRect(x, y, width, height));
}

int windowMenuBarHeight(int id) {
    TopWindow* w = find(id);
    if (!w || !w->bar)
        return 0;
    return w->bar->sizeHint().height();
}

void startWindowResize(int id) {
    TopWindow* w = find(id);
    if (!w || !w->resizable)
        return;
    // The native window handle is null until Qt has created the window. From here the window
    // system runs the drag, and new sizes come back through resizeEvent.
    if (QWindow* h = w->windowHandle())
        h->startSystemResize(Qt::BottomEdge | Qt::RightEdge);
}

QWidget* windowWidget(int id) {
    return find(id);
}

// One viewer serves all calls. If it is already visible, its title and text are replaced and it
// stays where it is; otherwise it is placed afresh.
void detail::showQtHelpViewer(int ownerId, const std::string& title, const std::string& text) {
    ensureApp();
    WindowState& s = ws();
    if (!s.help) {
        s.help = new QPlainTextEdit();
        s.help->setReadOnly(true);
        s.help->resize(520, 420);
    }
    s.help->setWindowTitle(QString::fromLocal8Bit(title.c_str()));
    s.help->setPlainText(QString::fromLocal8Bit(text.c_str()));
    if (!s.help->isVisible()) {
        // A new viewer opens centred over its owner (or the screen), its frame kept on the
        // owner's screen; the owner's frame stands for the viewer's, which is not known before
        // it is first shown.
        const TopWindow* owner = find(ownerId);
        QScreen* screen =
            owner && owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
        const QRect area = screen ? screen->availableGeometry() : QRect();
        QMargins frame;
        if (owner) {
            // The frame's thickness on each side is the gap between the two rectangles: an inner
            // left of 100 and an outer left of 96 give a left margin of 4.
            const QRect inner = owner->geometry(), outer = owner->frameGeometry();
            frame = QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                             outer.right() - inner.right(), outer.bottom() - inner.bottom());
        }
        QRect place(QPoint(0, 0), s.help->size());
        place.moveCenter(owner ? owner->geometry().center() : area.center());
        QRect outer = place.marginsAdded(frame);
        if (area.isValid()) {
            // right() is the last column inside, hence the + 1: in columns 0 to 1919 a frame 528
            // wide may start at 1392 at most. If the frame is wider than the area, the outer max
            // makes the left edge win; the same holds for the top below.
            outer.moveLeft(
                std::max(area.left(), std::min(outer.left(), area.right() - outer.width() + 1)));
            outer.moveTop(
                std::max(area.top(), std::min(outer.top(), area.bottom() - outer.height() + 1)));
        }
        s.help->setGeometry(outer.marginsRemoved(frame));
    }
    if (s.help->isMinimized())
        s.help->showNormal();
    else
        s.help->show();
    // Asked for again while open, it comes forward with the focus.
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        s.help->raise();
    s.help->activateWindow();
}

void detail::closeQtHelpViewer() {
    if (ws().help)
        ws().help->close();
}

QWidget* helpViewer() {
    return ws().help.data();
}

} // namespace host
