// Small pieces the splash, story, ending and help forms share.
#pragma once

#include "forms/forms.h"

#include <string>

namespace kestavor {

// Puts the form in the middle of the whole screen by its outer size (border and caption
// included). Every form of the game does this when it loads, so none opens where it last stood.
void CentreForm(forms::Form& form);

// One of the game's own pictures, rendered at width x height: ":/kestavor/<name>.svg".
forms::Picture ArtPicture(const std::string& name, int width, int height);

} // namespace kestavor
