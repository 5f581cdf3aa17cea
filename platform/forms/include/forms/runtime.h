// The run-time library beside the forms: program folder, screen, event serving, the time of day,
// random numbers, text and number conversion, the files' code page, file facts, boxes, End.
#pragma once

#include "host/ended.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace forms {

// ---- the program and the screen

// The program's folder (the one
// holding the executable), without a closing separator: `App.Path + "\\Dirid.sco"`. The file
// functions below take "\" as a folder separator.
struct AppPath {
    std::string operator()() const;
    operator std::string() const { return (*this)(); }
    friend std::string operator+(const AppPath& a, const std::string& b) { return a() + b; }
};
struct AppObject {
    AppPath Path;
};
inline constexpr AppObject App{};

// The user's data folder for this program: $XDG_DATA_HOME when it is an absolute path, else
// ".local/share" in the home folder, then the program's name. The home folder is $HOME, or the
// account's home from the password database when HOME is unset or empty; it must be an existing
// folder other than the root. Nothing is created: the folder may not exist yet. path is empty
// when there is no usable home, and why then says so in words fit for a message.
struct DataFolder {
    std::string path;
    std::string why;
};
DataFolder AppDataFolder();
// AppDataFolder().path.
std::string AppDataPath();

// The whole screen, in pixels: `Screen.Width`, `Screen.Height`.
struct ScreenWidth {
    int operator()() const;
    operator int() const { return (*this)(); }
};
struct ScreenHeight {
    int operator()() const;
    operator int() const { return (*this)(); }
};
struct ScreenObject {
    ScreenWidth Width;
    ScreenHeight Height;
};
inline constexpr ScreenObject Screen{};

// ---- serving events

// Handles every
// pending event of the program (input, timers, painting) and returns. Returns the number of loaded
// forms.
int DoEvents();
// The panel wait: serves the event queue, blocking while nothing happens (it never spins), until
// done() holds. Handlers of every form run inside it. Example:
//     WaitScorePanel = 1;
//     forms::WaitUntil([] { return WaitScorePanel != 1; });
void WaitUntil(const std::function<bool()>& done);

// Ends the program at once: no further handler runs, no wait goes on, nothing is written.
// Every form is unloaded at once, without its events; under the test clock ProgramEnded is then
// thrown instead of exiting.
using ProgramEnded = host::ProgramEnded;
[[noreturn]] void End();

// A message box owned by the active form, with the button and icon flags below; returns the
// answer (vbOK ... vbNo) of the button pressed.
constexpr int vbOKOnly = 0, vbOKCancel = 1, vbYesNoCancel = 3, vbYesNo = 4;
constexpr int vbCritical = 16, vbQuestion = 32, vbExclamation = 48, vbInformation = 64;
constexpr int vbOK = 1, vbCancel = 2, vbYes = 6, vbNo = 7;
int MsgBox(const std::string& prompt, int buttons = vbOKOnly, const std::string& title = "");

// ---- time and chance ---------------------------------------------------------------------------
// Seconds since midnight, local time, with the fraction (to the millisecond).
float SecondsSinceMidnight();
// Seeds the one generator: from the time of day, or from the given number (same seed, same
// sequence).
void Randomize();
void Randomize(double seed);
// The next number of the generator, uniform in [0, 1).
double Rnd();

// ---- text and numbers

// Decimal text of a
// number. Str puts a space before a number that is not negative (" 5", "-5"); CStr never does
// ("5").
std::string Str(double value);
std::string CStr(double value);
// The decimal number the text begins with, after leading spaces and tabs: an optional sign,
// digits, an optional fraction and exponent. 0 when the text begins with no number.
double Val(std::string_view text);
std::string Trim(std::string_view text);
std::string LTrim(std::string_view text);
std::string RTrim(std::string_view text);
// Up to length characters from position start (counted from 1); all the rest when length < 0.
// A start beyond the end gives empty text.
std::string Mid(std::string_view text, int start, int length = -1);
int Len(std::string_view text);
// Rounds to the nearest whole number, halves to the even one.
int CInt(double value);
long CLng(double value);
// Int: the largest whole number not above value. Fix: the whole part, towards 0.
double Int(double value);
double Fix(double value);

// Text in the 8-bit code page of the files (Windows-1252, one byte per character) and back.
// ToAnsi gives "?" for a character the code page cannot hold and one "?" for each byte that
// begins no well-formed UTF-8 sequence (overlong forms, surrogates and values past U+10FFFF
// included), then goes on with the next byte. FromAnsi gives "?" for the five bytes the code
// page leaves undefined.
std::string ToAnsi(std::string_view utf8);
std::string FromAnsi(std::string_view ansi);

// ---- files -------------------------------------------------------------------------------------
// Whether a regular file is there.
bool FileExists(const std::string& path);
// Size in bytes; -1 when the file does not exist.
long long FileLen(const std::string& path);

} // namespace forms
