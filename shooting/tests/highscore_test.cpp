// The high-score file: byte layout, the readers' columns, and the file handling that must never
// lose a stored record or hang on a foreign file.
#include "kestavor/highscore.h"

#include <algorithm>
#include <chrono>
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

// Checks the high-score record from the bytes up: formatting a line, reading its columns back,
// then storing it on disk through a Store built over scratch folders. Expected lines are assembled
// by hand from runs of spaces, so the formatter is measured against a fixed layout and not against
// itself. The file tests fill a folder first, then call the store's read or write, and last look
// at the result and at what else remains in the folder. The closing random tests repeat the same
// column and length rules on seeded arbitrary bytes.
std::string spaces(std::size_t n) {
    return std::string(n, ' ');
}

using file_fixture::put;
using file_fixture::slurp;

// A fresh folder per test, removed afterwards.
class Folder {
  public:
    // The process number keeps test programs running side by side apart, and the static counter
    // separates folders made within one process.
    Folder() {
        static int n = 0;
        path_ = fs::temp_directory_path() /
                ("kestavor-hs-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
        // A process number can come round again, so a folder left by an earlier run under the same
        // name is emptied before use.
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~Folder() {
        // The error_code form does not report failure by throwing; an exception leaving a
        // destructor would end the whole test program.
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
        // A directory iterator gives names in no set order, so they are sorted to let callers
        // compare with a plain list. An expected list of more than one name must be sorted as
        // well.
        std::sort(out.begin(), out.end());
        return out;
    }

  private:
    fs::path path_;
};

// A path that no one, root included, can create a file in: its parent is a regular file.
fs::path impossibleFolder(const Folder& f) {
    // The returned path lies beneath this file and is never created. Permission bits would not
    // stop root, but no user can make a folder inside a regular file.
    put(f / "plain-file", "x");
    return f / "plain-file" / "folder";
}

using file_fixture::unwritableFolder;

} // namespace

// A record is 116 bytes: the score in at most 8 columns, spaces up to column 14, the name padded
// or cut to 100 bytes, then CR LF. For 1200 and "Redneck Ed" that is 4 + 10 + 10 + 90 + 2. A score
// that is too long loses its last digits, so 123456789 is stored as 12345678.
TEST(HighScoreRecord, ByteLayout) {
    const std::string name100(100, 'n');
    struct Case {
        const char* what;
        std::int32_t score;
        std::string name;
        std::string expected;
    };
    // In the text rows each character outside the code page becomes one '?', however many UTF-8
    // bytes it took, and so does each malformed byte. CR and LF in a name turn into '?' too, since
    // a raw line break would end the record early.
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
             // The 120 letters take 240 bytes as UTF-8 but one byte each in Windows-1252. The cut
             // to 100 therefore has to follow the conversion; cutting the UTF-8 at 100 bytes would
             // leave only 50 letters.
             std::string s;
             for (int i = 0; i < 120; ++i)
                 s += "\xC3\xA9";
             return s;
         }(),
         "7" + spaces(13) + std::string(100, '\xE9') + "\r\n"},
    };
    for (const auto& c : cases) {
        const std::string record = formatRecord(c.score, c.name);
        EXPECT_EQ(record.size(), kRecordLength) << c.what;
        EXPECT_EQ(record, c.expected) << c.what;
    }
}

// The readers take fixed columns whatever the line holds: the compared score comes from columns 1
// to 8, the shown score from 1 to 9 and the shown name from 10 to 109. Shown texts lose their
// outer spaces. So "1234567890" compares as 12345678, shows 123456789 as its score and leaves "0"
// for the name.
TEST(HighScoreRecord, Readers) {
    // A written name starts at column 15 and the name reader stops after column 109, which leaves
    // room for 95 characters. The distinct tail shows that the last five are the ones dropped.
    const std::string name100 = std::string(95, 'k') + "TAILX";
    struct Case {
        const char* what;
        std::string line;
        std::int64_t stored;
        std::string score;
        std::string name;
    };
    // The lines carry no CR LF, as the column readers work on what firstLineOf returns. Lines
    // shorter than a column range give a shorter or empty text, and a line without a leading
    // number counts as 0.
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

// Only a CR ends the first line. A lone LF stays inside it, text without a CR comes back whole,
// and a CR at the very start gives an empty line.
TEST(HighScoreRecord, FirstLine) {
    EXPECT_EQ(firstLineOf("1\r\n2\r\n"), "1");
    EXPECT_EQ(firstLineOf("\r\n1200"), "");
    EXPECT_EQ(firstLineOf("no line end"), "no line end");
    EXPECT_EQ(firstLineOf("lone\nfeed\rcut"), "lone\nfeed");
    // The lengths are given because a view made from a plain literal would stop at the NUL: 9
    // bytes with the CR, 8 without it.
    EXPECT_EQ(firstLineOf(std::string_view("nul\0byte\r", 9)), std::string_view("nul\0byte", 8));
}

TEST(HighScoreRecord, LargeNumbersSaturate) {
    // Forty nines are far more than a 64-bit integer holds. Only the sign is checked, because a
    // sum that wrapped round could come out with either one.
    EXPECT_GT(leadingNumber(std::string(40, '9')), 0);
    EXPECT_LT(leadingNumber("-" + std::string(40, '9')), 0);
}

TEST(HighScoreFile, ReadCases) {
    Folder dir;
    // The three members are the program's folder, the data folder and the reason why there is no
    // data folder. With the last two empty, everything happens in the one scratch folder.
    const Store store{dir.path(), {}, {}};
    const auto file = dir / "Dirid.sco";
    struct Case {
        const char* what;
        std::string bytes;
        bool empty;
        std::string firstLine;
    };
    // An empty file and one that begins with a line end both give an empty first line; fileEmpty
    // alone tells them apart. The run of 200 * 1024 fives has no CR, so its first line is exactly
    // the kMaxReadBytes bytes that the reader takes in.
    const Case cases[] = {
        {"written record", formatRecord(1200, "Redneck Ed"), false,
         formatRecord(1200, "Redneck Ed").substr(0, 114)},
        {"empty file", "", true, ""},
        {"starts with a line end", "\r\n1200", false, ""},
        {"lines after the first", "7\r\n99999999      Later", false, "7"},
        {"truncated record", "12", false, "12"},
        {"no line end within the bound", std::string(200 * 1024, '5'), false,
         std::string(kMaxReadBytes, '5')},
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
    // An absent file has a status of its own, distinct from Failed, which stands for something
    // that is there but cannot be read as a record.
    EXPECT_EQ(store.read().status, ReadStatus::Missing);
}

TEST(HighScoreFile, ForeignThingsAreRefusedNotOpened) {
    Folder dir;
    const Store store{dir.path(), {}, {}};
    fs::create_directory(dir / "Dirid.sco");
    ReadResult r = store.read();
    EXPECT_EQ(r.status, ReadStatus::Failed);
    EXPECT_NE(r.error.find("Dirid.sco"), std::string::npos);
    // The directory has to go first, since mkfifo fails when the name is already taken.
    fs::remove(dir / "Dirid.sco");
    // A pipe would block an open for reading until a writer came.
    ASSERT_EQ(::mkfifo((dir / "Dirid.sco").c_str(), 0600), 0);
    r = store.read();
    EXPECT_EQ(r.status, ReadStatus::Failed);
}

TEST(HighScoreFile, WriteReplacesWholeFileAndLeavesNoTemporary) {
    Folder dir;
    const Store store{dir.path(), {}, {}};
    // The old content is longer than the new record. Writing over it in place without shortening
    // the file would leave the second line behind, and the byte comparison below would show it.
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
    const Store store{dir.path(), {}, {}};
    const std::string old = formatRecord(900, "Old Timer");
    put(dir / "Dirid.sco", old);
    // A file-size limit makes the write itself fail, for root as well.
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going past the file-size limit raises SIGXFSZ, whose default action ends the process. With
    // the signal ignored, the write call returns an error that the store can report.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Twenty bytes is less than the 116 of a record, so the write cannot complete. Only the soft
    // limit is lowered: a process may raise that again up to the untouched hard limit without
    // special rights.
    small.rlim_cur = 20;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const WriteResult w = store.write(formatRecord(1200, "Redneck Ed"));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    // Limit and signal handling are put back before the checks, so that neither affects the rest
    // of the test program.
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(w.ok);
    EXPECT_NE(w.error.find("Dirid.sco"), std::string::npos);
    EXPECT_EQ(slurp(dir / "Dirid.sco"), old);
    EXPECT_EQ(dir.names(), std::vector<std::string>{"Dirid.sco"});
}

// The record lives in one place, whichever folder can be written: the data folder's file when
// there is one, else the program folder's, and a new record goes where the current one lives
// unless that folder cannot take it.
TEST(HighScoreFile, RecordLivesInOnePlace) {
    // The values double as indexes into the folders array below: 0 is an empty placeholder, 1 the
    // program's folder and 2 the data folder. The two orders must stay in step.
    enum Where { Nowhere, Program, Data };
    struct Case {
        const char* what;
        bool programWritable;
        bool dataWritable;
        Where record;  // where a record is before the write
        Where written; // where the new one goes
    };
    // The two read-only cases differ on purpose. A record beside a read-only program may move to
    // the data folder, because reading looks there first. A record in a read-only data folder may
    // not move beside the program: the old one would go on hiding it, so the write has to fail
    // instead.
    const Case cases[] = {
        {"fresh install", true, true, Nowhere, Program},
        {"record beside the program", true, true, Program, Program},
        {"record in the data folder", true, true, Data, Data},
        {"fresh, data folder read-only", true, false, Nowhere, Program},
        {"beside the program, data folder read-only", true, false, Program, Program},
        {"data folder holds it but is read-only", true, false, Data, Nowhere},
        {"read-only install, fresh", false, true, Nowhere, Data},
        {"read-only install with a record", false, true, Program, Data},
        {"read-only install, record moved", false, true, Data, Data},
        {"nothing writable, fresh", false, false, Nowhere, Nowhere},
        {"nothing writable, record beside the program", false, false, Program, Nowhere},
        {"nothing writable, record in the data folder", false, false, Data, Nowhere},
    };
    for (const auto& c : cases) {
        Folder dir;
        fs::create_directories(dir / "p");
        fs::create_directories(dir / "d");
        // The writable data folder is a path one level below "d" that does not exist yet, so a
        // first write there has to create it. It is made beforehand only for the cases that start
        // with a record in it.
        const Store store{c.programWritable ? dir / "p" : unwritableFolder(dir / "p"),
                          c.dataWritable ? dir / "d" / "kestavor" : unwritableFolder(dir / "d"),
                          {}};
        const fs::path folders[] = {{}, store.programFolder, store.dataFolder};
        // An older record beside the program never shows while the data folder holds one.
        if (c.record == Data)
            put(store.programFolder / kFileName, formatRecord(1, "Older"));
        // The scores tell the files apart: 9999 is the record that must be found, 1 the older one
        // that must stay hidden, and 10000 the one written later.
        if (c.record != Nowhere) {
            fs::create_directories(folders[c.record]);
            put(folders[c.record] / kFileName, formatRecord(9999, "Holder"));
        }

        const ReadResult before = store.read();
        if (c.record == Nowhere) {
            EXPECT_EQ(before.status, ReadStatus::Missing) << c.what;
        } else {
            EXPECT_EQ(storedScore(before.firstLine), 9999) << c.what;
            EXPECT_EQ(before.path, (folders[c.record] / kFileName).string()) << c.what;
        }

        const WriteResult w = store.write(formatRecord(10000, "Newer"));
        EXPECT_EQ(w.ok, c.written != Nowhere) << c.what << ": " << w.error;
        const ReadResult after = store.read();
        if (c.written != Nowhere) {
            EXPECT_EQ(w.path, (folders[c.written] / kFileName).string()) << c.what;
            EXPECT_EQ(slurp(folders[c.written] / kFileName), formatRecord(10000, "Newer")) << c.what;
            EXPECT_EQ(storedScore(after.firstLine), 10000) << c.what;
            EXPECT_EQ(after.path, w.path) << c.what;
        } else {
            // Each folder that was tried says why it failed (the program's is not tried while
            // the data folder holds the record); the old record stays.
            EXPECT_NE(w.error.find(store.dataFolder.string()), std::string::npos) << c.what;
            EXPECT_EQ(w.error.find(store.programFolder.string()) != std::string::npos,
                      c.record != Data)
                << c.what;
            EXPECT_EQ(after.status, before.status) << c.what;
            EXPECT_EQ(after.firstLine, before.firstLine) << c.what;
        }
        // What was beside the program stays unless the new record replaced it.
        if (c.record != Nowhere && c.written != Program) {
            // The first eight columns of the whole file are enough for the score. If the data
            // folder held the record, the older file with 1 must still be here; otherwise it is
            // the original 9999.
            EXPECT_EQ(storedScore(slurp(store.programFolder / kFileName)),
                      c.record == Data ? 1 : 9999)
                << c.what;
        }
        // The data folder may hold a file only if it had one before or took the new record. A
        // failed attempt must not leave one there either.
        if (c.written != Data && c.record != Data) {
            EXPECT_FALSE(fs::exists(store.dataFolder / kFileName)) << c.what;
        }
    }
}

TEST(HighScoreFile, ReadingWritesNothing) {
    Folder dir;
    fs::create_directories(dir / "prog");
    const Store store{dir / "prog", dir / "data" / "kestavor", {}};
    for (const bool withRecord : {false, true}) {
        if (withRecord)
            put(dir / "prog" / "Dirid.sco", formatRecord(5, "a"));
        // Any file made or removed in the folder would move its time of change.
        const auto past = fs::file_time_type::clock::now() - std::chrono::hours(24);
        // This has to come after the record is put in place, as that changes the folder's time
        // too. Setting it a day back makes a change visible even where file times are coarse.
        fs::last_write_time(dir / "prog", past);
        for (int i = 0; i < 3; ++i)
            store.read();
        EXPECT_EQ(fs::last_write_time(dir / "prog"), past) << withRecord;
        // Looking for a record in a data folder that does not exist must not create it, nor its
        // parent.
        EXPECT_FALSE(fs::exists(dir / "data")) << withRecord;
    }
}

TEST(HighScoreFile, ReplaceThatFailsAtTheRenameGoesToTheDataFolder) {
    Folder dir;
    // Something in the way that a rename cannot replace: the write there fails after its
    // temporary file was made.
    fs::create_directories(dir / "prog" / "Dirid.sco" / "in-the-way");
    // A rename cannot put a regular file over a directory, so the attempt in the program's folder
    // fails at its last step and the store goes on to the data folder.
    const Store store{dir / "prog", dir / "data", {}};
    const WriteResult w = store.write(formatRecord(1200, "Redneck Ed"));
    ASSERT_TRUE(w.ok) << w.error;
    EXPECT_EQ(w.path, (dir / "data" / "Dirid.sco").string());
    // The read succeeds although a directory still has the record's name beside the program,
    // because the data folder's file is found first.
    EXPECT_EQ(storedScore(store.read().firstLine), 1200);
    EXPECT_TRUE(fs::is_directory(dir / "prog" / "Dirid.sco" / "in-the-way"));
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(dir / "prog"))
        left.push_back(e.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"Dirid.sco"});
}

TEST(HighScoreFile, NoDataFolderSaysWhy) {
    Folder dir;
    const fs::path bad = impossibleFolder(dir);
    // With an empty data folder there is no second place to try. The store adds this text to its
    // error, so the message explains both the failed folder and the absent one.
    const Store store{bad, {}, "there is no usable home folder: HOME is not set"};
    const WriteResult w = store.write(formatRecord(1, "a"));
    EXPECT_FALSE(w.ok);
    EXPECT_NE(w.error.find(bad.string() + "/Dirid.sco"), std::string::npos) << w.error;
    EXPECT_NE(w.error.find("no usable home folder: HOME is not set"), std::string::npos) << w.error;
    // A path that runs through a regular file counts as no record at all, not as a failed read.
    EXPECT_EQ(store.read().status, ReadStatus::Missing);
}

TEST(HighScoreFile, DataFolderInTheWayOfCreationIsReported) {
    Folder dir;
    const fs::path bad = impossibleFolder(dir);
    const Store store{bad, bad / "data", {}};
    const WriteResult w = store.write(formatRecord(1, "a"));
    EXPECT_FALSE(w.ok);
    // The data folder lies below the same path, so searching for that path alone would also match
    // the data folder's part of the message. The added file name ties this check to the program's
    // folder.
    EXPECT_NE(w.error.find(bad.string() + "/Dirid.sco"), std::string::npos) << w.error;
    EXPECT_NE(w.error.find((bad / "data").string()), std::string::npos) << w.error;
}

// What killed writes leave behind goes at the next write; nothing else that looks like it.
TEST(HighScoreFile, StaleTemporariesAreRemovedOnlyOurs) {
    Folder dir;
    const Store store{dir.path(), {}, {}};
    const std::string own = std::to_string(::getpid());
    // The parent process is sure to be another one and still running, which makes its number fit
    // for a file that must be kept.
    const std::string live = std::to_string(::getppid());
    // No process can have this number: it is above the largest the system can give.
    const std::string gone = "99999999";
    // The first name shows that a leftover bearing this process's own number goes, although the
    // process is alive. The ten digits of the last one exceed a 32-bit process number but still
    // fit the pattern; the eleven-digit name in the list below does not, and stays.
    const std::vector<std::string> stale = {
        "Dirid.sco.tmp-" + own + "-0", "Dirid.sco.tmp-" + gone + "-17",
        "Dirid.sco.tmp-9999999999-1", // not a process number at all
    };
    const std::vector<std::string> keptFiles = {
        "Dirid.sco",
        "Dirid.sco.tmp-" + live + "-3", // perhaps a write under way in another copy
        "Dirid.sco.tmp-",
        "Dirid.sco.tmp-" + gone,
        "Dirid.sco.tmp-" + gone + "-",
        "Dirid.sco.tmp--1",
        "Dirid.sco.tmp-99999999999-1", // longer than any number a write puts there
        "Dirid.sco.tmp-" + gone + "-1.bak",
        "Dirid.sco.tmp-" + gone + "-1a",
        "Dirid.sco.tmp-12x-1",
        "Dirid.sco.probe-1-1",
        "Other.sco.tmp-" + gone + "-1",
        "xDirid.sco.tmp-" + gone + "-1",
        "target",
    };
    // This name and the next fit the pattern in full but belong to a directory and a symbolic
    // link. Cleaning up is limited to regular files, so both must survive.
    const std::string folder = "Dirid.sco.tmp-" + gone + "-2";
    const std::string link = "Dirid.sco.tmp-" + gone + "-3"; // its target stays too
    for (const auto& name : stale)
        put(dir / name, "half a rec");
    for (const auto& name : keptFiles)
        put(dir / name, "x");
    fs::create_directory(dir / folder);
    fs::create_symlink(dir / "target", dir / link);

    std::vector<std::string> kept = keptFiles;
    kept.push_back(folder);
    kept.push_back(link);
    // Removal happens as part of a write, so this call is what clears the stale names. It also
    // replaces the "x" put into Dirid.sco above.
    ASSERT_TRUE(store.write(formatRecord(5, "a")).ok);
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(dir.names(), kept);
    EXPECT_EQ(slurp(dir / "target"), "x");
    EXPECT_EQ(slurp(dir / "Dirid.sco"), formatRecord(5, "a"));
}

// Random files of every shape through the reader and the column readers: nothing may crash or
// hang, and what comes back keeps to the column rules.
TEST(HighScoreFuzz, RandomCorpusKeepsTheRules) {
    Folder dir;
    const Store store{dir.path(), {}, {}};
    // A fixed seed gives the same files on each run of one build, so a failure can be repeated.
    std::mt19937 rng(20261221);
    const std::string alphabet =
        std::string("0123456789 \r\n\t-+abcXYZ\x80\x81\xE9\xFF", 27) + std::string(1, '\0');
    // One string in three draws on all byte values. The others use the small alphabet, where
    // digits, spaces, signs and line ends are frequent enough to reach the column and line rules.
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
            // The new length is at most one less than the full record, so the closing CR LF is
            // never whole. It can also be 0, which makes an empty file.
            bytes.resize(rng() % bytes.size());
            break;
        case 2:
            bytes = randomBytes(rng() % 300);
            break;
        default: // now and then something large
            bytes = randomBytes(rng() % 4 == 0 ? kMaxReadBytes + rng() % 100000 : rng() % 2000);
        }
        put(dir / "Dirid.sco", bytes);
        const ReadResult r = store.read();
        ASSERT_EQ(r.status, ReadStatus::Read);
        ASSERT_EQ(r.fileEmpty, bytes.empty());
        // The expected line is taken from the bounded part, because a CR beyond kMaxReadBytes is
        // not seen by the reader and must not count here.
        const std::string_view bounded = std::string_view(bytes).substr(0, kMaxReadBytes);
        ASSERT_EQ(r.firstLine, firstLineOf(bounded));
        ASSERT_EQ(r.firstLine.find('\r'), std::string::npos);

        const std::int64_t stored = storedScore(r.firstLine);
        // Eight columns hold at most eight nines. A minus sign uses up one of them, which leaves
        // seven digits for the lowest value.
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
        // The range checked above fits 32 bits, so the cast loses nothing. Whatever the file held,
        // the score and name read from it must again make a record of full length.
        const std::string rewritten =
            formatRecord(static_cast<std::int32_t>(stored), shownName(r.firstLine));
        ASSERT_EQ(rewritten.size(), kRecordLength);
        // A CR left in the name would end the line early; the full 114 bytes show that none got
        // through.
        ASSERT_EQ(firstLineOf(rewritten).size(), kRecordLength - 2);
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
            // Windows-1252 assigns no character to these five values, and line breaks are not
            // allowed in a record, so all of them come back as '?'. Every other byte must survive
            // the way to UTF-8 and back unchanged.
            if (b == '\r' || b == '\n' || b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 ||
                b == 0x9D)
                ch = '?';
        }
        ASSERT_EQ(toWindows1252(fromWindows1252(bytes)), expected);
    }
}
