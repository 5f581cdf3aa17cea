// Hooks for tests only; the games never call them. Use them with host::testing::useVirtualClock()
// (timers then tick by host::testing::advance).
#pragma once

#include "forms/forms.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace forms::testing {

// Mouse input at a position of the form's client area, as the player's mouse would give it: it
// goes to the front control there that takes the mouse (stacking order; invisible controls,
// lines and shapes let it through; a disabled control swallows it), else to the bare form.
// press then release over the same control makes a Click (left button only).
void press(Form& form, int x, int y, int button = vbLeftButton, int shift = 0);
void release(Form& form, int x, int y, int button = vbLeftButton, int shift = 0);
void click(Form& form, int x, int y, int button = vbLeftButton, int shift = 0);
void move(Form& form, int x, int y, int button = 0, int shift = 0);

// What takes the mouse at that position: a control, the form itself (bare form), or nullptr
// when a disabled control swallows it.
Object* mouseTargetAt(Form& form, int x, int y);

// Chooses a menu entry as the player would; false (and nothing runs) when it or its parent is
// disabled or invisible.
bool chooseMenu(Menu& menu);
// A click on the form's window, as the player would give it: the form comes to the front and
// takes the focus.
void activate(Form& form);
// The form whose window has the focus, or nullptr.
Form* activeForm();
// The close box: the same path as the player's (no close box: nothing happens). True when the
// form unloaded.
bool closeBox(Form& form);
// As though the player typed: sets the text box's text and runs OnChange.
void typeText(TextBox& box, const std::string& text);

// The client area's pixels, every control drawn in stacking order.
struct Snapshot {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb; // 0xAARRGGBB, row by row
    std::uint32_t pixel(int x, int y) const { return argb.at(std::size_t(y) * width + x); }
    // The pixel as a forms::Color (red | green << 8 | blue << 16).
    Color color(int x, int y) const;
    bool savePng(const std::string& path) const;
};
Snapshot render(Form& form);
// The client area as the form's window last put it on the screen: only what was repainted since
// an earlier look has changed. After DoEvents() it matches render() when every change repainted
// where it showed. Empty (0 x 0) for a form that is not shown.
Snapshot presented(Form& form);
// A whole form as the screen would show it, menu bar included.
bool saveWindowPng(Form& form, const std::string& path);
// The widget that shows the form's client area, for benchmarks that watch what reaches the screen.
QWidget* clientWidget(Form& form);

// What App.Path and AppDataPath() report; empty puts back the real one.
void setAppPath(const std::string& path);
void setAppDataPath(const std::string& path);
// What the password database gives as the account's home (empty: the account has none), for
// AppDataFolder() when HOME is unset or empty; nullopt puts back the real lookup.
void setAccountHome(std::optional<std::string> home);
// What SecondsSinceMidnight() reports from now on (the virtual clock's time is added).
void setTimeOfDay(float seconds);
// Numbers that Rnd() returns first, in order, before the generator's own.
void queueRnd(std::vector<double> values);
// How many numbers Rnd() has given since the last resetRndCount().
long rndDraws();
void resetRndCount();

// Unloads every form at once, without their events, and deletes them; forgets End().
void unloadAll();
// True once End() ran.
bool programEnded();

} // namespace forms::testing
