// The splash form: the maker's title page, then the author's page, each with its "Continue".
// The program starts on it; its second "Continue" hands over to the story form.
#pragma once

#include "forms/forms.h"

class Quendar : public forms::Form {
  public:
    Quendar();

    // Front first. The two buttons lie 2 pixels apart, so the one "Continue" seems to stay put
    // when the page turns.
    forms::CommandButton Command2{*this};
    forms::CommandButton Command1{*this};
    // Never shown: it holds page two until the first "Continue" puts it on the form.
    forms::Image Image1{*this};

    void Form_Load();
    void Command1_Click();
    void Command2_Click();
};
