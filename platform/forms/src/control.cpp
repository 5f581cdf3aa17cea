// What all controls share: the base control, fonts and colours, stacking and container painting.
#include "forms/forms.h"

#include "internal.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>

#include <algorithm>
#include <cmath>

namespace forms {

// ---- colours and fonts -----------------------------------------------------------------------

namespace detail {

QColor toQColor(Color c) {
    if (c & 0x80000000u) {
        const QPalette pal = QApplication::palette();
        switch (c & 0xFF) {
        case 0x05:
            return pal.color(QPalette::Base);
        case 0x08:
            return pal.color(QPalette::WindowText);
        case 0x0F:
            return pal.color(QPalette::Button);
        case 0x12:
            return pal.color(QPalette::ButtonText);
        default:
            return pal.color(QPalette::Window);
        }
    }
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

QFont makeFont(const std::string& name, double points, bool bold) {
    QFont f;
    const QString n = QString::fromStdString(name).toLower();
    if (n.contains("serif") && !n.contains("sans")) {
        f.setFamilies({"Liberation Serif", "DejaVu Serif", "serif"});
        f.setStyleHint(QFont::Serif);
    } else {
        f.setFamilies({"Liberation Sans", "DejaVu Sans", "sans-serif"});
        f.setStyleHint(QFont::SansSerif);
    }
    // Points at 96 dots per inch, so layouts come out as designed whatever the screen.
    f.setPixelSize(std::max(1, int(std::lround(points * 96.0 / 72.0))));
    f.setBold(bold);
    return f;
}

int alignFlags(int alignment) {
    switch (alignment) {
    case vbRightJustify:
        return Qt::AlignRight;
    case vbCenter:
        return Qt::AlignHCenter;
    default:
        return Qt::AlignLeft;
    }
}

void drawBorder(QPainter& p, const QRect& r, const QColor& color) {
    p.setPen(QPen(color, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(0, 0, -1, -1));
}

double luminance(const QColor& c) {
    auto lin = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
}

double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QRect Peer::bounds() const {
    return QRect(control_.Left, control_.Top, control_.Width, control_.Height);
}

} // namespace detail

// ---- Control ---------------------------------------------------------------------------------

Control::Control(Container& parent) : parent_(&parent) {
    parent.children_.push_back(this);
}

Control::~Control() {
    auto& v = parent_->children_;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    detail::FormImpl& fi = detail::implOf(parent_->form());
    if (fi.pressed == this)
        fi.pressed = nullptr;
    detail::Access::forgetDamage(*this);
}

void Control::Move(int left, int top, int width, int height) {
    Left = left;
    Top = top;
    if (width >= 0)
        Width = width;
    if (height >= 0)
        Height = height;
}

void Control::ZOrder(int position) {
    auto& v = parent_->children_;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    if (position == 0)
        v.insert(v.begin(), this);
    else
        v.push_back(this);
    detail::restack(*parent_);
    detail::Access::markDamaged(*this);
}

void Control::propertyChanged(const void* which) {
    if (!peer_)
        return; // still being made
    detail::Access::markDamaged(*this);
    peer_->changed(which);
}

void TextControl::SetFont(const std::string& name, double points, bool bold) {
    FontName = name;
    FontSize = points;
    FontBold = bold;
}

// ---- containers ------------------------------------------------------------------------------

namespace detail {

// ---- damage ----------------------------------------------------------------------------------

// A control repaints where it was and where it is, however many of its properties changed since
// its surface last heard of it: the first change queues an update request to the form's window,
// whose handler hands each surface its damage just before the window paints.

void Access::markDamaged(Control& c) {
    if (c.damaged_)
        return;
    c.damaged_ = true;
    FormImpl& fi = implOf(c.form());
    fi.damaged.push_back(&c);
    if (fi.damaged.size() == 1)
        QCoreApplication::postEvent(windowOf(c.form()), new QEvent(QEvent::UpdateRequest),
                                    Qt::LowEventPriority);
}

void Access::forgetDamage(Control& c) {
    // A control that goes takes its pixels with it: where it was last shown is painted again,
    // unless its whole form goes with it.
    FormImpl& fi = implOf(c.form());
    if (!fi.unloaded && c.parent_->surface_ != nullptr && c.shownW_ > 0 && c.shownH_ > 0)
        c.parent_->surface_->update(QRect(c.shownX_, c.shownY_, c.shownW_, c.shownH_));
    if (!c.damaged_)
        return;
    auto& v = fi.damaged;
    v.erase(std::remove(v.begin(), v.end(), &c), v.end());
    c.damaged_ = false;
}

void Access::flushDamage(FormImpl& fi) {
    if (fi.damaged.empty())
        return;
    std::vector<Control*> controls;
    controls.swap(fi.damaged);
    // One rectangle per surface, bounding every old and new area on it: a painter clipped to a
    // single rectangle draws several times faster than one clipped to many small ones, more
    // than the pixels between them cost. Mostly all lie on the form's own surface.
    Surface* surface = nullptr;
    QRect damage;
    for (Control* c : controls) {
        c->damaged_ = false;
        Surface* on = c->parent_->surface_;
        if (on != surface) {
            if (surface != nullptr)
                surface->update(damage);
            surface = on;
            damage = QRect();
        }
        const QRect now = c->peer_->bounds();
        damage |= QRect(c->shownX_, c->shownY_, c->shownW_, c->shownH_) | now;
        c->shownX_ = now.x(), c->shownY_ = now.y();
        c->shownW_ = now.width(), c->shownH_ = now.height();
    }
    if (surface != nullptr)
        surface->update(damage);
}

QWidget* widgetOf(Control& c) {
    return peerOf(c).widget();
}
QWidget* surfaceOf(Container& c) {
    return Access::surface(c);
}

QPoint formPosition(const Control& c) {
    QPoint p(c.Left, c.Top);
    Container* parent = &c.Parent();
    while (auto* frame = dynamic_cast<Frame*>(parent)) {
        p += QPoint(frame->Left, frame->Top);
        parent = &frame->Parent();
    }
    return p;
}

void restack(Container& c) {
    // Back to front: each raise puts the widget above those raised before it.
    const auto& v = c.controls();
    for (auto it = v.rbegin(); it != v.rend(); ++it)
        if (QWidget* w = peerOf(**it).widget())
            w->raise();
}

void paintContainer(QPainter& p, Container& c, const QRegion* dirty) {
    const auto& v = c.controls();
    for (auto it = v.rbegin(); it != v.rend(); ++it) {
        Control* child = *it;
        Peer& peer = peerOf(*child);
        if (!child->Visible || peer.widget() != nullptr)
            continue;
        if (dirty != nullptr && !dirty->intersects(peer.bounds()))
            continue;
        if (!peer.changesPainter()) {
            peer.paint(p);
            continue;
        }
        p.save();
        peer.paint(p);
        p.restore();
    }
}

Surface::Surface(QWidget* parent, Form& form, Container& container)
    : QWidget(parent), form_(form), container_(container) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void Surface::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    if (&container_ == static_cast<Container*>(&form_))
        paintFormBackground(p, form_, rect());
    else
        paintFrameBackground(p, static_cast<Frame&>(container_), rect());
    const QRegion dirty = e->region();
    paintContainer(p, container_, &dirty);
}

} // namespace detail
} // namespace forms
