// The test hooks: the player's mouse, menus, close box and typing, snapshots, and the run-time
// library's inputs (program folder, time of day, random numbers).
#include "forms/testing.h"

#include "host/host.h"

#include "internal.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

namespace forms::testing {

using namespace detail;

// Drives forms as a player would and feeds the run-time library fixed inputs. Mouse and menu calls
// go straight to the form's own routing, without Qt events, while the window functions work on the
// real widgets. Snapshots come either from painting afresh or from what the screen holds. The set
// functions write into the shared run-time state, where values stay until they are replaced or
// used up.
void press(Form& form, int x, int y, int button, int shift) {
    mousePress(form, x, y, button, shift);
}
void release(Form& form, int x, int y, int button, int shift) {
    mouseRelease(form, x, y, button, shift);
}
void click(Form& form, int x, int y, int button, int shift) {
    mousePress(form, x, y, button, shift);
    mouseRelease(form, x, y, button, shift);
}
void move(Form& form, int x, int y, int button, int shift) {
    mouseMove(form, x, y, button, shift);
}

Object* mouseTargetAt(Form& form, int x, int y) {
    return hitTest(form, &form, x, y).target;
}

bool chooseMenu(Menu& menu) {
    // A disabled or hidden menu blocks everything below it, so the whole chain of parents is
    // checked.
    for (Menu* m = &menu; m != nullptr; m = Access::parentMenu(*m))
        if (!m->Enabled || !m->Visible)
            return false;
    implOf(Access::form(menu)).triggerMenu(&menu);
    return true;
}

void activate(Form& form) {
    if (form.isUnloaded() || !form.Visible)
        return;
    windowOf(form)->raise();
    windowOf(form)->activateWindow();
    // Activation reaches the application as an event, so it has to be served before activeForm can
    // see it.
    QApplication::processEvents();
}

Form* activeForm() {
    QApplication::processEvents();
    return formOfWindow(QApplication::activeWindow());
}

bool closeBox(Form& form) {
    if (form.isUnloaded())
        return true;
    // Without a control box there is nothing to click; false tells that the form is still open.
    if (!form.ControlBox)
        return false;
    return unloadForm(form, vbFormControlMenu);
}

// Stands in for typing: setting Text from code does not make the edit widget report a change, so
// OnChange is called here by hand.
void typeText(TextBox& box, const std::string& text) {
    box.Text = text;
    Form& f = box.form();
    if (f.isUnloaded())
        return;
    FormGuard guard(f);
    if (box.OnChange)
        box.OnChange();
}

// The pixel is 0xAARRGGBB; alpha is dropped.
Color Snapshot::color(int x, int y) const {
    const std::uint32_t p = pixel(x, y);
    return RGB(int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF));
}

bool Snapshot::savePng(const std::string& path) const {
    QImage img(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            img.setPixel(x, y, pixel(x, y));
    return img.save(QString::fromStdString(path), "PNG");
}

namespace {

Snapshot snapshotOf(const QImage& img) {
    Snapshot s;
    s.width = img.width();
    s.height = img.height();
    s.argb.resize(std::size_t(s.width) * s.height);
    // Rows follow each other without padding, so pixel (x, y) stands at y * width + x.
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
            s.argb[std::size_t(y) * s.width + x] = img.pixel(x, y);
    return s;
}

} // namespace

// Paints the client area into a new image, whatever the screen shows. The black fill gives defined
// pixels where nothing is painted.
Snapshot render(Form& form) {
    FormImpl& fi = implOf(form);
    QImage img(fi.clientW, fi.clientH, QImage::Format_ARGB32);
    img.fill(Qt::black);
    surfaceOf(form)->render(&img);
    return snapshotOf(img);
}

Snapshot presented(Form& form) {
    // An empty snapshot, width 0, tells that there is nothing on the screen to read.
    if (form.isUnloaded() || !form.Visible)
        return Snapshot();
    QWidget* window = windowOf(form);
    QWidget* client = surfaceOf(form);
    // The client area starts below the menu bar, so its offset in the window is needed for the
    // grab.
    const QPoint at = client->mapTo(window, QPoint(0, 0));
    // The screen's copy of the window, as its last flush left it; nothing is painted afresh.
    const QPixmap shot = window->screen()->grabWindow(window->winId(), at.x(), at.y(),
                                                      client->width(), client->height());
    return snapshotOf(shot.toImage().convertToFormat(QImage::Format_ARGB32));
}

QWidget* clientWidget(Form& form) {
    return surfaceOf(form);
}

// Takes the window widget with its menu bar, where render() takes the client area alone.
bool saveWindowPng(Form& form, const std::string& path) {
    QWidget* w = windowOf(form);
    QImage img(w->size(), QImage::Format_ARGB32);
    img.fill(Qt::black);
    w->render(&img);
    return img.save(QString::fromStdString(path), "PNG");
}

void setAppPath(const std::string& path) {
    runtimeState().appPathOverride = path;
}
void setAppDataPath(const std::string& path) {
    runtimeState().appDataOverride = path;
}
// An empty string plays an account without a home; nullopt goes back to the password database.
void setAccountHome(std::optional<std::string> home) {
    runtimeState().accountHomeOverride = std::move(home);
}

void setTimeOfDay(float seconds) {
    RuntimeState& s = runtimeState();
    s.timeOfDaySet = true;
    s.timeOfDay = seconds;
    // The host time is noted along with the value so that the set clock keeps running from here.
    s.timeOfDayAt = host::nowMs();
}

void queueRnd(std::vector<double> values) {
    for (double v : values)
        runtimeState().queuedRnd.push_back(v);
}

long rndDraws() {
    return runtimeState().draws;
}
void resetRndCount() {
    runtimeState().draws = 0;
}

// The flag is cleared last, leaving the state ready for another program run in the same process.
void unloadAll() {
    unloadEveryForm();
    runtimeState().ended = false;
}

bool programEnded() {
    return runtimeState().ended;
}

} // namespace forms::testing
