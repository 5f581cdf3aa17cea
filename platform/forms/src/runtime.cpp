// The run-time library: program folder, screen, waits, End, time, chance, text and numbers,
// the Windows-1252 codec and file facts.
#include "forms/runtime.h"
#include "forms/forms.h"

#include "host/host.h"

#include "internal.h"

#include <QCoreApplication>
#include <QFile>
#include <QTime>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <random>
#include <system_error>
#include <vector>

#include <pwd.h>
#include <unistd.h>

namespace forms {

// Keeps the run-time library's shared state in one static object, built on first use, and offers
// the functions that work on it. The path, clock and random functions look there first for an
// override, a set time or a queued value and turn to the system or the generator only when there
// is none. The text, rounding and code page functions use none of that state. End writes the ended
// flag, unloads the forms and then leaves through the host, in that order.
detail::RuntimeState& detail::runtimeState() {
    static RuntimeState s;
    return s;
}

// Every backslash counts as a separator here, so "data\scores.txt" becomes "data/scores.txt".
// FileExists and FileLen both pass their paths through it.
std::string detail::nativePath(const std::string& path) {
    std::string p = path;
    std::replace(p.begin(), p.end(), '\\', '/');
    return p;
}

namespace {

detail::RuntimeState& rt() {
    return detail::runtimeState();
}
using detail::nativePath;
using detail::RuntimeState;

} // namespace

// ---- the program and the screen --------------------------------------------------------------

std::string AppPath::operator()() const {
    // An empty override means that none is set, so the lookup goes on.
    if (!rt().appPathOverride.empty())
        return rt().appPathOverride;
    // The folder's own bytes, from the kernel: a name that is not UTF-8 would not come back
    // unchanged through Qt's text.
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec && exe.is_absolute())
        return exe.parent_path().native();
    // Reached when the link cannot be read or is not absolute. Qt needs an application object to
    // know the folder, so the host makes sure of one first.
    host::ensureApp();
    return QCoreApplication::applicationDirPath().toLocal8Bit().toStdString();
}

std::string AppDataPath() {
    return AppDataFolder().path;
}

namespace {

// The account's home from the password database; empty when the account has no entry.
std::string accountHome() {
    if (rt().accountHomeOverride)
        return *rt().accountHomeOverride;
    // sysconf gives -1 when the system states no size; 4096 bytes are then the first try.
    const long hint = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(hint > 0 ? static_cast<std::size_t>(hint) : 4096);
    passwd entry{};
    passwd* found = nullptr;
    int rc = 0;
    // ERANGE means the buffer was too small, so it doubles and asks again. From 4096 bytes that is
    // at most eight doublings, up to 1 MiB, where the loop gives up and the error leads to an
    // empty result.
    while ((rc = ::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found)) ==
               ERANGE &&
           buffer.size() < (1u << 20))
        buffer.resize(buffer.size() * 2);
    // An account without an entry is no error to getpwuid_r: it returns 0 and leaves found null,
    // so both have to be tested.
    if (rc != 0 || found == nullptr || entry.pw_dir == nullptr)
        return {};
    // pw_dir points into the local buffer; the returned string takes a copy before the buffer
    // goes.
    return entry.pw_dir;
}

// A home that can hold a data folder: an absolute path to an existing folder other than the
// root, where a data folder would belong to no one.
bool usableHome(const std::string& home) {
    if (home.empty() || home.front() != '/')
        return false;
    // Catches the root however it is spelt, "/" as well as "//".
    if (home.find_first_not_of('/') == std::string::npos)
        return false;
    // With an error code the check answers false for a path that cannot be examined, where the
    // other overload would throw.
    std::error_code ec;
    return std::filesystem::is_directory(home, ec);
}

} // namespace

// Gives either a path with an empty reason or an empty path with the reason in words. The order is
// override, XDG_DATA_HOME, HOME, then the account's home. The folder is only named here, not
// created.
DataFolder AppDataFolder() {
    if (!rt().appDataOverride.empty())
        return {rt().appDataOverride, {}};
    host::ensureApp();
    std::string base;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is passed over as if it were not set.
    if (xdg != nullptr && xdg[0] == '/') {
        base = xdg;
    } else {
        const char* env = std::getenv("HOME");
        // A HOME that is set and not empty decides alone: if it is unusable the caller gets the
        // reason, and the account's home is not tried instead.
        const bool fromEnv = env != nullptr && env[0] != '\0';
        const std::string home = fromEnv ? std::string(env) : accountHome();
        if (!usableHome(home)) {
            std::string why = "there is no usable home folder: ";
            if (fromEnv)
                why += "HOME (\"" + home + "\") is not an existing folder other than \"/\"";
            else if (home.empty())
                why += "HOME is not set and the account has no home folder";
            else
                why += "HOME is not set and the account's home (\"" + home +
                       "\") is not an existing folder other than \"/\"";
            return {{}, why};
        }
        base = home + "/.local/share";
    }
    // "/data//" becomes "/data", so the names below are joined with a single slash.
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    // Organization "Org" and application "Game" turn "/home/u/.local/share" into
    // "/home/u/.local/share/Org/Game". An empty name adds no level.
    for (const QString& name :
         {QCoreApplication::organizationName(), QCoreApplication::applicationName()})
        if (!name.isEmpty())
            base += "/" + QFile::encodeName(name).toStdString();
    return {base, {}};
}

int ScreenWidth::operator()() const {
    return host::screenSize().width;
}
int ScreenHeight::operator()() const {
    return host::screenSize().height;
}

// ---- serving events ----------------------------------------------------------------------------

int DoEvents() {
    // The count is taken last, so a form unloaded by one of these events is no longer in the
    // result.
    host::processPendingEvents();
    host::runDispatchers();
    return FormsCount();
}

void WaitUntil(const std::function<bool()>& done) {
    host::waitUntil(done);
}

void End() {
    // Flag and unloading come before endProgram, which does not return here in the normal way:
    // under the test clock it throws ProgramEnded. Work placed after that call would be skipped.
    rt().ended = true;
    // Every form closes at once, none of their events runs.
    detail::unloadEveryForm();
    host::endProgram(0);
}

int MsgBox(const std::string& prompt, int buttons, const std::string& title) {
    return host::messageBox(detail::activeWindow(), prompt, title, static_cast<unsigned>(buttons));
}

// ---- time and chance ---------------------------------------------------------------------------

float SecondsSinceMidnight() {
    RuntimeState& s = rt();
    // A set time runs on with the host clock and wraps at midnight: set to 86390 and read 20
    // seconds later, 86410 becomes 10.
    if (s.timeOfDaySet) {
        const double t = s.timeOfDay + double(host::nowMs() - s.timeOfDayAt) / 1000.0;
        return static_cast<float>(std::fmod(t, 86400.0));
    }
    return static_cast<float>(QTime::currentTime().msecsSinceStartOfDay()) / 1000.0f;
}

void Randomize() {
    Randomize(SecondsSinceMidnight());
}

void Randomize(double seed) {
    std::uint64_t bits = 0;
    static_assert(sizeof(bits) == sizeof(seed));
    // The seed's bit pattern is used, not its whole part, so 1.25 and 1.5 start different
    // sequences while the same seed repeats its own.
    std::memcpy(&bits, &seed, sizeof bits);
    std::seed_seq seq{static_cast<std::uint32_t>(bits), static_cast<std::uint32_t>(bits >> 32)};
    rt().generator.seed(seq);
}

double Rnd() {
    RuntimeState& s = rt();
    // Counts queued and generated numbers alike.
    ++s.draws;
    // Queued values go out in the order they came in and leave the generator where it stands.
    if (!s.queuedRnd.empty()) {
        const double v = s.queuedRnd.front();
        s.queuedRnd.pop_front();
        return v;
    }
    // 53 random bits: every value is below 1, so floor(n * Rnd()) stays below n.
    return static_cast<double>(s.generator() >> 11) * 0x1.0p-53;
}

// ---- text and numbers

namespace {

// Whole numbers below 1e15 are written out in full, 1234567 as "1234567"; the rest get seven
// significant digits, so 3.14159265 gives "3.141593". Infinity and NaN fail the first test and end
// up in the second format.
std::string numberText(double value) {
    if (value == std::floor(value) && std::fabs(value) < 1e15) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.0f", value);
        return buf;
    }
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.7g", value);
    return buf;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

} // namespace

// The space stands in the sign's place: 5 gives " 5" and -5 gives "-5".
std::string Str(double value) {
    std::string t = numberText(value);
    return value < 0 ? t : " " + t;
}

std::string CStr(double value) {
    return numberText(value);
}

// Finds the longest number at the front by hand and ignores what follows, so " -3.5kg" gives -3.5.
// strtod on the raw text would also accept hexadecimal, "inf" and "nan".
double Val(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    const std::size_t start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    const std::size_t digitsFrom = i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
        ++i;
    // At least one digit is needed before or after the point: ".5" is a number, "-." gives 0.
    bool any = i > digitsFrom;
    if (i < text.size() && text[i] == '.') {
        ++i;
        const std::size_t f = i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
            ++i;
        any = any || i > f;
    }
    if (!any)
        return 0;
    // The exponent counts only with a digit in it: "2e3" is 2000, but "2e+" stays 2.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            ++j;
        const std::size_t e = j;
        while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j])))
            ++j;
        if (j > e)
            i = j;
    }
    // strtod needs a terminating null, which a string_view does not promise.
    const std::string number(text.substr(start, i - start));
    const double v = std::strtod(number.c_str(), nullptr);
    // Too large a number, such as "1e999", becomes infinite in strtod and gives 0.
    return std::isfinite(v) ? v : 0;
}

std::string LTrim(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    return std::string(text.substr(i));
}

std::string RTrim(std::string_view text) {
    std::size_t n = text.size();
    while (n > 0 && text[n - 1] == ' ')
        --n;
    return std::string(text.substr(0, n));
}

// Only spaces go; a tab at either end stays and stops the trimming.
std::string Trim(std::string_view text) {
    return LTrim(RTrim(text));
}

// Positions count from 1, so Mid("chicken", 3, 2) is "ic". A start below 1 means 1, a start past
// the end gives an empty text, and a negative length takes the rest.
std::string Mid(std::string_view text, int start, int length) {
    if (start < 1)
        start = 1;
    const std::size_t from = static_cast<std::size_t>(start - 1);
    if (from >= text.size())
        return {};
    if (length < 0)
        return std::string(text.substr(from));
    return std::string(text.substr(from, static_cast<std::size_t>(length)));
}

// Counts bytes, so a character that UTF-8 writes in two bytes adds 2.
int Len(std::string_view text) {
    return static_cast<int>(text.size());
}

// 2.5 gives 2 and 3.5 gives 4. Clamping comes before the cast, which is undefined for values
// outside int.
int CInt(double value) {
    const double r = std::nearbyint(value); // the default rounding mode: halves to even
    return static_cast<int>(std::clamp(r, -2147483648.0, 2147483647.0));
}

long CLng(double value) {
    const double r = std::nearbyint(value);
    // The bounds stay a little inside a 64-bit long: its largest value has no exact double and
    // would round up out of range.
    return static_cast<long>(std::clamp(r, -9.2e18, 9.2e18));
}

// Rounds down where Fix cuts towards zero: -2.5 gives -3 here and -2 there.
double Int(double value) {
    return std::floor(value);
}
double Fix(double value) {
    return std::trunc(value);
}

namespace {

// Windows-1252 bytes 0x80 to 0x9F; 0 where the code page has no character.
constexpr char32_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Three bytes are enough because FromAnsi passes only single byte values, table entries and "?".
// U+20AC becomes E2 82 AC.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The Windows-1252 byte for a code point; '?' where the code page has none.
char ansiByte(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    // The position in the table gives the byte: U+2019 stands at index 18, so the result is 0x92.
    for (int k = 0; k < 32; ++k)
        if (kHigh[k] != 0 && kHigh[k] == c)
            return static_cast<char>(0x80 + k);
    return '?';
}

} // namespace

// Decodes strictly and writes one byte per character: C3 A9 leaves 3 from the lead, then 3 * 64 +
// 0x29 = 0xE9. A valid character outside the code page becomes one "?", whatever its length.
std::string ToAnsi(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        std::size_t length = 0;
        char32_t c = 0;
        // 0xC0 and 0xC1 could only begin overlong forms; 0xF5 and above, values past U+10FFFF.
        if (lead < 0x80) {
            length = 1, c = lead;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2, c = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3, c = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4, c = lead & 0x07;
        }
        // The length test comes first, so a sequence cut off by the end of the text is refused
        // before its missing bytes are read.
        bool valid = length != 0 && i + length <= utf8.size();
        for (std::size_t k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            if ((next & 0xC0) != 0x80)
                valid = false;
            else
                c = (c << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are malformed too.
        if (valid && ((length == 3 && c < 0x800) || (length == 4 && c < 0x10000) ||
                      (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF))
            valid = false;
        if (!valid) {
            // One "?" for the byte, then on with the next one: a broken sequence never
            // swallows the characters after it.
            out += '?';
            ++i;
            continue;
        }
        out += ansiByte(c);
        i += length;
    }
    return out;
}

std::string FromAnsi(std::string_view ansi) {
    std::string out;
    for (char ch : ansi) {
        const unsigned char b = static_cast<unsigned char>(ch);
        if (b >= 0x80 && b < 0xA0) {
            // An unassigned byte becomes "?", so it does not survive a round trip through ToAnsi.
            appendUtf8(out, kHigh[b - 0x80] != 0 ? kHigh[b - 0x80] : U'?');
        } else {
            appendUtf8(out, b);
        }
    }
    return out;
}

// ---- files -------------------------------------------------------------------------------------

bool FileExists(const std::string& path) {
    // A folder gives false, and so does a path that cannot be examined.
    std::error_code ec;
    return std::filesystem::is_regular_file(nativePath(path), ec);
}

long long FileLen(const std::string& path) {
    std::error_code ec;
    const auto n = std::filesystem::file_size(nativePath(path), ec);
    // -1 marks a failure, which keeps it apart from an empty file's 0.
    return ec ? -1 : static_cast<long long>(n);
}

} // namespace forms
