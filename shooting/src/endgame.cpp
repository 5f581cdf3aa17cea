// The end of a game. For now a game simply stops where it ended; the end-of-game panels, the
// high score and the ending forms come here.
#include "kestavor/form1.h"
#include "kestavor/gamemodule.h"

namespace GameModule {

namespace {
void StopPlay() {
    Form1& f = TheForm1();
    f.Timer1.Enabled = false;
    f.Timer2.Enabled = false;
    f.Timer3.Enabled = false;
    RunState = 2;
    // An ended game cannot be resumed by Pause.
    GameInPlay = 0;
}
} // namespace

void WinGame() { StopPlay(); }
void LoseGame() { StopPlay(); }

void ShowHighScore() {}

} // namespace GameModule

// The panels' Ok buttons.
void Form1::Command1_Click() {}
void Form1::Command2_Click() {}
void Form1::Command3_Click() {}
