// The high-score file: byte layout, the readers' columns, and the file handling that must never
// lose a stored record or hang on a foreign file.
#include "kestavor/highscore.h"

#include <algorithm>
#include <csignal>
#include <fstream>
#include <random>
#include <sstream>

#include "file_fixture.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace highscore;

namespace {

std::string spaces(std::size_t n) {
    return std::string(n, ' ');
}

using file_fixture::put;
using file_fixture::slurp;

// A fresh folder per test, removed afterwards.
class Folder {
  public:
    Folder() {
        static int n = 0;
        path_ = fs::temp_directory_path() /
                ("kestavor-hs-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }
    fs::path operator/(std::string_view name) const { return path_ / name; }
    // Every name in the folder, to see that no temporary file stays behind.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(path_))
            out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }

  private:
    fs::path path_;
};

// A path that no one, root included, can create a file in: its parent is a regular file.
fs::path unwritableFolder(const Folder& f) {
    put(f / "plain-file", "x");
    return f / "plain-file" / "folder";
}

} // namespace

TEST(HighScoreRecord, ByteLayout) {
    const std::string name100(100, 'n');
    struct Case {
        const char* what;
        std::int32_t score;
        std::string name;
        std::string expected;
    };
    const Case cases[] = {
        {"plain", 1200, "Redneck Ed", "1200" + spaces(10) + "Redneck Ed" + spaces(90) + "\r\n"},
        {"100-character name whole", 5, name100, "5" + spaces(13) + name100 + "\r\n"},
        {"101-character name cut", 5, name100 + "X", "5" + spaces(13) + name100 + "\r\n"},
        {"empty name", 0, "", "0" + spaces(13) + spaces(100) + "\r\n"},
        {"nine digits cut to 8", 123456789, "a",
         "12345678" + spaces(6) + "a" + spaces(99) + "\r\n"},
        {"eight digits fill the field", 99999999, "a",
         "99999999" + spaces(6) + "a" + spaces(99) + "\r\n"},
        {"Latin-1 and Windows-1252 letters", 7, "Jos\xC3\xA9 \xE2\x82\xAC\xC5\xA0",
         "7" + spaces(13) + "Jos\xE9 \x80\x8A" + spaces(93) + "\r\n"},
        {"outside the code page", 7, "\xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x90\x94",
         "7" + spaces(13) + "?? ?" + spaces(96) + "\r\n"},
        {"malformed UTF-8", 7, "a\xFF\xC3", "7" + spaces(13) + "a??" + spaces(97) + "\r\n"},
        {"line breaks would split the line", 7, "a\r\nb",
         "7" + spaces(13) + "a??b" + spaces(96) + "\r\n"},
        {"100 wide characters still 100 bytes", 7,
         [] {
             std::string s;
             for (int i = 0; i < 120; ++i)
                 s += "\xC3\xA9";
             return s;
         }(),
         "7" + spaces(13) + std::string(100, '\xE9') + "\r\n"},
    };
    for (const auto& c : cases) {
        const std::string record = formatRecord(c.score, c.name);
        EXPECT_EQ(record.size(), RecordLength) << c.what;
        EXPECT_EQ(record, c.expected) << c.what;
    }
}

TEST(HighScoreRecord, Readers) {
    const std::string name100 = std::string(95, 'k') + "TAILX";
    struct Case {
        const char* what;
        std::string line;
        std::int64_t stored;
        std::string score;
        std::string name;
    };
    const Case cases[] = {
        {"a written record", "1200" + spaces(10) + "Redneck Ed" + spaces(90), 1200, "1200",
         "Redneck Ed"},
        {"100-character name shows its first 95", "5" + spaces(13) + name100, 5, "5",
         std::string(95, 'k')},
        {"empty name", "0" + spaces(113), 0, "0", ""},
        {"eight-digit score", "12345678" + spaces(6) + "x", 12345678, "12345678", "x"},
        {"empty line", "", 0, "", ""},
        {"short line", "12", 12, "12", ""},
        {"name runs into column 9", "1       Zed", 1, "1       Z", "ed"},
        {"number after spaces", "   42   ", 42, "42", ""},
        {"no number", "abc", 0, "abc", ""},
        {"number then letters", "12ab", 12, "12ab", ""},
        {"sign", "-5", -5, "-5", ""},
        {"spaces between digits stop the number", "1 2", 1, "1 2", ""},
        {"only columns 1 to 8 compare", "1234567890", 12345678, "123456789", "0"},
        {"Windows-1252 name shown as UTF-8", "1" + spaces(13) + "Jos\xE9 \x80", 1, "1",
         "Jos\xC3\xA9 \xE2\x82\xAC"},
        {"undefined code-page byte", "1" + spaces(13) + "\x81", 1, "1", "?"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(storedScore(c.line), c.stored) << c.what;
        EXPECT_EQ(shownScore(c.line), c.score) << c.what;
        EXPECT_EQ(shownName(c.line), c.name) << c.what;
    }
}

TEST(HighScoreRecord, FirstLine) {
    EXPECT_EQ(firstLineOf("1\r\n2\r\n"), "1");
    EXPECT_EQ(firstLineOf("\r\n1200"), "");
    EXPECT_EQ(firstLineOf("no line end"), "no line end");
    EXPECT_EQ(firstLineOf("lone\nfeed\rcut"), "lone\nfeed");
    EXPECT_EQ(firstLineOf(std::string_view("nul\0byte\r", 9)), std::string_view("nul\0byte", 8));
}

TEST(HighScoreRecord, LargeNumbersSaturate) {
    EXPECT_GT(leadingNumber(std::string(40, '9')), 0);
    EXPECT_LT(leadingNumber("-" + std::string(40, '9')), 0);
}

TEST(HighScoreFile, ReadCases) {
    Folder dir;
    const Store store{dir.path(), {}};
    const auto file = dir / "Dirid.sco";
    struct Case {
        const char* what;
        std::string bytes;
        bool empty;
        std::string firstLine;
    };
    const Case cases[] = {
        {"written record", formatRecord(1200, "Redneck Ed"), false,
         formatRecord(1200, "Redneck Ed").substr(0, 114)},
        {"empty file", "", true, ""},
        {"starts with a line end", "\r\n1200", false, ""},
        {"lines after the first", "7\r\n99999999      Later", false, "7"},
        {"truncated record", "12", false, "12"},
        {"no line end within the bound", std::string(200 * 1024, '5'), false,
         std::string(MaxReadBytes, '5')},
        {"binary", std::string("\0\xff\x01\r\x02", 5), false, std::string("\0\xff\x01", 3)},
    };
    for (const auto& c : cases) {
        put(file, c.bytes);
        const ReadResult r = store.read();
        ASSERT_EQ(r.status, ReadStatus::Read) << c.what;
        EXPECT_EQ(r.fileEmpty, c.empty) << c.what;
        EXPECT_EQ(r.firstLine, c.firstLine) << c.what;
    }
    fs::remove(file);
    EXPECT_EQ(store.read().status, ReadStatus::Missing);
}

TEST(HighScoreFile, ForeignThingsAreRefusedNotOpened) {
    Folder dir;
    const Store store{dir.path(), {}};
    fs::create_directory(dir / "Dirid.sco");
    ReadResult r = store.read();
    EXPECT_EQ(r.status, ReadStatus::Failed);
    EXPECT_NE(r.error.find("Dirid.sco"), std::string::npos);
    fs::remove(dir / "Dirid.sco");
    // A pipe would block an open for reading until a writer came.
    ASSERT_EQ(::mkfifo((dir / "Dirid.sco").c_str(), 0600), 0);
    r = store.read();
    EXPECT_EQ(r.status, ReadStatus::Failed);
}

TEST(HighScoreFile, WriteReplacesWholeFileAndLeavesNoTemporary) {
    Folder dir;
    const Store store{dir.path(), {}};
    put(dir / "Dirid.sco", formatRecord(1, std::string(100, 'o')) + "second line\r\n");
    const WriteResult w = store.write(formatRecord(1200, "Redneck Ed"));
    ASSERT_TRUE(w.ok) << w.error;
    EXPECT_EQ(w.path, (dir / "Dirid.sco").string());
    EXPECT_EQ(slurp(dir / "Dirid.sco"), formatRecord(1200, "Redneck Ed"));
    EXPECT_EQ(dir.names(), std::vector<std::string>{"Dirid.sco"});
    const ReadResult r = store.read();
    EXPECT_EQ(shownName(r.firstLine), "Redneck Ed");
    EXPECT_EQ(shownScore(r.firstLine), "1200");
}

TEST(HighScoreFile, FailedWriteKeepsTheOldRecord) {
    Folder dir;
    const Store store{dir.path(), {}};
    const std::string old = formatRecord(900, "Old Timer");
    put(dir / "Dirid.sco", old);
    // A file-size limit makes the write itself fail, for root as well.
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 20;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const WriteResult w = store.write(formatRecord(1200, "Redneck Ed"));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(w.ok);
    EXPECT_NE(w.error.find("Dirid.sco"), std::string::npos);
    EXPECT_EQ(slurp(dir / "Dirid.sco"), old);
    EXPECT_EQ(dir.names(), std::vector<std::string>{"Dirid.sco"});
}

TEST(HighScoreFile, UnwritableProgramFolderFallsBackToDataFolder) {
    Folder dir;
    const Store store{unwritableFolder(dir), dir / "data" / "kestavor"};
    EXPECT_EQ(store.activeFolder(), dir / "data" / "kestavor");
    EXPECT_EQ(store.read().status, ReadStatus::Missing);
    const WriteResult w = store.write(formatRecord(300, "Fallback"));
    ASSERT_TRUE(w.ok) << w.error;
    EXPECT_EQ(w.path, (dir / "data" / "kestavor" / "Dirid.sco").string());
    const ReadResult r = store.read();
    ASSERT_EQ(r.status, ReadStatus::Read);
    EXPECT_EQ(storedScore(r.firstLine), 300);
    EXPECT_EQ(shownName(r.firstLine), "Fallback");
}

TEST(HighScoreFile, WritableProgramFolderIsUsedAndNoProbeStays) {
    Folder dir;
    fs::create_directory(dir / "prog");
    const Store store{dir / "prog", dir / "data"};
    EXPECT_EQ(store.activeFolder(), dir / "prog");
    ASSERT_TRUE(store.write(formatRecord(1, "a")).ok);
    EXPECT_TRUE(fs::exists(dir / "prog" / "Dirid.sco"));
    EXPECT_FALSE(fs::exists(dir / "data"));
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(dir / "prog"))
        left.push_back(e.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"Dirid.sco"});
}

// A writable program folder whose record cannot be replaced: the new record must not go to the
// data folder, where no reader looks while the program's folder can be written.
TEST(HighScoreFile, FailedReplaceInTheProgramFolderIsReportedNotHiddenElsewhere) {
    Folder dir;
    fs::create_directories(dir / "prog" / "Dirid.sco" / "in-the-way");
    const Store store{dir / "prog", dir / "data"};
    ASSERT_EQ(store.activeFolder(), dir / "prog");
    const WriteResult w = store.write(formatRecord(1200, "Redneck Ed"));
    EXPECT_FALSE(w.ok);
    EXPECT_NE(w.error.find((dir / "prog" / "Dirid.sco").string()), std::string::npos) << w.error;
    EXPECT_FALSE(fs::exists(dir / "data" / "Dirid.sco"));
    EXPECT_TRUE(fs::is_directory(dir / "prog" / "Dirid.sco" / "in-the-way"));
}

TEST(HighScoreFile, NeitherFolderWritableSaysWhyForBoth) {
    Folder dir;
    const fs::path bad = unwritableFolder(dir);
    const Store store{bad, bad / "data"};
    const WriteResult w = store.write(formatRecord(1, "a"));
    EXPECT_FALSE(w.ok);
    EXPECT_NE(w.error.find(bad.string() + "/Dirid.sco"), std::string::npos) << w.error;
    EXPECT_NE(w.error.find((bad / "data").string()), std::string::npos) << w.error;
    EXPECT_EQ(store.read().status, ReadStatus::Missing); // no file can be there
}

// Random files of every shape through the reader and the column readers: nothing may crash or
// hang, and what comes back keeps to the column rules.
TEST(HighScoreFuzz, RandomCorpusKeepsTheRules) {
    Folder dir;
    const Store store{dir.path(), {}};
    std::mt19937 rng(20261221);
    const std::string alphabet =
        std::string("0123456789 \r\n\t-+abcXYZ\x80\x81\xE9\xFF", 27) + std::string(1, '\0');
    auto randomBytes = [&](std::size_t n) {
        std::string s(n, '\0');
        const int mode = static_cast<int>(rng() % 3);
        for (auto& ch : s)
            ch = mode == 0 ? static_cast<char>(rng() & 0xFF) : alphabet[rng() % alphabet.size()];
        return s;
    };
    for (int i = 0; i < 400; ++i) {
        std::string bytes;
        switch (rng() % 4) {
        case 0: // a written record with a few bytes changed
            bytes = formatRecord(static_cast<std::int32_t>(rng()), randomBytes(rng() % 130));
            for (int k = 0; k < 3; ++k)
                bytes[rng() % bytes.size()] = static_cast<char>(rng() & 0xFF);
            break;
        case 1: // cut short
            bytes = formatRecord(static_cast<std::int32_t>(rng() % 100000), "name");
            bytes.resize(rng() % bytes.size());
            break;
        case 2:
            bytes = randomBytes(rng() % 300);
            break;
        default: // now and then something large
            bytes = randomBytes(rng() % 4 == 0 ? MaxReadBytes + rng() % 100000 : rng() % 2000);
        }
        put(dir / "Dirid.sco", bytes);
        const ReadResult r = store.read();
        ASSERT_EQ(r.status, ReadStatus::Read);
        ASSERT_EQ(r.fileEmpty, bytes.empty());
        const std::string_view bounded = std::string_view(bytes).substr(0, MaxReadBytes);
        ASSERT_EQ(r.firstLine, firstLineOf(bounded));
        ASSERT_EQ(r.firstLine.find('\r'), std::string::npos);

        const std::int64_t stored = storedScore(r.firstLine);
        ASSERT_LE(stored, 99999999);
        ASSERT_GE(stored, -9999999);
        for (const std::string& shown : {shownScore(r.firstLine), shownName(r.firstLine)}) {
            if (!shown.empty()) {
                ASSERT_NE(shown.front(), ' ');
                ASSERT_NE(shown.back(), ' ');
            }
            // Shown text is valid UTF-8 of at most one character per byte read, and goes back to
            // the same bytes (the code page's holes and line breaks as '?').
            const std::string back = toWindows1252(shown);
            ASSERT_EQ(back.find_first_of("\r\n"), std::string::npos);
            ASSERT_LE(back.size(), 100u);
        }
        const std::string rewritten =
            formatRecord(static_cast<std::int32_t>(stored), shownName(r.firstLine));
        ASSERT_EQ(rewritten.size(), RecordLength);
        ASSERT_EQ(firstLineOf(rewritten).size(), RecordLength - 2);
    }
}

TEST(HighScoreFuzz, CodePageRoundTrip) {
    std::mt19937 rng(7);
    for (int i = 0; i < 2000; ++i) {
        std::string bytes(rng() % 120, '\0');
        for (auto& ch : bytes)
            ch = static_cast<char>(rng() & 0xFF);
        std::string expected = bytes;
        for (auto& ch : expected) {
            const auto b = static_cast<unsigned char>(ch);
            if (b == '\r' || b == '\n' || b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 ||
                b == 0x9D)
                ch = '?';
        }
        ASSERT_EQ(toWindows1252(fromWindows1252(bytes)), expected);
    }
}
