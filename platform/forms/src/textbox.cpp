// Text boxes: one line of editable text whose Text follows the player's typing.
#include "forms/forms.h"

#include "internal.h"

#include <QLineEdit>
#include <QPalette>

#include <algorithm>

namespace forms {
namespace {

using namespace detail;

// Keeps a TextBox and its QLineEdit in step in both directions. Typing arrives through textEdited,
// goes into Text and then to OnChange; a property set by code arrives in changed(), which writes
// it to the widget. Qt does not emit textEdited for setText, so the second path does not set off
// the first.
class TextBoxPeer : public Peer {
  public:
    TextBoxPeer(TextBox& t, Container& parent)
        : Peer(t), t_(t), edit_(new QLineEdit(Access::surface(parent))) {
        QObject::connect(edit_, &QLineEdit::textEdited, [this](const QString& text) {
            Form& f = t_.form();
            if (f.isUnloaded())
                return;
            // Keeps the form standing until OnChange has returned, even if the handler unloads it.
            FormGuard guard(f);
            // Assigning Text leads back into changed(), which must then leave the widget's text
            // alone.
            syncing_ = true;
            t_.Text = text.toStdString();
            syncing_ = false;
            if (t_.OnChange)
                t_.OnChange();
        });
    }
    ~TextBoxPeer() override { delete edit_; }

    QWidget* widget() override { return edit_; }
    QLineEdit* edit() const { return edit_; }

    void changed(const void* which) override {
        QLineEdit* e = edit_;
        // Negative sizes are taken as 0.
        e->setGeometry(t_.Left, t_.Top, std::max(0, t_.Width()), std::max(0, t_.Height()));
        // The player's own typing is in the box already; setting it again would move the caret.
        if (!syncing_ && (which == nullptr || which == &t_.Text))
            e->setText(QString::fromStdString(t_.Text));
        e->setFont(makeFont(t_.FontName, t_.FontSize, t_.FontBold));
        e->setAlignment(Qt::Alignment(alignFlags(t_.Alignment)) | Qt::AlignVCenter);
        e->setFrame(t_.BorderStyle == vbFixedSingle);
        QPalette pal = e->palette();
        pal.setColor(QPalette::Base, toQColor(t_.BackColor));
        pal.setColor(QPalette::Text, toQColor(t_.ForeColor));
        e->setPalette(pal);
        e->setVisible(t_.Visible);
        e->setEnabled(t_.Enabled);
    }

  private:
    TextBox& t_;
    QLineEdit* edit_;
    bool syncing_ = false;
};

} // namespace

TextBox::TextBox(Container& parent) : TextControl(parent) {
    Access::setPeer(*this, std::make_unique<TextBoxPeer>(*this, parent));
    // A null pointer stands for every property, so the new widget starts with all of them, the
    // text included.
    peerOf(*this).changed(nullptr);
    restack(parent);
}

void TextBox::SetFocus() {
    QLineEdit* e = static_cast<TextBoxPeer&>(peerOf(*this)).edit();
    e->setFocus(Qt::OtherFocusReason);
    // Selected text is replaced by the next key typed.
    e->selectAll();
}

} // namespace forms
