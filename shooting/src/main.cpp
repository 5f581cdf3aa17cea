// kestavor's entry: starts the forms run time on the splash form.
#include "forms/forms.h"
#include "kestavor/forms_splash.h"

// The program starts on the splash; each form hands over to the next, and the program ends
// when its last window closes.
int main(int argc, char** argv) {
    forms::Initialize(argc, argv);
    forms::Load<Quendar>().Show();
    return forms::Run();
}
