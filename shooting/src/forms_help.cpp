// Form5 and Form6, the instructions and about forms, and the commands that open them.
#include "kestavor/forms_help.h"

#include "kestavor/forms_common.h"
#include "kestavor/gamemodule.h"

#include <string>

using kestavor::ArtPicture;

namespace {

// Fixed single border with a close box, nothing else.
void designHelpForm(forms::Form& form, const char* caption, int clientWidth, int clientHeight) {
    form.Caption = caption;
    form.ControlBox = true;
    form.MinButton = false;
    form.BackColor = forms::vbWindowBackground;
    form.SetClientSize(clientWidth, clientHeight);
}

void designImage(forms::Image& image, int left, int top, const char* art) {
    image.Move(left, top, 32, 32);
    image.Picture = ArtPicture(art, 32, 32);
}

void designLabel(forms::Label& label, int left, int top, int width, int height,
                 const std::string& caption, double points = 8.25) {
    label.Move(left, top, width, height);
    label.Caption = caption;
    // Labels overlap one another and, on Form6, share their place with Shape1; an opaque
    // background could cover what lies behind.
    label.BackStyle = forms::vbTransparent;
    label.Alignment = forms::vbCenter;
    label.WordWrap = true;
    label.SetFont("MS Sans Serif", points, true);
}

// Only ever one of each: a second choice of the menu brings back the open one.
template <class F> void openBeside() {
    // While RunState is 1 the command returns quietly, with no message and nothing loaded. EndGame
    // sets it to 2, so the help forms can open again once a game has ended.
    if (GameModule::RunState == 1)
        return;
    forms::Load<F>().Show();
}

} // namespace

Form5::Form5() {
    designHelpForm(*this, "Instructions", 313, 244);
    // The text spans 64 to 249 across, which leaves room for the chickens at 24 to 56 and 256 to
    // 288. Longer wording must still wrap within the height of 201.
    designLabel(Label1, 64, 24, 185, 201,
                "The object of chicken kestavor is to destroy as many chickens as possible, and "
                "let as few as possible land,  the game uses the mouse and the left mouse button "
                "to fire at the chickens. Speed and difficulty will increase as the number of "
                "chickens you shoot increases untill you reach the final level, level 8, where "
                "you must destroy the lights on the egg base before time runs out and the base "
                "self destructs, or 30 chickens land.");
    designImage(Image2, 256, 16, "chicken2");
    designImage(Image1, 24, 16, "chicken1");
    OnLoad = [this] { Form_Load(); };
}

// Centring waits for the load because it works from the form's Width and Height, which the
// constructor has settled by then through SetClientSize.
void Form5::Form_Load() {
    kestavor::CentreForm(*this);
}

Form6::Form6() {
    designHelpForm(*this, "About", 311, 276);
    designImage(Image1, 16, 16, "duck2");
    designImage(Image2, 264, 16, "duck1");
    designLabel(Label1, 56, 8, 201, 25, "Chicken Kestavor", 12);
    designLabel(Label13, 56, 24, 209, 17, "Version 1.0", 9.75);
    designLabel(Label2, 48, 40, 209, 17, "A game by Tamsin Varga", 9.75);
    designLabel(Label14, 48, 56, 209, 17, "Quendar Software", 9.75);
    // Spans 80 to 113 down, exactly the rows of Label3 (80 to 97) and Label4 (96 to 113), so
    // moving those rows means moving the shape too.
    Shape1.Move(24, 80, 273, 33);
    // Rows from here are 17 high and mostly 16 apart, with steps of 24 at 120 and 240 to set
    // groups apart. The last ends at 256 + 17 = 273, inside the client height of 276, so another
    // row needs a taller form.
    designLabel(Label3, 8, 80, 297, 17, "Written in C++ with Qt 6");
    designLabel(Label4, 8, 96, 297, 17, "Forms and needle gauge: our own");
    designLabel(Label5, 8, 120, 297, 17, "Programming: Tamsin Varga");
    designLabel(Label6, 8, 136, 297, 17, "Game idea: Tamsin Varga");
    designLabel(Label7, 8, 152, 297, 17, "Graphics: Tamsin Varga");
    designLabel(Label8, 8, 168, 297, 17, "Sound effects: Tamsin Varga");
    designLabel(Label9, 8, 184, 297, 17, "Visual design: Quendar Software");
    designLabel(Label10, 8, 200, 297, 17, "Playtesting: the folks of Dry Creek");
    designLabel(Label11, 8, 216, 297, 17, "Version 1.0 completed Dec. 30, 1995");
    designLabel(Label12, 8, 216, 297, 17, "");
    designLabel(Label15, 8, 240, 297, 17, "No chickens were harmed in making this game.");
    designLabel(Label16, 8, 256, 297, 17, "Tamsin Varga for Quendar Software");
    OnLoad = [this] { Form_Load(); };
}

void Form6::Form_Load() {
    kestavor::CentreForm(*this);
}

namespace kestavor {

// The RunState check sits in openBeside, so the menu handlers can call this at any time.
void ShowInstructions() {
    openBeside<Form5>();
}
void ShowAbout() {
    openBeside<Form6>();
}

} // namespace kestavor
