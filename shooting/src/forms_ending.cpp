// Form3 and Form4, the ending forms: their layout, the dance loop and their "Continue".
#include "kestavor/forms_ending.h"

#include "kestavor/form1.h"
#include "kestavor/forms_common.h"
#include "kestavor/gamemodule.h"

using kestavor::ArtPicture;

namespace {

// What both ending forms share: caption, border, the framed background and "Continue".
void designEnding(forms::Form& form, int clientWidth, int clientHeight,
                  forms::CommandButton& continueButton) {
    form.Caption = "Chicken Kestavor";
    form.ControlBox = false;
    form.MinButton = false;
    form.BackColor = forms::vbWindowBackground;
    form.SetClientSize(clientWidth, clientHeight);
    form.Picture = ArtPicture("frame", 640, 480);

    continueButton.Move(64, 400, 513, 49);
    continueButton.Caption = "Continue";
    continueButton.SetFont("MS Serif", 24, true);
}

// A fresh, idle game form in place of the ending form; the ending form's timer stops as it
// unloads.
void backToGame(forms::Form& ending) {
    // The game form is loaded before the ending form hides. Unloading comes last because ending
    // refers to the very form whose click handler is still running.
    Form1& game = forms::Load<Form1>();
    ending.Hide();
    game.Show();
    forms::Unload(ending);
}

} // namespace

Form3::Form3() {
    designEnding(*this, 640, 459, Command1);

    const struct {
        forms::PictureBox& box;
        int left;
        const char* art;
    } frames[] = {{Picture3, 168, "dance3"}, {Picture2, 184, "dance2"}, {Picture1, 192, "dance1"}};
    for (const auto& f : frames) {
        f.box.Move(f.left, 264, 252, 102);
        f.box.BorderStyle = forms::vbFixedSingle;
        f.box.AutoSize = true;
        f.box.Picture = ArtPicture(f.art, 250, 100);
    }

    // Enabled at design: the dance runs from the moment the form loads.
    Timer1.Interval = 150;
    Timer1.Enabled = true;

    Image1.Move(115, 85, 400, 300);
    Image1.Picture = ArtPicture("loss", 400, 300);

    OnLoad = [this] { Form_Load(); };
    Timer1.OnTimer = [this] { Timer1_Timer(); };
    Command1.OnClick = [this] { Command1_Click(); };
}

// All three dance boxes start hidden with the count at 0, so only the large picture shows until
// the first tick brings up Picture1.
void Form3::Form_Load() {
    kestavor::CentreForm(*this);
    LossFrame = 0;
    Image1.Visible = true;
    Picture1.Visible = false;
    Picture2.Visible = false;
    Picture3.Visible = false;
}

// Plays the boxes back and forth as 1, 2, 3, 2 and round again, four ticks to a cycle. Each case
// hides only the box shown one step earlier, so the cases rely on running in order: case 1 hides
// Picture2 because case 4 left it up.
void Form3::Timer1_Timer() {
    LossFrame += 1;
    switch (LossFrame) {
    case 1:
        Picture1.Visible = true;
        Picture2.Visible = false;
        break;
    case 2:
        Picture2.Visible = true;
        Picture1.Visible = false;
        break;
    case 3:
        Picture3.Visible = true;
        Picture2.Visible = false;
        break;
    case 4:
        Picture2.Visible = true;
        Picture3.Visible = false;
        // Back to 0 and not 1, since the next tick adds one before the switch. Without the reset
        // the count would reach 5, fall to default, and the dance would stand still on Picture2.
        LossFrame = 0;
        break;
    default:
        break;
    }
}

void Form3::Command1_Click() {
    backToGame(*this);
}

Form4::Form4() {
    designEnding(*this, 639, 461, Command1);

    Timer1.Interval = 150;
    Timer1.Enabled = true;

    // Both farmer pictures fill the same rectangle, so swapping their visibility reads as one
    // moving figure.
    Image3.Move(176, 272, 300, 100);
    Image3.Picture = ArtPicture("farmer2", 300, 100);
    Image2.Move(176, 272, 300, 100);
    Image2.Picture = ArtPicture("farmer1", 300, 100);

    Image1.Move(120, 88, 400, 300);
    Image1.Picture = ArtPicture("win", 400, 300);

    OnLoad = [this] { Form_Load(); };
    Timer1.OnTimer = [this] { Timer1_Timer(); };
    Command1.OnClick = [this] { Command1_Click(); };
}

void Form4::Form_Load() {
    kestavor::CentreForm(*this);
    // WinFrame belongs to GameModule and outlives the form. If an earlier Form4 closed after an
    // odd tick it still holds 1, and without this reset the next dance would begin at case 2.
    GameModule::WinFrame = 0;
    Image1.Visible = true;
    Image2.Visible = false;
    Image3.Visible = false;
}

void Form4::Timer1_Timer() {
    using GameModule::WinFrame;
    WinFrame += 1;
    switch (WinFrame) {
    case 1:
        Image2.Visible = true;
        Image3.Visible = false;
        break;
    case 2:
        Image3.Visible = true;
        Image2.Visible = false;
        WinFrame = 0;
        break;
    default:
        break;
    }
}

void Form4::Command1_Click() {
    backToGame(*this);
}
