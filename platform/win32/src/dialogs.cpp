// The dialog manager (filled in by the next slice).
#include "controls.h"

namespace win32::controls {
void registerDialogControls() {}
} // namespace win32::controls

namespace win32::dialogs {
void reset() {}
} // namespace win32::dialogs
