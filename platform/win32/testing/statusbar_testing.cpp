// Test hooks of the status bar: its parts and texts.
#include "controls.h"

#include "win32/testing.h"

namespace win32::testing {

// Reads the data behind a status bar and returns copies, so a result already taken keeps its
// values when the bar changes. A window without such data gives an empty list, false or empty
// text.
std::vector<int> statusParts(HWND status) {
    auto* d = controls::statusData(status);
    return d ? d->rights : std::vector<int>{};
}
std::vector<std::string> statusTexts(HWND status) {
    auto* d = controls::statusData(status);
    return d ? d->texts : std::vector<std::string>{};
}
bool statusIsSimple(HWND status) {
    auto* d = controls::statusData(status);
    return d && d->simple;
}
std::string statusSimpleText(HWND status) {
    auto* d = controls::statusData(status);
    return d ? d->simpleText : std::string();
}

} // namespace win32::testing
