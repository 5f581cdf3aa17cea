#include "forms/forms.h"
#include "kestavor/form1.h"

int main(int argc, char** argv) {
    forms::Initialize(argc, argv);
    TheForm1().Show();
    return forms::Run();
}
