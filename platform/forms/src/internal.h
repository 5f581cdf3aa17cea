// Shared between the run time's sources; never included by game code.
#pragma once

#include "forms/forms.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRegion>
#include <QWidget>

#include <string>
#include <vector>

namespace forms {

std::string nativePath(const std::string& path);

struct Picture::Data {
    QImage image;
    long id = 0;
    // An SVG picture keeps its source, so a stretched image draws it sharp at any size.
    QString svgFile;
    // Drawings at other sizes, made when a stretched image first needs them.
    mutable std::vector<QImage> sized;
    const QImage& at(QSize size) const;
};

QColor toQColor(Color c);
QFont makeFont(const std::string& name, double points, bool bold);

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

// The position of a control's top-left corner in its form's client area.
QPoint formPosition(const Control& c);
// Raises windowed children so Qt's stacking follows the container's order.
void restack(Container& c);
// Paints a container's background and its lightweight children, back to front.
// Controls wholly outside `dirty` (when given) are left out: they would draw nothing.
void paintContainer(QPainter& p, Container& c, const QRegion* dirty = nullptr);

namespace detail {
QWidget* activeWindow();
// Mouse input in form client coordinates; both the player's mouse and the test hooks use it.
void mousePress(Form& f, int x, int y, int button, int shift);
void mouseRelease(Form& f, int x, int y, int button, int shift);
void mouseMove(Form& f, int x, int y, int button, int shift);
bool unloadForm(Form& f, int mode);
void registerTimer(Form& f, Timer* t);
void unregisterTimer(Form& f, Timer* t);
void forgetEnd();
// Unloads every form at once, none of their events running.
void unloadAllNow();
} // namespace detail

} // namespace forms
