// kestavor's game form in its last wave, as a game reaches it, kept in play: the countdown and the
// misses that would end it are put back every second. For bench/idle_cpu.sh.
#include "kestavor/form1.h"
#include "kestavor/gamemodule.h"

#include "host/host.h"

int main(int argc, char** argv) {
    using namespace GameModule;
    forms::Initialize(argc, argv);
    Form1& f = TheForm1();
    f.Show();
    f.new_Click();
    // What the banner of the last wave hands over to the game tick.
    Wave = 8;
    Hits = 150;
    f.Timer2.Enabled = false;
    f.Timer1.Interval = 40;
    f.Timer1.Enabled = true;
    PlayPhase = 1;
    StartEggBase();
    host::addTimer(1000, [] {
        Form1& form = TheForm1();
        form.Label13.Caption = "35";
        Misses = 0;
        form.Gauge1.Value = 0;
    });
    return forms::Run();
}
