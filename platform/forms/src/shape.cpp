// Shapes and lines: outlines drawn on their container that let the mouse through.
#include "forms/forms.h"

#include "internal.h"

#include <QPainter>

#include <algorithm>

namespace forms {
namespace {

using namespace detail;

// Paints the Shape and Line controls through peers that their constructors install. Each peer
// holds a reference to its control and reads position, colour and width at paint time, so it keeps
// no copy that could go stale. Both decline the mouse, which leaves it to whatever lies behind.
class ShapePeer : public Peer {
  public:
    explicit ShapePeer(Shape& s) : Peer(s), s_(s) {}

    bool takesMouse() const override { return false; }

    void paint(QPainter& p) override {
        const int w = std::max(1, s_.BorderWidth());
        QPen pen(toQColor(s_.BorderColor), w);
        pen.setJoinStyle(Qt::MiterJoin);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        // A one-pixel pen draws a QRect one pixel beyond its width and height, hence the -1: Left
        // 150 and Width 100 ink columns 150 to 249.
        if (w == 1)
            p.drawRect(QRect(s_.Left, s_.Top, s_.Width, s_.Height).adjusted(0, 0, -1, -1));
        else
            p.drawRect(QRectF(s_.Left + w / 2.0, s_.Top + w / 2.0, s_.Width - w, s_.Height - w));
    }

  private:
    Shape& s_;
};

class LinePeer : public Peer {
  public:
    explicit LinePeer(Line& l) : Peer(l), l_(l) {}

    bool takesMouse() const override { return false; }

    QRect bounds() const override {
        // Half the pen plus two spare pixels: a width of 3 gives 1 + 2 = 3 on each side.
        const int pad = l_.BorderWidth / 2 + 2;
        // The ends may come in either order; QRect needs the smaller corner first.
        return QRect(QPoint(std::min<int>(l_.X1, l_.X2), std::min<int>(l_.Y1, l_.Y2)),
                     QPoint(std::max<int>(l_.X1, l_.X2), std::max<int>(l_.Y1, l_.Y2)))
            .adjusted(-pad, -pad, pad, pad);
    }

    void paint(QPainter& p) override {
        const int w = std::max(1, l_.BorderWidth());
        QPen pen(toQColor(l_.BorderColor), w);
        pen.setCapStyle(Qt::FlatCap);
        p.setPen(pen);
        if (w == 1)
            p.drawLine(QPoint(l_.X1, l_.Y1), QPoint(l_.X2, l_.Y2));
        else
            p.drawLine(QPointF(l_.X1, l_.Y1), QPointF(l_.X2, l_.Y2));
    }

  private:
    Line& l_;
};

} // namespace

Shape::Shape(Container& parent) : Control(parent) {
    Access::setPeer(*this, std::make_unique<ShapePeer>(*this));
}

Line::Line(Container& parent) : Control(parent) {
    Access::setPeer(*this, std::make_unique<LinePeer>(*this));
}

} // namespace forms
