// Centring a form on the screen and loading the game's own pictures.
#include "kestavor/forms_common.h"

namespace kestavor {

void CentreForm(forms::Form& form) {
    form.Left = (forms::Screen.Width - form.Width) / 2;
    form.Top = (forms::Screen.Height - form.Height) / 2;
}

forms::Picture ArtPicture(const std::string& name, int width, int height) {
    return forms::LoadPicture(":/kestavor/" + name + ".svg", width, height);
}

} // namespace kestavor
