// The ending forms that replace the game form when a game ends: Form3 after a loss, Form4 after
// a win. Each loops its dance over its page until "Continue" brings back a fresh game form.
#pragma once

#include "forms/forms.h"

#include <cstdint>

class Form3 : public forms::Form {
  public:
    Form3();

    // Front first. The frames stand at different x, so the row of dancers shifts sideways.
    forms::PictureBox Picture3{*this};
    forms::PictureBox Picture2{*this};
    forms::PictureBox Picture1{*this};
    forms::Timer Timer1{*this};
    forms::CommandButton Command1{*this};
    forms::Image Image1{*this};

    // The dance's step: 1 to 4, back to 0 after 4.
    std::int16_t LossFrame = 0;

    void Form_Load();
    void Timer1_Timer();
    void Command1_Click();
};

// Its animation step lives in GameModule::WinFrame.
class Form4 : public forms::Form {
  public:
    Form4();

    // Front first.
    forms::CommandButton Command1{*this};
    forms::Timer Timer1{*this};
    forms::Image Image3{*this};
    forms::Image Image2{*this};
    forms::Image Image1{*this};

    void Form_Load();
    void Timer1_Timer();
    void Command1_Click();
};
