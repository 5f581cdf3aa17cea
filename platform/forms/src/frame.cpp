// Frames: panels with children of their own, an etched outline and a caption.
#include "forms/forms.h"

#include "internal.h"

#include <QPainter>

#include <algorithm>

namespace forms {
namespace {

using namespace detail;

// The panel is a real widget: its surface paints and routes the mouse for its children.
class FramePeer : public Peer {
  public:
    FramePeer(Frame& f, Container& parent)
        : Peer(f), f_(f), surface_(new Surface(Access::surface(parent), parent.form(),
                                               static_cast<Container&>(f))) {}
    ~FramePeer() override { delete surface_; }

    Surface* surface() const { return surface_; }
    QWidget* widget() override { return surface_; }

    void changed(const void*) override {
        surface_->setGeometry(f_.Left, f_.Top, std::max(0, f_.Width()), std::max(0, f_.Height()));
        surface_->setVisible(f_.Visible);
        surface_->setEnabled(f_.Enabled);
        surface_->update();
    }

  private:
    Frame& f_;
    Surface* surface_;
};

} // namespace

Frame::Frame(Container& parent) : TextControl(parent) {
    auto peer = std::make_unique<FramePeer>(*this, parent);
    Access::setSurface(*this, peer->surface());
    Access::setPeer(*this, std::move(peer));
    peerOf(*this).changed(nullptr);
    restack(parent);
}

void detail::paintFrameBackground(QPainter& p, Frame& frame, const QRect& rect) {
    p.fillRect(rect, toQColor(frame.BackColor));
    if (frame.BorderStyle == vbFixedSingle) {
        // An etched outline, as panels have.
        const QRect r = rect.adjusted(0, 0, -1, -1);
        p.setPen(QColor(128, 128, 128));
        p.drawRect(r.adjusted(0, 0, -1, -1));
        p.setPen(QColor(255, 255, 255));
        p.drawRect(r.adjusted(1, 1, 0, 0));
    }
    if (!frame.Caption().empty()) {
        p.setFont(makeFont(frame.FontName, frame.FontSize, frame.FontBold));
        p.setPen(toQColor(frame.ForeColor));
        p.drawText(QRect(8, 0, rect.width() - 16, 20), Qt::AlignLeft | Qt::AlignTop,
                   QString::fromStdString(frame.Caption));
    }
}

} // namespace forms
