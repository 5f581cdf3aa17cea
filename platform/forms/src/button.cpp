// Command buttons: real push buttons whose click runs OnClick.
#include "forms/forms.h"

#include "internal.h"

#include <QPushButton>

#include <algorithm>

namespace forms {
namespace {

using namespace detail;

class ButtonPeer : public Peer {
  public:
    // The button is a Qt child of the parent's surface but deleted here, so the peer has to go
    // before that surface does.
    ButtonPeer(CommandButton& b, Container& parent)
        : Peer(b), b_(b), button_(new QPushButton(Access::surface(parent))) {
        button_->setFocusPolicy(Qt::StrongFocus);
        QObject::connect(button_, &QPushButton::clicked, [this] {
            Form& f = b_.form();
            if (f.isUnloaded())
                return;
            // The guard keeps the form from being deleted while OnClick runs, even when the
            // handler unloads it.
            FormGuard guard(f);
            if (b_.OnClick)
                b_.OnClick();
        });
    }
    ~ButtonPeer() override { delete button_; }

    QWidget* widget() override { return button_; }

    void changed(const void*) override {
        button_->setGeometry(b_.Left, b_.Top, std::max(0, b_.Width()), std::max(0, b_.Height()));
        button_->setText(QString::fromStdString(b_.Caption));
        button_->setFont(makeFont(b_.FontName, b_.FontSize, b_.FontBold));
        button_->setVisible(b_.Visible);
        button_->setEnabled(b_.Enabled);
    }

  private:
    CommandButton& b_;
    QPushButton* button_;
};

} // namespace

CommandButton::CommandButton(Container& parent) : TextControl(parent) {
    Access::setPeer(*this, std::make_unique<ButtonPeer>(*this, parent));
    // A control reports no changes until it has a peer, so its properties are pushed once by hand;
    // restack then fits the new widget into the stacking order.
    peerOf(*this).changed(nullptr);
    restack(parent);
}

} // namespace forms
