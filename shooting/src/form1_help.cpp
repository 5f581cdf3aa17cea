// Help > Instructions and Help > About open their own forms beside the game window.
#include "kestavor/form1.h"
#include "kestavor/forms_help.h"

void Form1::instructions_Click() {
    kestavor::ShowInstructions();
}
void Form1::about_Click() {
    kestavor::ShowAbout();
}
