// The story form: three dated story pages, then the title page on which the dancing chickens
// loop in the black band. Its fourth "Continue" opens the game form.
#pragma once

#include "forms/forms.h"

#include <cstdint>

class Form2 : public forms::Form {
  public:
    Form2();

    // Front first. The three dance frames lie over the title page's black band.
    forms::PictureBox Picture3{*this};
    forms::PictureBox Picture2{*this};
    forms::PictureBox Picture1{*this};
    forms::Timer Timer1{*this};
    forms::CommandButton Command1{*this};
    forms::Image Image4{*this};
    forms::Image Image3{*this};
    forms::Image Image2{*this};
    forms::Image Image1{*this};

    // "Continue" presses so far, and the dance's step (1 to 4, back to 0 after 4).
    std::int16_t StoryPage = 0;
    std::int16_t StoryFrame = 0;

    void Form_Load();
    void Command1_Click();
    void Timer1_Timer();
};
