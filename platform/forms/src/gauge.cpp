// The needle gauge: a half dial with ticks and a needle pinned within Min and Max.
#include "forms/forms.h"

#include "internal.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace forms {
namespace {

using namespace detail;

class GaugePeer : public Peer {
  public:
    explicit GaugePeer(Gauge& g) : Peer(g), g_(g) {}

    void paint(QPainter& p) override {
        const QRect r(g_.Left, g_.Top, g_.Width, g_.Height);
        p.setClipRect(r);
        p.fillRect(r, toQColor(g_.BackColor));
        p.setRenderHint(QPainter::Antialiasing);
        // The dial's centre sits on the bottom edge, the arc touching the sides and the top.
        const double cx = r.left() + r.width() / 2.0;
        const double cy = r.bottom() - 2.0;
        const double radius = std::max(4.0, std::min(r.width() / 2.0 - 3.0, cy - r.top() - 3.0));
        // The dial in the foreground colour, unless that would vanish into the background (the
        // desktop's dark window text on navy): then a light face.
        const QColor fore = toQColor(g_.ForeColor), back = toQColor(g_.BackColor);
        const QColor face = contrast(fore, back) >= 2.0 ? fore : QColor(210, 214, 226);
        QPen arcPen(face, 2);
        p.setPen(arcPen);
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(cx - radius, cy - radius, 2 * radius, 2 * radius), 0, 180 * 16);
        // Ticks every tenth of the scale, longer at both ends and the middle.
        for (int i = 0; i <= 10; ++i) {
            const double a = std::numbers::pi * (1.0 - i / 10.0);
            const double inner = radius - ((i % 5 == 0) ? 9.0 : 5.0);
            p.setPen(QPen(face, (i % 5 == 0) ? 2 : 1));
            p.drawLine(QPointF(cx + inner * std::cos(a), cy - inner * std::sin(a)),
                       QPointF(cx + radius * std::cos(a), cy - radius * std::sin(a)));
        }
        const double a = needleAngle(g_) * std::numbers::pi / 180.0;
        const double len = radius - 4.0;
        p.setPen(QPen(QColor(255, 70, 40), 2.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(cx, cy), QPointF(cx + len * std::cos(a), cy - len * std::sin(a)));
        p.setPen(Qt::NoPen);
        p.setBrush(face);
        p.drawEllipse(QPointF(cx, cy), 4.0, 4.0);
    }

  private:
    Gauge& g_;
};

} // namespace

Gauge::Gauge(Container& parent) : Control(parent) {
    Access::setPeer(*this, std::make_unique<GaugePeer>(*this));
}

double detail::needleAngle(const Gauge& g) {
    const int lo = g.Min, hi = g.Max;
    if (hi <= lo)
        return 180.0;
    const int v = std::clamp<int>(g.Value, lo, hi);
    return 180.0 - 180.0 * double(v - lo) / double(hi - lo);
}

} // namespace forms
