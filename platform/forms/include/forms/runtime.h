// The run-time library beside the forms: program folder, screen, event serving, the time of day,
// random numbers, text and number conversion, fixed-length fields, text files, boxes, End.
#pragma once

#include "host/ended.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

namespace forms {

// ---- the program and the screen ------------------------------------------------------------------
// The program's folder (the one holding the executable), without a closing separator:
// `App.Path + "\\Dirid.sco"`. The file functions below take "\" as a folder separator.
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

// ---- serving events ------------------------------------------------------------------------------
// Handles every pending event of the program (input, timers, painting) and returns. Returns the
// number of loaded forms.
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

// A message box owned by the active form; button and icon flags and answers as the classic ones.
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

// ---- text and numbers ----------------------------------------------------------------------------
// Decimal text of a number. Str puts a space before a number that is not negative (" 5", "-5");
// CStr never does ("5").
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
// Characters it cannot hold become "?".
std::string ToAnsi(std::string_view utf8);
std::string FromAnsi(std::string_view ansi);

// A text field of exactly N characters (bytes): a shorter value is padded on the right with
// spaces, a longer one cut to its first N. Put text through ToAnsi first when it may hold more
// than plain ASCII.
template <std::size_t N>
class FixedString {
public:
    FixedString() : value_(N, ' ') {}
    FixedString(std::string_view v) { assign(v); }
    FixedString(const std::string& v) { assign(v); }
    FixedString(const char* v) { assign(v); }
    FixedString& operator=(std::string_view v) {
        assign(v);
        return *this;
    }
    FixedString& operator=(const std::string& v) { return *this = std::string_view(v); }
    FixedString& operator=(const char* v) { return *this = std::string_view(v); }
    const std::string& str() const { return value_; }
    operator const std::string&() const { return value_; }
    static constexpr std::size_t size() { return N; }

private:
    void assign(std::string_view v) {
        value_.assign(v.substr(0, N));
        value_.resize(N, ' ');
    }
    std::string value_;
};

// ---- files -------------------------------------------------------------------------------------
bool FileExists(const std::string& path);
// Deletes a file; false when it could not.
bool Kill(const std::string& path);
// Renames from over to (replacing it); false when it could not.
bool Rename(const std::string& from, const std::string& to);
// Size in bytes; -1 when the file does not exist.
long long FileLen(const std::string& path);

enum class OpenMode { Input, Output };

// A text file opened for reading or writing (Output creates the file or empties it).
class TextFile {
public:
    TextFile(const std::string& path, OpenMode mode);
    ~TextFile();
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;

    bool IsOpen() const;
    // One output line: each item after the first starts at the next print zone (zones are 14
    // columns wide: columns 1, 15, 29, ...), then a carriage return and line feed.
    bool Print(std::initializer_list<std::string_view> items);
    // The next line: text up to a carriage return (CR LF counts as one line end) or the end of
    // the file, at most maxBytes of it (the rest of a longer line is skipped). False when
    // nothing is left to read.
    bool LineInput(std::string& line, std::size_t maxBytes = 65536);
    bool Eof();
    // Closes the file; true when everything written reached it.
    bool Close();

private:
    struct Impl;
    Impl* impl_;
};

} // namespace forms
