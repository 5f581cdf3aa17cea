#include "forms/forms.h"
#include "forms/testing.h"

#include "host/testing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using namespace forms;
namespace ft = forms::testing;
namespace fs = std::filesystem;

class RuntimeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { host::testing::useVirtualClock(); }
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("forms_runtime_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        fs::remove_all(dir_);
        ft::setAppPath("");
        ft::setAppDataPath("");
        host::testing::clearRecords();
    }
    std::string bytesOf(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void writeBytes(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    fs::path dir_;
};

TEST_F(RuntimeTest, FixedStringPadsAndCuts) {
    FixedString<8> score;
    EXPECT_EQ(score.str(), "        ");
    score = "1200";
    EXPECT_EQ(score.str(), "1200    ");
    score = "123456789";
    EXPECT_EQ(score.str(), "12345678");
    score = "";
    EXPECT_EQ(score.str(), std::string(8, ' '));
}

TEST_F(RuntimeTest, PrintPutsEachItemAtTheNextZoneAndEndsWithCrLf) {
    struct Case {
        std::vector<std::string> items;
        std::string line;
    };
    const Case cases[] = {
        {{"1200    ", "Redneck Ed"}, "1200          Redneck Ed\r\n"}, // name at column 15
        {{"abc"}, "abc\r\n"},
        {{"", "x"}, std::string(14, ' ') + "x\r\n"},
        {{"12345678901234", "x"}, "12345678901234" + std::string(14, ' ') + "x\r\n"},
        {{"a", "b", "c"}, "a" + std::string(13, ' ') + "b" + std::string(13, ' ') + "c\r\n"},
    };
    for (const Case& c : cases) {
        const std::string path = (dir_ / "out.txt").string();
        TextFile f(path, OpenMode::Output);
        ASSERT_TRUE(f.IsOpen());
        if (c.items.size() == 1) f.Print({c.items[0]});
        if (c.items.size() == 2) f.Print({c.items[0], c.items[1]});
        if (c.items.size() == 3) f.Print({c.items[0], c.items[1], c.items[2]});
        EXPECT_TRUE(f.Close());
        EXPECT_EQ(bytesOf(path), c.line);
    }
}

TEST_F(RuntimeTest, HighScoreLineIsOneHundredSixteenBytes) {
    const std::string path = (dir_ / "Dirid.sco").string();
    FixedString<8> ScoreText = CStr(1200);
    FixedString<100> PlayerName = "Redneck Ed";
    TextFile f(path, OpenMode::Output);
    f.Print({ScoreText.str(), PlayerName.str()});
    f.Close();
    const std::string bytes = bytesOf(path);
    EXPECT_EQ(bytes.size(), 116u);
    EXPECT_EQ(bytes.substr(0, 24), "1200          Redneck Ed");
    EXPECT_EQ(bytes.substr(114), "\r\n");
}

TEST_F(RuntimeTest, LineInputStopsAtCarriageReturnAndIsBounded) {
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"one\r\ntwo\r\n", {"one", "two"}},
        {"one\rtwo", {"one", "two"}},
        {"no end", {"no end"}},
        {"\r\nafter", {"", "after"}},
        {"lf\nstays", {"lf\nstays"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        const std::string path = (dir_ / "in.txt").string();
        writeBytes(path, c.bytes);
        TextFile f(path, OpenMode::Input);
        ASSERT_TRUE(f.IsOpen());
        std::vector<std::string> got;
        std::string line;
        while (f.LineInput(line)) got.push_back(line);
        EXPECT_EQ(got, c.lines) << c.bytes;
        EXPECT_TRUE(f.Eof());
    }
    const std::string path = (dir_ / "long.txt").string();
    writeBytes(path, std::string(100000, 'x') + "\r\nnext");
    TextFile f(path, OpenMode::Input);
    std::string line;
    ASSERT_TRUE(f.LineInput(line, 1000));
    EXPECT_EQ(line.size(), 1000u);
    ASSERT_TRUE(f.LineInput(line));
    EXPECT_EQ(line, "next") << "the rest of the long line is skipped";
}

// The program's folder is the very bytes of its name, also when they are not UTF-8.
TEST_F(RuntimeTest, AppPathIsTheProgramFolderByteForByte) {
    for (const std::string name : {"prog-\xC3\xA9", "prog-\xE4\xB8\xAD", "prog-\xFF\xFE\x80"}) {
        SCOPED_TRACE(name);
        const fs::path folder = dir_ / name;
        fs::create_directories(folder);
        fs::copy_file(APP_PATH_PROBE, folder / "probe");
        FILE* out = ::popen(("'" + (folder / "probe").native() + "'").c_str(), "r");
        ASSERT_NE(out, nullptr);
        std::string printed;
        char buffer[512];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, out)) > 0;)
            printed.append(buffer, n);
        EXPECT_EQ(::pclose(out), 0);
        EXPECT_EQ(printed, folder.native());
    }
}

TEST_F(RuntimeTest, FilesByPathWithBackslashes) {
    ft::setAppPath(dir_.string());
    const std::string path = App.Path + "\\Dirid.sco";
    EXPECT_FALSE(FileExists(path));
    EXPECT_EQ(FileLen(path), -1);
    { TextFile(path, OpenMode::Output).Print({"x"}); }
    EXPECT_TRUE(FileExists(path));
    EXPECT_TRUE(fs::exists(dir_ / "Dirid.sco"));
    EXPECT_EQ(FileLen(path), 3);
    EXPECT_TRUE(Rename(path, App.Path + "\\other.sco"));
    EXPECT_FALSE(FileExists(path));
    EXPECT_TRUE(Kill(App.Path + "\\other.sco"));
    EXPECT_FALSE(Kill(App.Path + "\\other.sco"));
    EXPECT_FALSE(TextFile(App.Path + "\\missing\\x.txt", OpenMode::Output).IsOpen());
    EXPECT_FALSE(TextFile(path, OpenMode::Input).IsOpen());
}

TEST_F(RuntimeTest, AppDataPathIsMadeWhenMissing) {
    ft::setAppDataPath((dir_ / "data" / "kestavor").string());
    const std::string p = AppDataPath();
    EXPECT_EQ(p, (dir_ / "data" / "kestavor").string());
    EXPECT_TRUE(fs::is_directory(p));
}

TEST_F(RuntimeTest, NumberTextConversions) {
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
    for (const Case c : {Case{"1200", 1200}, Case{"  35", 35}, Case{"12ab", 12}, Case{"", 0},
                         Case{"abc", 0}, Case{"-3", -3}, Case{"4.5", 4.5}, Case{"1e3x", 1000},
                         Case{"12345678", 12345678}, Case{".", 0}, Case{"+7", 7}}) {
        EXPECT_DOUBLE_EQ(Val(c.text), c.value) << c.text;
    }
    EXPECT_EQ(Trim("  a b  "), "a b");
    EXPECT_EQ(LTrim("  a "), "a ");
    EXPECT_EQ(RTrim("  a "), "  a");
    EXPECT_EQ(Mid("abcdef", 2, 3), "bcd");
    EXPECT_EQ(Mid("abc", 10, 3), "");
    EXPECT_EQ(Mid("abc", 2), "bc");
    EXPECT_EQ(Mid("abc", 2, 100), "bc");
    EXPECT_EQ(CInt(2.5), 2);
    EXPECT_EQ(CInt(3.5), 4);
    EXPECT_EQ(CInt(-2.5), -2);
    EXPECT_EQ(CInt(7.4), 7);
    EXPECT_EQ(Int(-2.5), -3);
    EXPECT_EQ(Fix(-2.5), -2);
}

TEST_F(RuntimeTest, AnsiConversionKeepsOneBytePerCharacter) {
    EXPECT_EQ(ToAnsi("Redneck Ed"), "Redneck Ed");
    EXPECT_EQ(ToAnsi("Jos\xC3\xA9"), "Jos\xE9");
    EXPECT_EQ(ToAnsi("\xE2\x82\xAC"), "\x80");          // the euro sign
    EXPECT_EQ(ToAnsi("\xE4\xB8\xAD!"), "?!");           // outside the code page
    EXPECT_EQ(ToAnsi("\xFF"), "?");                     // not UTF-8
    EXPECT_EQ(FromAnsi("Jos\xE9 \x80"), "Jos\xC3\xA9 \xE2\x82\xAC");
}

TEST_F(RuntimeTest, RndIsUniformInUnitRangeAndRepeatsForTheSameSeed) {
    Randomize(12345.5);
    std::vector<double> first;
    for (int i = 0; i < 1000; ++i) first.push_back(Rnd());
    Randomize(12345.5);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(Rnd(), first[i]);
    int low = 0;
    for (double u : first) {
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
        ASSERT_LT(std::floor(35 * u + 1), 36);
        low += u < 0.5;
    }
    EXPECT_NEAR(low, 500, 60);
    Randomize(12345.6);
    EXPECT_NE(Rnd(), first[0]) << "another seed, another sequence";
}

TEST_F(RuntimeTest, QueuedNumbersComeFirstAndDrawsAreCounted) {
    ft::resetRndCount();
    ft::queueRnd({0.25, 0.999});
    EXPECT_EQ(Rnd(), 0.25);
    EXPECT_EQ(Rnd(), 0.999);
    Rnd();
    EXPECT_EQ(ft::rndDraws(), 3);
}

TEST_F(RuntimeTest, TimeOfDayFollowsTheClock) {
    ft::setTimeOfDay(3600.5f);
    EXPECT_FLOAT_EQ(SecondsSinceMidnight(), 3600.5f);
    host::testing::advance(1500);
    EXPECT_FLOAT_EQ(SecondsSinceMidnight(), 3602.0f);
    // Randomize() seeds from it: the same time of day gives the same sequence.
    ft::setTimeOfDay(100.0f);
    Randomize();
    const double a = Rnd();
    ft::setTimeOfDay(100.0f);
    Randomize();
    EXPECT_EQ(Rnd(), a);
}

TEST_F(RuntimeTest, MsgBoxGoesThroughTheHostBox) {
    host::testing::scriptMessageBoxAnswers({vbNo});
    EXPECT_EQ(MsgBox("Sure?", vbYesNo | vbQuestion, "Title"), vbNo);
    ASSERT_EQ(host::testing::messageBoxes().size(), 1u);
    EXPECT_EQ(host::testing::messageBoxes()[0].text, "Sure?");
    EXPECT_EQ(host::testing::messageBoxes()[0].caption, "Title");
    EXPECT_EQ(host::testing::messageBoxes()[0].type, unsigned(vbYesNo | vbQuestion));
}

TEST_F(RuntimeTest, ScreenReportsTheHostScreen) {
    host::testing::setScreenSize(800, 600);
    EXPECT_EQ(Screen.Width, 800);
    EXPECT_EQ(Screen.Height, 600);
    host::testing::setScreenSize(0, 0);
}

} // namespace
