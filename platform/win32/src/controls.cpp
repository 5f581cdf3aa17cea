#include "controls.h"

namespace win32::controls {

void registerClasses() {
    registerStatusBar();
    registerDialogControls();
}

} // namespace win32::controls
