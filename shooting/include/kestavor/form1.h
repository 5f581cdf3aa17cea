// Form1: the game window of kestavor. All play happens on it; the state of play lives in
// GameModule and outlives the window.
#pragma once

#include "forms/forms.h"

class Form1 : public forms::Form {
  public:
    Form1();

    // Controls in stacking order, front first: a control declared later stands behind those
    // declared before it, and the front one where two overlap takes the mouse.

    // final-score panel
    forms::Frame Frame3{*this};
    forms::CommandButton Command3{Frame3};
    forms::Label Label23{Frame3};
    forms::Label Label22{Frame3};
    forms::Label Label21{Frame3};
    forms::Label Label20{Frame3};
    // best-score panel
    forms::Frame Frame2{*this};
    forms::CommandButton Command2{Frame2};
    forms::Label Label19{Frame2};
    forms::Label Label18{Frame2};
    forms::Label Label17{Frame2};
    forms::Label Label16{Frame2};
    // name-entry panel
    forms::Frame Frame1{*this};
    forms::CommandButton Command1{Frame1};
    forms::TextBox Text1{Frame1};
    forms::Label Label15{Frame1};
    forms::Label Label14{Frame1};

    forms::Timer Timer3{*this};
    forms::Timer Timer2{*this};
    forms::Gauge Gauge1{*this};
    forms::Timer Timer1{*this};
    forms::ControlArray<forms::Image> Image18{*this, 14};
    forms::Label Label13{*this};
    forms::Image Image19{*this};
    forms::Image Image17{*this};
    forms::Label Label12{*this};
    forms::Image Image16{*this};
    forms::Image Image15{*this};
    forms::Image Image14{*this};
    forms::Image Image13{*this};
    forms::Label Label11{*this};
    forms::Line Line3{*this};
    forms::Label Label10{*this};
    forms::Label Label9{*this};
    forms::Label Label8{*this};
    forms::Shape Shape3{*this};
    forms::Label Label7{*this};
    forms::Image Image12{*this};
    forms::Image Image11{*this};
    forms::Image Image10{*this};
    forms::Label Label6{*this};
    forms::Label Label5{*this};
    forms::Image Image9{*this};
    forms::Shape Shape2{*this};
    forms::Shape Shape1{*this};
    forms::Image Image8{*this};
    forms::Label Label4{*this};
    forms::Label Label3{*this};
    forms::Line Line2{*this};
    forms::ControlArray<forms::Image> Image7{*this, 16};
    forms::Image Image6{*this};
    forms::Image Image5{*this};
    forms::Image Image4{*this};
    forms::Image Image2{*this};
    forms::Image Image1{*this};
    forms::Label Label2{*this};
    forms::Label Label1{*this};
    forms::Line Line1{*this};
    forms::Image Image3{*this};

    // Menus in menu-bar order.
    forms::Menu game{*this, "&Game"};
    forms::Menu ShowScores{game, "&High Score"};
    forms::Menu new_{game, "&New"};
    forms::Menu junk{game, "-"};
    forms::Menu quit{game, "&Quit"};
    forms::Menu pause{*this, "&Pause"};
    forms::Menu help{*this, "&Help"};
    forms::Menu instructions{help, "&Instructions"};
    forms::Menu morejunk{help, "-"};
    forms::Menu about{help, "&About"};

    // The form
    void Form_Load();
    void Form_MouseMove(int Button, int Shift, float X, float Y);
    // Menus
    void new_Click();
    void pause_Click();
    void quit_Click();
    void ShowScores_Click();
    void instructions_Click();
    void about_Click();
    // The ticks
    void Timer1_Timer();
    void Timer2_Timer();
    void Timer3_Timer();
    // Shots and hits
    void Image3_MouseDown(int Button, int Shift, float X, float Y);
    void Image7_Click(int Index);
    void Image15_Click();
    void Image18_Click(int Index);
    void Label11_Click();
    // The panels' Ok buttons
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    // Hints
    void Label12_MouseMove(int Button, int Shift, float X, float Y);
    void Label2_MouseMove(int Button, int Shift, float X, float Y);
    void Label1_MouseMove(int Button, int Shift, float X, float Y);
    void Label7_MouseMove(int Button, int Shift, float X, float Y);
    void Gauge1_MouseMove(int Button, int Shift, float X, float Y);
    void Label4_MouseMove(int Button, int Shift, float X, float Y);
    void Label3_MouseMove(int Button, int Shift, float X, float Y);
    void Image8_MouseMove(int Button, int Shift, float X, float Y);
    void Label5_Click();
    void Image9_Click();
    void Label6_MouseMove(int Button, int Shift, float X, float Y);

    // The design pictures of the field and of an unbroken light, which New puts back.
    forms::Picture FieldPicture;
    forms::Picture LightPicture;

  private:
    void designLayout();
    void bindEvents();
};

// The game form as GameModule and the other forms address it: the loaded one, or a fresh one in
// its design state when none is loaded.
inline Form1& TheForm1() {
    return forms::Load<Form1>();
}

// Hint texts of the header band.
namespace Form1Hints {
inline constexpr const char* Welcome = "Welcome to Chicken Kestavor by Tamsin Varga. Choose New "
                                       "from the Game menu and blast the chickens "
                                       "before they land!";
inline constexpr const char* Credit = "That's me.";
inline constexpr const char* Title =
    "Chicken kestavor was created as an attempt to include more farm animals in computer games.";
inline constexpr const char* Gauge = "The Zevoz-e-varud detects the amount of chicken activity, "
                                     "when the activity gets to 30 the game will end.";
inline constexpr const char* Score = "The Score is calculated by the number of hits you get, "
                                     "either chickens, ducks, or the lights on the egg base.";
inline constexpr const char* Misses = "Misses is the number of chickens that have excaped you.";
} // namespace Form1Hints
