// The run-time library: the program and data folders, numbers and text, the Windows-1252 codec and
// file facts.
#include "forms/forms.h"
#include "forms/testing.h"

#include "host/testing.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include <pwd.h>
#include <unistd.h>

namespace {

using namespace forms;

// Sets (or, given nullopt, unsets) an environment variable for as long as it lives.
class EnvironmentVariable {
  public:
    // The old value is copied into a string before the change, because the pointer from getenv()
    // need not stay valid once the variable is set again. If the variable did not exist, old_
    // stays nullopt and the destructor unsets it.
    EnvironmentVariable(const char* name, const std::optional<std::string>& value) : name_(name) {
        if (const char* old = std::getenv(name))
            old_ = old;
        set(value);
    }
    ~EnvironmentVariable() { set(old_); }
    // A copy would restore the old value a second time, perhaps over one set in the meantime.
    EnvironmentVariable(const EnvironmentVariable&) = delete;
    EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;

  private:
    // An empty string and nullopt differ here: the first leaves the variable present but empty,
    // the second removes it. The 1 lets setenv() overwrite an existing value.
    void set(const std::optional<std::string>& value) {
        if (value)
            ::setenv(name_, value->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    // Only the pointer is kept, so the name must outlive the object; the tests pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};
namespace ft = forms::testing;
namespace fs = std::filesystem;

// Gives each test an empty folder of its own, named after the test, and undoes afterwards the path
// settings and host records that would outlive the fixture object.
class RuntimeTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { host::testing::useVirtualClock(); }
    void SetUp() override {
        dir_ =
            fs::temp_directory_path() /
            ("forms_runtime_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run may have left under the same name; a folder that does not
        // exist is no error.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        fs::remove_all(dir_);
        ft::setAppPath("");
        ft::setAppDataPath("");
        host::testing::clearRecords();
    }
    // Binary mode keeps the bytes as given, and the temporary stream closes at the end of the
    // statement, so the file is complete on return.
    void writeBytes(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    fs::path dir_;
};

// The program's folder is the very bytes of its name, also when they are not UTF-8.
TEST_F(RuntimeTest, AppPathIsTheProgramFolderByteForByte) {
    for (const std::string name : {"prog-\xC3\xA9", "prog-\xE4\xB8\xAD", "prog-\xFF\xFE\x80"}) {
        SCOPED_TRACE(name);
        const fs::path folder = dir_ / name;
        fs::create_directories(folder);
        // The probe is copied because the answer depends on where the running program lies; each
        // odd folder name needs its own copy.
        fs::copy_file(APP_PATH_PROBE, folder / "probe");
        FILE* out = ::popen(("'" + (folder / "probe").native() + "'").c_str(), "r");
        ASSERT_NE(out, nullptr);
        std::string printed;
        char buffer[512];
        // Appending by count rather than as a C string keeps every byte, and the loop goes on
        // until fread() returns 0, so paths longer than the buffer also fit.
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, out)) > 0;)
            printed.append(buffer, n);
        EXPECT_EQ(::pclose(out), 0);
        // The comparison is exact, so the probe must print the folder alone, without a line end.
        EXPECT_EQ(printed, folder.native());
    }
}

TEST_F(RuntimeTest, FilesByPathWithBackslashes) {
    ft::setAppPath(dir_.string());
    // The path is joined with a backslash while the file is created below through its native path,
    // so both functions must translate the separator to find it.
    const std::string path = App.Path + "\\Dirid.sco";
    EXPECT_FALSE(FileExists(path));
    // A missing file gives -1, which cannot be mistaken for a length.
    EXPECT_EQ(FileLen(path), -1);
    writeBytes((dir_ / "Dirid.sco").string(), "x\r\n");
    EXPECT_TRUE(FileExists(path));
    EXPECT_EQ(FileLen(path), 3);
    EXPECT_FALSE(FileExists(App.Path)) << "a folder is no file";
}

// The data folder comes from the environment, or from the account when HOME is unset or empty;
// with no usable home there is none, and it says why. It is only named, never made.
TEST_F(RuntimeTest, DataFolderFollowsTheHome) {
    const std::string home = (dir_ / "home").string();
    const std::string account = (dir_ / "account").string();
    const std::string xdg = (dir_ / "xdg").string();
    fs::create_directories(home);
    fs::create_directories(account);
    AppDataFolder(); // the application object, which gives the program's name
    const std::string app =
        "/" + QFile::encodeName(QCoreApplication::applicationName()).toStdString();
    using Text = std::optional<std::string>;
    // For the account, nullopt and an empty string mean different things: the first leaves the
    // real password database in use, the second stands for an account without a home.
    struct Case {
        const char* what;
        Text home; // nullopt: unset
        Text xdg;
        Text account;     // nullopt: the real password database
        std::string base; // empty: no data folder
        std::string why;  // part of the reason when there is none
    };
    // Works out what the real account should give on the machine running the test. A home that is
    // empty, made of slashes only or not a folder counts as unusable; the error_code keeps
    // is_directory() from throwing.
    const std::pair<std::string, std::string> real = [] {
        const passwd* pw = ::getpwuid(::geteuid());
        const std::string dir = pw && pw->pw_dir ? pw->pw_dir : "";
        std::error_code ec;
        if (dir.empty() || dir.find_first_not_of('/') == std::string::npos ||
            !fs::is_directory(dir, ec))
            return std::pair<std::string, std::string>{"", "HOME is not set and the account"};
        return std::pair<std::string, std::string>{dir + "/.local/share", ""};
    }();
    // An unset or empty HOME falls back to the account, but a HOME that is set and unusable does
    // not: "rel" and "/" give no folder although the account's home would do. A relative
    // XDG_DATA_HOME, by contrast, is skipped and HOME decides.
    const Case cases[] = {
        {"HOME", home, std::nullopt, account, home + "/.local/share", ""},
        {"HOME unset: the account's home", std::nullopt, std::nullopt, account,
         account + "/.local/share", ""},
        {"HOME empty: the account's home", "", std::nullopt, account, account + "/.local/share",
         ""},
        {"HOME unset: the real password database", std::nullopt, std::nullopt, std::nullopt,
         real.first, real.second},
        {"XDG_DATA_HOME", home, xdg, account, xdg, ""},
        {"XDG_DATA_HOME needs no home", std::nullopt, xdg, "", xdg, ""},
        {"relative XDG_DATA_HOME is ignored", home, "rel", account, home + "/.local/share", ""},
        {"no home anywhere", std::nullopt, std::nullopt, "", "",
         "HOME is not set and the account has no home folder"},
        {"the account's home is the root", "", std::nullopt, "/", "", "account's home (\"/\")"},
        {"the account's home does not exist", std::nullopt, std::nullopt, account + "/gone", "",
         "/gone"},
        {"HOME is the root", "/", std::nullopt, account, "", "HOME (\"/\")"},
        {"HOME is relative", "rel", std::nullopt, account, "", "HOME (\"rel\")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both variables live for one turn of the loop, so every case starts from the original
        // environment.
        const EnvironmentVariable homeVariable("HOME", c.home);
        const EnvironmentVariable xdgVariable("XDG_DATA_HOME", c.xdg);
        ft::setAccountHome(c.account);
        const DataFolder found = AppDataFolder();
        if (c.base.empty()) {
            EXPECT_EQ(found.path, "");
            EXPECT_NE(found.why.find("no usable home folder"), std::string::npos) << found.why;
            EXPECT_NE(found.why.find(c.why), std::string::npos) << found.why;
        } else {
            EXPECT_EQ(found.path, c.base + app);
            EXPECT_EQ(found.why, "");
            // Checked only for bases inside the test's folder, since the real account may already
            // have such a data folder. rfind() from position 0 is a prefix test.
            if (c.base.rfind(dir_.string(), 0) == 0) {
                EXPECT_FALSE(fs::exists(found.path)) << "made";
            }
        }
        EXPECT_EQ(AppDataPath(), found.path);
        ft::setAccountHome(std::nullopt);
    }
    // A path set by a test is taken as it is, and not made either.
    ft::setAppDataPath((dir_ / "data" / "kestavor").string());
    EXPECT_EQ(AppDataPath(), (dir_ / "data" / "kestavor").string());
    // Looks at the parent, so creating even part of the path would fail the test.
    EXPECT_FALSE(fs::exists(dir_ / "data"));
}

TEST_F(RuntimeTest, NumberTextConversions) {
    // Str() keeps a place for the sign, a blank when the number is not negative; CStr() does not.
    EXPECT_EQ(Str(5), " 5");
    EXPECT_EQ(Str(-5), "-5");
    EXPECT_EQ(Str(0), " 0");
    EXPECT_EQ(CStr(1200), "1200");
    EXPECT_EQ(CStr(-7), "-7");
    EXPECT_EQ(CStr(2.5), "2.5");
    struct Case {
        const char* text;
        double value;
    };
    // Val() reads the longest number at the start of the text, after leading blanks, and gives 0
    // if there is none: "12ab" is 12 and "1e3x" is 1000.
    for (const Case c : {Case{"1200", 1200}, Case{"  35", 35}, Case{"12ab", 12}, Case{"", 0},
                         Case{"abc", 0}, Case{"-3", -3}, Case{"4.5", 4.5}, Case{"1e3x", 1000},
                         Case{"12345678", 12345678}, Case{".", 0}, Case{"+7", 7}}) {
        EXPECT_DOUBLE_EQ(Val(c.text), c.value) << c.text;
    }
    EXPECT_EQ(Trim("  a b  "), "a b");
    EXPECT_EQ(LTrim("  a "), "a ");
    EXPECT_EQ(RTrim("  a "), "  a");
    // Mid() counts from 1, so start 2 and length 3 pick "bcd". A start past the end gives an empty
    // text, and too great a length is cut.
    EXPECT_EQ(Mid("abcdef", 2, 3), "bcd");
    EXPECT_EQ(Mid("abc", 10, 3), "");
    EXPECT_EQ(Mid("abc", 2), "bc");
    EXPECT_EQ(Mid("abc", 2, 100), "bc");
    // Halves go to the even neighbour: 2.5 becomes 2 but 3.5 becomes 4. Below, Int() rounds down
    // and Fix() towards zero, which differ only for negative fractions.
    EXPECT_EQ(CInt(2.5), 2);
    EXPECT_EQ(CInt(3.5), 4);
    EXPECT_EQ(CInt(-2.5), -2);
    EXPECT_EQ(CInt(7.4), 7);
    EXPECT_EQ(Int(-2.5), -3);
    EXPECT_EQ(Fix(-2.5), -2);
}

TEST_F(RuntimeTest, AnsiConversionKeepsOneBytePerCharacterAndRefusesMalformedUtf8) {
    struct Case {
        const char* what;
        std::string utf8;
        std::string ansi;
    };
    // Some literals are split because a hex escape takes in every hex digit that follows: "\x80b"
    // would be read as one escape.
    const Case cases[] = {
        {"plain text", "Redneck Ed", "Redneck Ed"},
        {"Latin-1 letter", "Jos\xC3\xA9", "Jos\xE9"},
        {"the euro sign", "\xE2\x82\xAC", "\x80"},
        {"last of the high row", "\xC5\xB8", "\x9F"},
        {"C1 control the code page lacks", "\xC2\x81", "?"},
        {"outside the code page", "\xE4\xB8\xAD!", "?!"},
        {"outside the basic plane", "\xF0\x9F\x90\x94", "?"},
        {"no lead byte", "\xFF", "?"},
        {"lone continuation",
         "a\x80"
         "b",
         "a?b"},
        {"overlong two bytes", "\xC1\xA9", "??"},
        {"overlong slash", "\xC0\xAF", "??"},
        {"overlong three bytes", "\xE0\x81\xA9", "???"},
        {"overlong four bytes", "\xF0\x80\x81\xA9", "????"},
        {"surrogate", "\xED\xA0\x80", "???"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", "????"},
        {"lead above F4", "\xF5\x80\x80\x80", "????"},
        {"cut short at the end", "ab\xE2\x82", "ab??"},
        {"cut short by the next character",
         "\xC3"
         "A",
         "?A"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToAnsi(c.utf8), c.ansi) << c.what;
    EXPECT_EQ(FromAnsi("Jos\xE9 \x80\x9F"), "Jos\xC3\xA9 \xE2\x82\xAC\xC5\xB8");
    EXPECT_EQ(FromAnsi("\x81\x8D\x8F\x90\x9D"), "?????") << "bytes the code page leaves undefined";
    // Every byte that stands for a character comes back as itself.
    for (int b = 1; b < 256; ++b) {
        const std::string one(1, static_cast<char>(b));
        // Skips the undefined bytes checked above, which cannot come back as themselves.
        if (FromAnsi(one) != "?") {
            EXPECT_EQ(ToAnsi(FromAnsi(one)), one) << b;
        }
    }
}

TEST_F(RuntimeTest, RndIsUniformInUnitRangeAndRepeatsForTheSameSeed) {
    Randomize(12345.5);
    std::vector<double> first;
    for (int i = 0; i < 1000; ++i)
        first.push_back(Rnd());
    Randomize(12345.5);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(Rnd(), first[i]);
    int low = 0;
    for (double u : first) {
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
        // This turns a draw into a whole number from 1 to 35: 0.999 gives floor(35.965) = 35, and
        // only a draw of 1.0 could reach 36.
        ASSERT_LT(std::floor(35 * u + 1), 36);
        low += u < 0.5;
    }
    // With 1000 fair draws the standard deviation is about 16, so 60 is a wide margin; the fixed
    // seed also makes the count repeatable.
    EXPECT_NEAR(low, 500, 60);
    // The seeds differ only in the fraction, so the fraction must take part in seeding.
    Randomize(12345.6);
    EXPECT_NE(Rnd(), first[0]) << "another seed, another sequence";
}

TEST_F(RuntimeTest, QueuedNumbersComeFirstAndDrawsAreCounted) {
    ft::resetRndCount();
    ft::queueRnd({0.25, 0.999});
    EXPECT_EQ(Rnd(), 0.25);
    EXPECT_EQ(Rnd(), 0.999);
    // The queue is empty by now, so this number comes from the generator, and it counts as a draw
    // like the two queued ones.
    Rnd();
    EXPECT_EQ(ft::rndDraws(), 3);
}

TEST_F(RuntimeTest, TimeOfDayFollowsTheClock) {
    ft::setTimeOfDay(3600.5f);
    EXPECT_FLOAT_EQ(SecondsSinceMidnight(), 3600.5f);
    // The clock moves by 1500 milliseconds, so 3600.5 seconds become 3602.0.
    host::testing::advance(1500);
    EXPECT_FLOAT_EQ(SecondsSinceMidnight(), 3602.0f);
    // Randomize() seeds from it: the same time of day gives the same sequence.
    ft::setTimeOfDay(100.0f);
    Randomize();
    const double a = Rnd();
    // The time is set again so that both Randomize() calls see the same value.
    ft::setTimeOfDay(100.0f);
    Randomize();
    EXPECT_EQ(Rnd(), a);
}

TEST_F(RuntimeTest, MsgBoxGoesThroughTheHostBox) {
    // The answer has to be scripted before the call that consumes it.
    host::testing::scriptMessageBoxAnswers({vbNo});
    EXPECT_EQ(MsgBox("Sure?", vbYesNo | vbQuestion, "Title"), vbNo);
    // An ASSERT, because the lines below index the first record and must not run without one.
    ASSERT_EQ(host::testing::messageBoxes().size(), 1u);
    EXPECT_EQ(host::testing::messageBoxes()[0].text, "Sure?");
    EXPECT_EQ(host::testing::messageBoxes()[0].caption, "Title");
    EXPECT_EQ(host::testing::messageBoxes()[0].type, unsigned(vbYesNo | vbQuestion));
}

TEST_F(RuntimeTest, ScreenReportsTheHostScreen) {
    host::testing::setScreenSize(800, 600);
    EXPECT_EQ(Screen.Width, 800);
    EXPECT_EQ(Screen.Height, 600);
    // TearDown() does not touch the screen size, so the test must replace its 800 by 600 itself.
    host::testing::setScreenSize(0, 0);
}

} // namespace
