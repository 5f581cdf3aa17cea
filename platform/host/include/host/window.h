// Top-level windows that show a pixel surface: a native frame with an optional menu bar above a
// client area that displays pixels the layer above keeps, and reports input back to it. Also the
// help viewer. Game code never includes this.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace host {

struct PixelView {
    const std::uint32_t* pixels = nullptr; // 0x00RRGGBB, row by row
    int width = 0;
    int height = 0;
};

enum class MouseKind { Press, Release, Move, DoubleClick };
// Buttons and modifiers use the classic mouse-key numbering: left 1, right 2, shift 4, control 8,
// middle 16.
struct WindowHooks {
    std::function<PixelView()> pixels;
    std::function<void(MouseKind kind, int button, int x, int y, unsigned keys)> mouse;
    // Keys use the classic virtual-key numbering (Return 13, Escape 27, Tab 9, arrows 37 to 40,
    // ...).
    std::function<void(bool down, int virtualKey, bool shift, bool alt)> key;
    std::function<void()> close;
    std::function<void(int width, int height)> resized;        // client area; 0 x 0 when minimised
    std::function<void(bool maximised, bool minimised)> state; // told before the resize it brings
    std::function<void(int x, int y)> moved;
    std::function<void(unsigned id)> command;
    // A menu entry is highlighted: a command (its id) or a popup (its index in the bar).
    std::function<void(unsigned idOrIndex, bool popup)> highlight;
    std::function<void()> menuClosed;
};

struct MenuEntry {
    std::string text; // '&' marks the mnemonic
    unsigned id = 0;
    bool separator = false;
    std::vector<MenuEntry> items; // a popup when not empty
};

// ownerId: the window this one stays above and is modal to (0 for none).
int createWindow(WindowHooks hooks, int ownerId);
void destroyWindow(int id);
// mode: 0 normal, 1 maximised, 2 minimised.
void showWindow(int id, int mode);
void hideWindow(int id);
void setWindowTitle(int id, const std::string& title);
void setWindowClientSize(int id, int width, int height);
void setWindowPosition(int id, int x, int y);
void setWindowResizable(int id, bool resizable);
// The buttons of the frame's caption, as the window manager is asked to draw them: the close box
// (with the window menu), minimise and maximise. A window without a minimise button is never left
// minimised, even where the window manager draws the button regardless. Set before the first show.
void setWindowButtons(int id, bool closeBox, bool minimise, bool maximise);
void setWindowEnabled(int id, bool enabled);
void setWindowMenu(int id, const std::vector<MenuEntry>& bar);
void setWindowIcon(int id, const std::uint32_t* argb, int width, int height);
// Shows the changed client pixels at once, even when the program blocks right after.
void repaintWindow(int id, int x, int y, int width, int height);
// Asks for the client pixels to be shown on the event loop's next turn (changes coalesce).
void updateWindow(int id, int x, int y, int width, int height);
int windowMenuBarHeight(int id);
void startWindowResize(int id); // the size grip: the user drags the bottom-right corner
QWidget* windowWidget(int id);

// The help viewer: one window showing a title and a text (the file's text or the viewer's own
// message about a file it cannot show). It opens centred over the owner window (ownerId, 0 for
// the screen); asked for again while open, it keeps its place and comes forward with the focus.
void showHelpViewer(int ownerId, const std::string& title, const std::string& text);
void closeHelpViewer();
QWidget* helpViewer(); // null until the first request

} // namespace host
