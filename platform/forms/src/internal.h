// The run time's own side of forms and controls: peers, surfaces, form state, shared helpers.
// Included by the run time's sources and the testing library; never by game code.
#pragma once

#include "forms/forms.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QWidget>

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <typeindex>
#include <vector>

class QAction;
class QMenuBar;
class QPainter;

namespace forms {

struct Picture::Data {
    QImage image;
    long id = 0;
    // An SVG picture keeps its source, so a stretched image draws it sharp at any size.
    QString svgFile;
    // Drawings at other sizes, made when a stretched image first needs them.
    mutable std::vector<QImage> sized;
    const QImage& at(QSize size) const;
};

namespace detail {

// ---- shared helpers ------------------------------------------------------------------------
std::string nativePath(const std::string& path);
QColor toQColor(Color c);
QFont makeFont(const std::string& name, double points, bool bold);
int alignFlags(int alignment);
void drawBorder(QPainter& p, const QRect& r, const QColor& color);
// Relative luminance and contrast ratio as the usual legibility guidelines reckon them.
double luminance(const QColor& c);
double contrast(const QColor& a, const QColor& b);

// ---- controls ------------------------------------------------------------------------------
// How one control paints, takes the mouse and follows its properties. Every control has one.
class Peer {
  public:
    explicit Peer(Control& c) : control_(c) {}
    virtual ~Peer() = default;
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;

    // Lines and shapes take no mouse: it goes to whatever lies behind them.
    virtual bool takesMouse() const { return true; }
    // Lightweight controls paint themselves onto their container, in stacking order.
    virtual void paint(QPainter&) {}
    // Whether paint() sets the painter's clip, pen, brush or font: the container then keeps the
    // painter's state around it. False only for a control that does nothing but draw pixels.
    virtual bool changesPainter() const { return true; }
    // Windowed controls (button, text box, frame) are real widgets; nullptr for lightweight ones.
    virtual QWidget* widget() { return nullptr; }
    // The area it paints, in its container's pixels.
    virtual QRect bounds() const;
    // Called after any property change, once the control is marked for repainting; `which` is
    // the property's address, nullptr for "all of them".
    virtual void changed(const void*) {}

  protected:
    Control& control_;
};

// Paints a container (form client area or frame) and passes its mouse input on.
class Surface : public QWidget {
  public:
    Surface(QWidget* parent, Form& form, Container& container);

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

  private:
    QPoint toForm(QPoint p) const;
    Form& form_;
    Container& container_;
};

class FormWindow;

struct FormImpl {
    Form* self = nullptr;
    FormWindow* window = nullptr;
    QMenuBar* menuBar = nullptr;
    Surface* client = nullptr;
    int clientW = 0;
    int clientH = 0;
    std::vector<Menu*> topMenus;
    std::vector<Menu*> allMenus;
    std::vector<Timer*> timers;
    std::map<const Menu*, QAction*> actions;
    bool menusDirty = false;
    int menuDepth = 0;
    bool unloaded = false;
    bool positioned = false;
    int busy = 0;
    // Controls changed since their surface last heard of them, in the order they changed.
    std::vector<Control*> damaged;
    // mouse state
    Object* pressed = nullptr;
    int pressedButton = 0;
    int pressX = 0, pressY = 0;

    void addMenu(Menu* m);
    void removeMenu(Menu* m);
    // The menu bar follows the menus now, or after the running menu command when one runs.
    void menusChanged();
    void rebuildMenus();
    void applyMenu(const Menu* m);
    // Runs the menu's command with the menu bar held still until it returns.
    void triggerMenu(Menu* m);
    bool hasMenu(const Menu* m) const;
    void refreshOuterSize() { self->updateOuterSize(); }
};

// The members the public classes keep for the run time.
struct Access {
    static Peer& peer(const Control& c) { return *c.peer_; }
    static void setPeer(Control& c, std::unique_ptr<Peer> p) { c.peer_ = std::move(p); }
    static Surface* surface(const Container& c) { return c.surface_; }
    static void setSurface(Container& c, Surface* s) { c.surface_ = s; }
    static FormImpl& impl(const Form& f) { return *f.impl_; }
    static const Picture::Data* data(const Picture& p) { return p.data_.get(); }
    static Picture picture(std::shared_ptr<const Picture::Data> d) { return Picture(std::move(d)); }
    static void stop(Timer& t) { t.stop(); }
    // Marks the control for repainting where it was and where it is, once until it is flushed.
    static void markDamaged(Control& c);
    // For a control that goes away: drops its mark, and repaints where it was last shown unless
    // its form goes with it.
    static void forgetDamage(Control& c);
    // Tells every damaged control's surface of its old and new area at once.
    static void flushDamage(FormImpl& fi);
    static Menu* parentMenu(const Menu& m) { return m.parentMenu_; }
    static Form& form(const Menu& m) { return *m.form_; }
};

inline FormImpl& implOf(const Form& f) {
    return Access::impl(f);
}
inline Peer& peerOf(const Control& c) {
    return Access::peer(c);
}

// The Qt widget that a control is (frames, buttons, text boxes), else nullptr.
QWidget* widgetOf(Control& c);
// The widget a container's children live in: the form's client area or the frame's panel.
QWidget* surfaceOf(Container& c);
// A form's top-level window.
QWidget* windowOf(Form& f);

// The position of a control's top-left corner in its form's client area.
QPoint formPosition(const Control& c);
// Raises windowed children so Qt's stacking follows the container's order.
void restack(Container& c);
// Paints a container's background and its lightweight children, back to front.
// Controls wholly outside `dirty` (when given) are left out: they would draw nothing.
void paintContainer(QPainter& p, Container& c, const QRegion* dirty = nullptr);
// The backgrounds under the children: a form's colour and picture, a panel's face and caption.
void paintFormBackground(QPainter& p, Form& f, const QRect& r);
void paintFrameBackground(QPainter& p, Frame& f, const QRect& r);

// The gauge needle's angle in degrees: 180 at Min (pointing left), 90 halfway, 0 at Max.
double needleAngle(const Gauge& g);

// Runs OnClick when the menu and its parent are enabled and visible and it is no separator.
void clickMenu(Menu& m);

// ---- forms -----------------------------------------------------------------------------------
// Keeps a form object alive while one of its handlers runs.
class FormGuard {
  public:
    explicit FormGuard(Form& f);
    ~FormGuard();
    FormGuard(const FormGuard&) = delete;
    FormGuard& operator=(const FormGuard&) = delete;

  private:
    Form& form_;
};

QWidget* activeWindow();
// The loaded form shown by that window, or nullptr.
Form* formOfWindow(const QWidget* window);
bool unloadForm(Form& f, int mode);
void registerTimer(Form& f, Timer* t);
void unregisterTimer(Form& f, Timer* t);
// Unloads every form at once, without their events, and deletes them.
void unloadEveryForm();

// ---- mouse -----------------------------------------------------------------------------------
struct Hit {
    Object* target = nullptr; // nullptr: a disabled control swallowed the input
    Control* pointerOwner = nullptr;
};
Hit hitTest(Container& c, Object* self, int x, int y);
// Mouse input in form client coordinates; both the player's mouse and the test hooks use it.
void mousePress(Form& f, int x, int y, int button, int shift);
void mouseRelease(Form& f, int x, int y, int button, int shift);
void mouseMove(Form& f, int x, int y, int button, int shift);

// ---- the run-time library's state ------------------------------------------------------------
struct RuntimeState {
    std::string appPathOverride;
    std::string appDataOverride;
    std::optional<std::string> accountHomeOverride;
    bool timeOfDaySet = false;
    float timeOfDay = 0;
    std::int64_t timeOfDayAt = 0;
    std::mt19937_64 generator{0x5eedu};
    std::deque<double> queuedRnd;
    long draws = 0;
    bool ended = false;
};
RuntimeState& runtimeState();

} // namespace detail
} // namespace forms
