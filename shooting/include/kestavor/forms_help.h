// The instructions form Form5 and the about form Form6, and the two Help menu commands of the
// game form that open them beside the game window.
#pragma once

#include "forms/forms.h"

class Form5 : public forms::Form {
  public:
    Form5();

    forms::Label Label1{*this};
    forms::Image Image2{*this};
    forms::Image Image1{*this};

    void Form_Load();
};

class Form6 : public forms::Form {
  public:
    Form6();

    // From the top of the form down.
    forms::Image Image1{*this};
    forms::Image Image2{*this};
    forms::Label Label1{*this};
    forms::Label Label13{*this};
    forms::Label Label2{*this};
    forms::Label Label14{*this};
    forms::Shape Shape1{*this};
    forms::Label Label3{*this};
    forms::Label Label4{*this};
    forms::Label Label5{*this};
    forms::Label Label6{*this};
    forms::Label Label7{*this};
    forms::Label Label8{*this};
    forms::Label Label9{*this};
    forms::Label Label10{*this};
    forms::Label Label11{*this};
    forms::Label Label12{*this};
    forms::Label Label15{*this};
    forms::Label Label16{*this};

    void Form_Load();
};

namespace kestavor {

// Help > Instructions and Help > About of the game form: open the form beside the game window
// (never a second one) unless a game is being played.
void ShowInstructions();
void ShowAbout();

} // namespace kestavor
