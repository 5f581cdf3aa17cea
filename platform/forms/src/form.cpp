// Forms: top-level windows, their outer size, loading and unloading, and the run loop.
#include "forms/forms.h"

#include "host/host.h"

#include "internal.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>
#include <QMoveEvent>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <QTimer>

#include <algorithm>

namespace forms {
namespace detail {

// ---- the form registry -----------------------------------------------------------------------

namespace {

// A form moves from loaded, kept in load order, to dying when it is unloaded, and is deleted from
// there once no handler of it is running.
struct Registry {
    std::vector<std::pair<std::type_index, std::unique_ptr<Form>>> loaded;
    std::vector<std::unique_ptr<Form>> dying;
    bool flushQueued = false;
    // At exit Qt's own globals may already be gone: leave the windows to the system.
    ~Registry() {
        for (auto& entry : loaded)
            (void)entry.second.release();
        for (auto& f : dying)
            (void)f.release();
    }
};

Registry& registry() {
    static Registry r;
    return r;
}

void flushDying() {
    Registry& r = registry();
    // Cleared first, so that an unload during this pass can queue another one.
    r.flushQueued = false;
    // Deleting a form can run no handler, but take it out first all the same.
    std::vector<std::unique_ptr<Form>> gone;
    for (auto it = r.dying.begin(); it != r.dying.end();) {
        // A busy form stays in dying; the last FormGuard on it queues a new flush.
        if (implOf(**it).busy == 0) {
            gone.push_back(std::move(*it));
            it = r.dying.erase(it);
        } else {
            ++it;
        }
    }
    gone.clear();
}

// Deletion waits for the event loop, because the caller may be inside a handler of the very form
// that goes. One queued call serves however many forms are dying.
void queueFlush() {
    Registry& r = registry();
    if (r.flushQueued || QCoreApplication::instance() == nullptr)
        return;
    r.flushQueued = true;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] { flushDying(); }, Qt::QueuedConnection);
}

// Border and caption of a top-level window as the desktop draws them around the client area.
// Reckoned until a desktop that draws frames has shown one of our windows, then as it drew it.
struct FrameSize {
    // With these values and no menu, a client area of 300 by 200 reckons as Width 308 and Height
    // 200 + 24 + 8 = 232.
    int side = 4;
    int caption = 24;
};

FrameSize& desktopFrame() {
    static FrameSize f;
    return f;
}

} // namespace

class FormWindow : public QWidget {
  public:
    explicit FormWindow(Form& f) : QWidget(nullptr), form_(f) {}

  protected:
    bool event(QEvent* e) override {
        // Controls changed since the last paint hand in their damage before the window paints.
        if (e->type() == QEvent::UpdateRequest)
            Access::flushDamage(implOf(form_));
        return QWidget::event(e);
    }
    void moveEvent(QMoveEvent* e) override {
        QWidget::moveEvent(e);
        learnFrame();
    }
    void resizeEvent(QResizeEvent* e) override {
        QWidget::resizeEvent(e);
        learnFrame();
    }
    void changeEvent(QEvent* e) override {
        QWidget::changeEvent(e);
        // A form without a minimise button that the window manager minimises anyway (some draw
        // the button regardless of the hints) comes straight back.
        if (e->type() == QEvent::WindowStateChange && isMinimized() && !form_.MinButton) {
            // The restore waits until Qt has finished the state change; the window may be gone or
            // restored by then, hence both tests.
            QPointer<FormWindow> self(this);
            QTimer::singleShot(0, this, [self] {
                if (self && self->isMinimized())
                    self->showNormal();
            });
        }
    }
    void closeEvent(QCloseEvent* e) override {
        // The form decides; Qt never closes or deletes the window by itself.
        e->ignore();
        if (!form_.ControlBox)
            return;
        unloadForm(form_, vbFormControlMenu);
    }

  private:
    // The left margin gives the side, and the top margin less one side gives the caption: an outer
    // corner at (100, 100) with the client at (104, 128) means 4 and 24.
    void learnFrame() {
        if (!isVisible())
            return;
        const QRect outer = frameGeometry();
        const QRect inner = geometry();
        const int side = inner.left() - outer.left();
        const int caption = inner.top() - outer.top() - side;
        if (outer == inner || side < 0 || caption < 0)
            return; // no frame drawn: keep reckoning
        FrameSize& fr = desktopFrame();
        // Stopping on unchanged values also ends the round trip in which refreshing the size
        // brings another resize event.
        if (fr.side == side && fr.caption == caption)
            return;
        fr.side = side;
        fr.caption = caption;
        implOf(form_).refreshOuterSize();
    }

    Form& form_;
};

} // namespace detail

// ---- Form ------------------------------------------------------------------------------------

Form::Form() : impl_(std::make_unique<detail::FormImpl>()) {
    host::ensureApp();
    detail::FormImpl& fi = *impl_;
    fi.self = this;
    fi.window = new detail::FormWindow(*this);
    fi.window->setAttribute(Qt::WA_DeleteOnClose, false);
    fi.menuBar = new QMenuBar(fi.window);
    fi.menuBar->setNativeMenuBar(false);
    fi.menuBar->setVisible(false);
    fi.client = new detail::Surface(fi.window, *this, *this);
    fi.client->setMouseTracking(true);
    detail::Access::setSurface(*this, fi.client);
    // Nothing has been assigned yet, so this call gives the window its first set of flags.
    propertyChanged(&ControlBox);
    updateOuterSize();
}

Form::~Form() {
    // Set before anything is torn down, so that whatever asks isUnloaded from here on stops short.
    impl_->unloaded = true;
    for (Timer* t : impl_->timers)
        detail::Access::stop(*t);
    // Takes the menu bar and client surface along, as they are its Qt children.
    delete impl_->window;
}

bool Form::isUnloaded() const {
    return impl_->unloaded;
}

void Form::SetClientSize(int width, int height) {
    impl_->clientW = width;
    impl_->clientH = height;
    updateOuterSize();
}

// Lays out menu bar above client and derives the outer size from the client size. Run it after a
// change to the client size, the menus or the learnt frame.
void Form::updateOuterSize() {
    detail::FormImpl& fi = *impl_;
    // The menu bar's height below depends on its entries, so pending menu changes go first, except
    // while a menu handler is running.
    if (fi.menusDirty && fi.menuDepth == 0)
        fi.rebuildMenus();
    const int menuH = fi.topMenus.empty() ? 0 : fi.menuBar->sizeHint().height();
    fi.menuBar->setGeometry(0, 0, fi.clientW, menuH);
    fi.client->setGeometry(0, menuH, fi.clientW, fi.clientH);
    fi.window->setFixedSize(fi.clientW, fi.clientH + menuH);
    const detail::FrameSize& fr = detail::desktopFrame();
    ScaleWidth.value_ = fi.clientW;
    ScaleHeight.value_ = fi.clientH;
    Width.value_ = fi.clientW + 2 * fr.side;
    Height.value_ = fi.clientH + menuH + fr.caption + 2 * fr.side;
}

void Form::Show() {
    // Assigning Visible leads to propertyChanged, which does the actual showing.
    if (!Visible) {
        Visible = true;
        return;
    }
    // Already shown: it comes to the front and takes the focus, as a first Show does.
    if (impl_->unloaded)
        return;
    impl_->window->raise();
    impl_->window->activateWindow();
}
void Form::Hide() {
    Visible = false;
}

void Form::propertyChanged(const void* which) {
    detail::FormImpl& fi = *impl_;
    detail::FormWindow* w = fi.window;
    if (which == &Caption) {
        w->setWindowTitle(QString::fromStdString(Caption));
    } else if (which == &BackColor || which == &Picture) {
        fi.client->update();
    } else if (which == &Icon) {
        if (const auto* d = detail::Access::data(Icon))
            w->setWindowIcon(QIcon(QPixmap::fromImage(d->image)));
    } else if (which == &Left || which == &Top) {
        // Any assignment to Left or Top ends automatic centring, including the one made by the
        // centring itself, so it happens at the first show only.
        fi.positioned = true;
        w->move(Left, Top);
    } else if (which == &ControlBox || which == &MinButton) {
        Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                Qt::MSWindowsFixedSizeDialogHint;
        if (ControlBox)
            flags |= Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint;
        if (MinButton)
            flags |= Qt::WindowMinimizeButtonHint;
        // Qt hides a window whose flags change, so a visible one has to be shown again.
        const bool shown = w->isVisible();
        w->setWindowFlags(flags);
        if (shown)
            w->show();
    } else if (which == &MousePointer) {
        fi.client->setCursor(MousePointer == vbCrosshair ? Qt::CrossCursor : Qt::ArrowCursor);
    } else if (which == &Visible) {
        if (Visible && !fi.unloaded) {
            // Width and Height must be current before centring: 308 wide on a screen of 1920 gives
            // Left 806.
            updateOuterSize();
            if (!fi.positioned) {
                Left = (Screen.Width - Width) / 2;
                Top = (Screen.Height - Height) / 2;
            }
            w->show();
            w->raise();
            w->activateWindow();
        } else {
            // Also reached when Visible is set on an unloaded form, which thus stays hidden.
            w->hide();
        }
    }
}

namespace detail {

QWidget* windowOf(Form& f) {
    return implOf(f).window;
}

void paintFormBackground(QPainter& p, Form& f, const QRect& r) {
    p.fillRect(r, toQColor(f.BackColor));
    if (const auto* d = Access::data(f.Picture))
        p.drawImage(QPoint(0, 0), d->image);
}

QWidget* activeWindow() {
    if (QWidget* w = QApplication::activeWindow())
        return w;
    // Without an active window the most recently loaded visible form stands in.
    for (auto it = registry().loaded.rbegin(); it != registry().loaded.rend(); ++it)
        if (it->second->Visible)
            return implOf(*it->second).window;
    return nullptr;
}

Form* formOfWindow(const QWidget* window) {
    for (auto& entry : registry().loaded)
        if (entry.second && implOf(*entry.second).window == window)
            return entry.second.get();
    return nullptr;
}

void registerTimer(Form& f, Timer* t) {
    implOf(f).timers.push_back(t);
}

void unregisterTimer(Form& f, Timer* t) {
    auto& v = implOf(f).timers;
    v.erase(std::remove(v.begin(), v.end(), t), v.end());
}

namespace {

// Unloads without asking: no handler runs here, and the form object outlives the call because it
// only moves to the dying list.
void dropForm(Form& f) {
    FormImpl& fi = implOf(f);
    fi.unloaded = true;
    for (Timer* t : fi.timers)
        Access::stop(*t);
    fi.window->hide();
    Registry& r = registry();
    for (auto it = r.loaded.begin(); it != r.loaded.end(); ++it) {
        if (it->second.get() == &f) {
            r.dying.push_back(std::move(it->second));
            r.loaded.erase(it);
            break;
        }
    }
    queueFlush();
}

} // namespace

// Returns whether the form is unloaded at the end. OnQueryUnload is asked first, then OnUnload,
// and a nonzero cancel from either keeps the form.
bool unloadForm(Form& f, int mode) {
    if (f.isUnloaded())
        return true;
    FormGuard guard(f);
    int cancel = 0;
    if (f.OnQueryUnload)
        f.OnQueryUnload(cancel, mode);
    // A handler may itself have unloaded the form; that counts as success, and dropForm must not
    // run twice.
    if (cancel != 0 || f.isUnloaded())
        return f.isUnloaded();
    if (f.OnUnload)
        f.OnUnload(cancel);
    if (cancel != 0 || f.isUnloaded())
        return f.isUnloaded();
    dropForm(f);
    return true;
}

Form* findForm(std::type_index type) {
    for (auto& [t, f] : registry().loaded)
        if (t == type)
            return f.get();
    return nullptr;
}

void adoptForm(std::type_index type, std::unique_ptr<Form> form) {
    Form& f = *form;
    // Registered before OnLoad runs, so a findForm from within the handler finds this form and not
    // nullptr.
    registry().loaded.emplace_back(type, std::move(form));
    FormGuard guard(f);
    if (f.OnLoad)
        f.OnLoad();
}

// Skips both unload handlers, so no form can refuse. Forms still busy survive the flush and go
// later.
void unloadEveryForm() {
    Registry& r = registry();
    while (!r.loaded.empty())
        dropForm(*r.loaded.front().second);
    flushDying();
}

FormGuard::FormGuard(Form& f) : form_(f) {
    ++implOf(f).busy;
}

// Guards nest; only the last one to end on an unloaded form asks for its deletion.
FormGuard::~FormGuard() {
    if (--implOf(form_).busy == 0 && form_.isUnloaded())
        queueFlush();
}

} // namespace detail

bool Unload(Form& form) {
    return detail::unloadForm(form, vbFormCode);
}

int FormsCount() {
    return static_cast<int>(detail::registry().loaded.size());
}

void Initialize(int& argc, char** argv) {
    host::initApp(argc, argv);
    // The run loop ends by the count of loaded forms, so hiding the last window must not end the
    // application.
    QApplication::setQuitOnLastWindowClosed(false);
}

int Run() {
    host::waitUntil([] { return FormsCount() == 0; });
    // Deletes what the last unload left in dying without waiting for the queued call.
    detail::flushDying();
    return 0;
}

} // namespace forms
