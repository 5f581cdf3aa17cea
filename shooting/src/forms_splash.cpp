// Quendar, the splash form: its two pages and the hand-over to the story form.
#include "kestavor/forms_splash.h"

#include "kestavor/forms_common.h"
#include "kestavor/forms_story.h"

using kestavor::ArtPicture;

Quendar::Quendar() {
    Caption = "Quendar Software";
    ControlBox = false;
    MinButton = false;
    BackColor = forms::vbWindowBackground;
    SetClientSize(399, 298);
    Picture = ArtPicture("splash1", 400, 300);

    Command2.Move(8, 220, 89, 41);
    Command2.Caption = "Continue";
    Command2.SetFont("MS Sans Serif", 9.75, true);
    Command2.Visible = false;

    Command1.Move(10, 220, 89, 41);
    Command1.Caption = "Continue";
    Command1.SetFont("MS Sans Serif", 9.75, true);

    Image1.Move(88, 136, 400, 300);
    Image1.Picture = ArtPicture("splash2", 400, 300);
    Image1.Visible = false;

    OnLoad = [this] { Form_Load(); };
    Command1.OnClick = [this] { Command1_Click(); };
    Command2.OnClick = [this] { Command2_Click(); };
}

void Quendar::Form_Load() {
    kestavor::CentreForm(*this);
    Command1.Visible = true;
    Command2.Visible = false;
    Command1.Enabled = true;
    Command2.Enabled = false;
}

void Quendar::Command1_Click() {
    Picture = Image1.Picture;
    Command2.Enabled = true;
    Command1.Enabled = false;
    Command2.Visible = true;
    Command1.Visible = false;
}

void Quendar::Command2_Click() {
    // Load the next form before this one goes, so there is never a moment with no window.
    Form2& story = forms::Load<Form2>();
    Hide();
    story.Show();
    forms::Unload(*this);
}
