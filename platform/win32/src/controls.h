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
    // The last few pictures painted: an update area's pixels, keyed by everything they depend on.
    struct Painted {
        std::string key;
        RECT area{};
        std::vector<std::uint32_t> pixels;
    };
    std::vector<Painted> painted; // the most recent last
};
StatusData* statusData(HWND hwnd); // null when hwnd is no status bar
int statusHeight();
void registerStatusBar();
void registerDialogControls();

} // namespace win32::controls

namespace win32::dialogs {
void reset(); // forgets every modal loop's record
// The newest modal dialog whose loop is still running, or null.
HWND activeModal();
// Ends a modal dialog as Esc would: its Cancel command, and EndDialog when that did not end it.
void cancel(HWND dialog);
} // namespace win32::dialogs
