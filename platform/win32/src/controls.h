// The layer's own controls: status bar, and the dialog controls (buttons, statics, trackbar).
#pragma once

#include "core.h"
#include "resources_internal.h"

namespace win32::controls {

void registerClasses(); // idempotent
int statusHeight();
void registerStatusBar();
void registerDialogControls();

} // namespace win32::controls
