// Images and picture boxes: a picture at its own size or stretched, with an optional border.
#include "forms/forms.h"

#include "internal.h"

#include <QPainter>

namespace forms {
namespace {

using namespace detail;

// Two controls that show a picture are drawn straight onto their container, each through a peer
// that its constructor installs. Painting reads the pixels through Access::data, and a picture
// without data leaves only the background or border to draw. Property changes arrive in changed(),
// which may write Width and Height back so that the control fits its picture.
class ImagePeer : public Peer {
  public:
    explicit ImagePeer(Image& i) : Peer(i), i_(i) {}

    void paint(QPainter& p) override {
        const QRect r(i_.Left, i_.Top, i_.Width, i_.Height);
        const QImage* image = drawing(r);
        if (!changesPainter()) {
            // Wholly within its bounds: the surface's own clip is all it needs.
            if (image != nullptr)
                p.drawImage(r.topLeft(), *image);
            return;
        }
        p.setClipRect(r);
        if (image != nullptr)
            p.drawImage(r.topLeft(), *image);
        if (i_.BorderStyle == vbFixedSingle)
            drawBorder(p, r, Qt::black);
    }

    // False only without a border and with a drawing that fits, such as 25 by 25 in a control of
    // 26 by 26. paint() asks the same question, so it sets a clip only when the container was told
    // to keep the painter's state.
    bool changesPainter() const override {
        if (i_.BorderStyle == vbFixedSingle)
            return true;
        const QRect r(i_.Left, i_.Top, i_.Width, i_.Height);
        const QImage* image = drawing(r);
        if (image == nullptr)
            return false;
        const QSizeF size = image->deviceIndependentSize();
        return size.width() > r.width() || size.height() > r.height();
    }

    void changed(const void* which) override {
        // Width and Height are not among the addresses tested, so the sizes written here cannot
        // start another round of sizing. Stretch matters when it is switched off: the control then
        // returns to the picture's own size.
        if ((which == &i_.Picture || which == &i_.Stretch) && !i_.Stretch &&
            !i_.Picture().empty()) {
            i_.Width = i_.Picture().Width();
            i_.Height = i_.Picture().Height();
        }
    }

  private:
    // The drawing of the picture it shows at r, or nullptr when it has none.
    const QImage* drawing(const QRect& r) const {
        const auto* d = Access::data(i_.Picture);
        if (d == nullptr)
            return nullptr;
        // The stretched drawing lives in the picture's cache, where a later at() may drop it, so
        // the pointer is for immediate use.
        return i_.Stretch ? &d->at(r.size()) : &d->image;
    }

    Image& i_;
};

class PictureBoxPeer : public Peer {
  public:
    explicit PictureBoxPeer(PictureBox& b) : Peer(b), b_(b) {}

    void paint(QPainter& p) override {
        const QRect r(b_.Left, b_.Top, b_.Width, b_.Height);
        p.setClipRect(r);
        p.fillRect(r, toQColor(b_.BackColor));
        const int b = b_.BorderStyle == vbFixedSingle ? 1 : 0;
        if (const auto* d = Access::data(b_.Picture))
            p.drawImage(r.topLeft() + QPoint(b, b), d->image);
        if (b)
            drawBorder(p, r, Qt::black);
    }

    void changed(const void* which) override {
        if ((which == &b_.Picture || which == &b_.AutoSize || which == &b_.BorderStyle) &&
            b_.AutoSize && !b_.Picture().empty()) {
            // One pixel of border on each side: a picture of 32 by 32 makes a bordered box of 34
            // by 34. paint() insets the picture by one to match.
            const int b = b_.BorderStyle == vbFixedSingle ? 2 : 0;
            b_.Width = b_.Picture().Width() + b;
            b_.Height = b_.Picture().Height() + b;
        }
    }

  private:
    PictureBox& b_;
};

} // namespace

Image::Image(Container& parent) : Control(parent) {
    Access::setPeer(*this, std::make_unique<ImagePeer>(*this));
}

PictureBox::PictureBox(Container& parent) : Control(parent) {
    Access::setPeer(*this, std::make_unique<PictureBoxPeer>(*this));
}

} // namespace forms
