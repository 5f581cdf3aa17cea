// The layer's own controls: status bar, and the dialog controls (buttons, statics, trackbar).
#pragma once

#include "core.h"
#include "resources_internal.h"

namespace win32::controls {

void registerClasses(); // idempotent

// A status bar's parts (right edges, -1 for the last reaching the edge), texts and simple mode.
struct StatusData : core::ControlData {
    std::vector<int> rights{-1};
    std::vector<std::string> texts{""};
    std::vector<UINT> types{0};
    bool simple = false;
    std::string simpleText;
};
StatusData* statusData(HWND hwnd); // null when hwnd is no status bar
int statusHeight();
void registerStatusBar();
void registerDialogControls();

} // namespace win32::controls

namespace win32::dialogs {
void reset(); // ends every modal loop's record and drops the hook
// Called once a modal dialog is open and on every round of its loop in tests.
void setHook(std::function<void(HWND dialog)> hook);
} // namespace win32::dialogs
