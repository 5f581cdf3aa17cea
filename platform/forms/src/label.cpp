// Labels: wrapped captions, transparent or opaque, bordered, sized to their text.
#include "forms/forms.h"

#include "internal.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace forms {
namespace {

using namespace detail;

// The colour a transparent label stands on: its form's or its panel's background.
QColor backgroundOf(Container& c) {
    if (auto* frame = dynamic_cast<Frame*>(&c))
        return toQColor(frame->BackColor);
    if (auto* form = dynamic_cast<Form*>(&c))
        return toQColor(form->BackColor);
    return QColor(Qt::white);
}

class LabelPeer : public Peer {
  public:
    explicit LabelPeer(Label& l) : Peer(l), l_(l) {}

    void paint(QPainter& p) override {
        const QRect r(l_.Left, l_.Top, l_.Width, l_.Height);
        p.setClipRect(r);
        if (l_.BackStyle == vbOpaque)
            p.fillRect(r, toQColor(l_.BackColor));
        QRect text = r;
        if (l_.BorderStyle == vbFixedSingle) {
            drawBorder(p, r, Qt::black);
            text = r.adjusted(1, 1, -1, -1);
        }
        p.setFont(makeFont(l_.FontName, l_.FontSize, l_.FontBold));
        const QColor fore = toQColor(l_.ForeColor);
        const int flags = alignFlags(l_.Alignment) | Qt::AlignTop | Qt::TextWordWrap;
        const QString caption = QString::fromStdString(l_.Caption);
        // Text that would all but vanish into the background it stands on (the desktop's dark
        // window text on a navy form) gets a soft edge of a contrasting colour, so it can be read
        // while its glyphs keep their own colour.
        const QColor behind =
            l_.BackStyle == vbOpaque ? toQColor(l_.BackColor) : backgroundOf(l_.Parent());
        if (contrast(fore, behind) < 2.0) {
            QColor edge = luminance(fore) < 0.18 ? QColor(255, 255, 255) : QColor(0, 0, 0);
            edge.setAlpha(110);
            p.setPen(edge);
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (dx != 0 || dy != 0)
                        p.drawText(text.translated(dx, dy), flags, caption);
        }
        p.setPen(fore);
        p.drawText(text, flags, caption);
    }

    void changed(const void* which) override {
        if (!l_.AutoSize)
            return;
        if (which != &l_.Caption && which != &l_.AutoSize && which != &l_.FontName &&
            which != &l_.FontSize && which != &l_.FontBold && which != &l_.WordWrap)
            return;
        const QFontMetrics fm(makeFont(l_.FontName, l_.FontSize, l_.FontBold));
        const QString text = QString::fromStdString(l_.Caption);
        const int border = l_.BorderStyle == vbFixedSingle ? 2 : 0;
        if (l_.WordWrap) {
            const QRect b = fm.boundingRect(QRect(0, 0, std::max(1, l_.Width - border), 1 << 20),
                                            Qt::TextWordWrap, text);
            l_.Height = b.height() + border;
        } else {
            l_.Width = fm.horizontalAdvance(text) + border;
            l_.Height = fm.height() + border;
        }
    }

  private:
    Label& l_;
};

} // namespace

Label::Label(Container& parent) : TextControl(parent) {
    Access::setPeer(*this, std::make_unique<LabelPeer>(*this));
}

} // namespace forms
