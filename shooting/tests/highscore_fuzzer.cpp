// libFuzzer entry for the high-score file: any bytes as the file's content, put in a temporary
// folder and taken through the file reader, the column readers and the writer. Built only with
// clang (target kestavor_highscore_fuzzer); run it as ./kestavor_highscore_fuzzer
// -max_total_time=60 (set TMPDIR to a memory file system to keep the disk out of it).
//
// The first byte chooses the setting:
//   bit 0  the record lies in the data folder rather than beside the program
//   bit 1  the program's folder cannot be written (its parent is a plain file)
//   bit 2  a stray file lies beside the record; its name comes next, as a length byte and bytes
//   bit 3  the stray file is named as one of this process's temporary files, with those bytes
//          after it
//   bit 4  a pipe stands where the record would be
// The rest is the record file's content.
#include "kestavor/highscore.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <string>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace highscore;

namespace {

void check(bool holds) {
    if (!holds)
        std::abort();
}

// A fresh folder for one input, removed when the input is done.
class CaseFolder {
  public:
    CaseFolder() {
        std::string name = (fs::temp_directory_path() / "kestavor-fuzz-XXXXXX").string();
        check(::mkdtemp(name.data()) != nullptr);
        path_ = name;
    }
    ~CaseFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    CaseFolder(const CaseFolder&) = delete;
    CaseFolder& operator=(const CaseFolder&) = delete;
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

void put(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    check(static_cast<bool>(out));
}

// The column readers on a first line: whatever the bytes, the results keep to the columns.
void checkColumns(std::string_view line) {
    check(line.find('\r') == std::string_view::npos);
    const std::int64_t stored = storedScore(line);
    check(stored <= 99999999 && stored >= -9999999);
    const std::string name = shownName(line);
    const std::string score = shownScore(line);
    check(toWindows1252(name).size() <= kNameWidth && toWindows1252(score).size() <= 9);
    check(formatRecord(static_cast<std::int32_t>(stored), name).size() == kRecordLength);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    const unsigned flags = input.empty() ? 0u : static_cast<unsigned char>(input[0]);
    input.remove_prefix(input.empty() ? 0 : 1);
    const bool inData = flags & 1u;
    const bool programLocked = flags & 2u;
    const bool pipe = flags & 16u;
    std::string stray;
    if (flags & 4u) {
        const std::size_t length =
            input.empty() ? 0 : std::min<std::size_t>(static_cast<unsigned char>(input[0]), 64);
        input.remove_prefix(input.empty() ? 0 : 1);
        stray = std::string(input.substr(0, length));
        input.remove_prefix(std::min(length, input.size()));
        for (char& c : stray)
            if (c == '/' || c == '\0')
                c = '_';
        if (flags & 8u)
            stray = "Dirid.sco.tmp-" + std::to_string(::getpid()) + "-" + stray;
        if (stray.empty() || stray == "." || stray == ".." || stray == kFileName)
            stray.clear();
    }

    std::error_code ec;
    const CaseFolder scratch;
    const fs::path& here = scratch.path();
    fs::create_directories(here / "prog");
    put(here / "plain", "x");
    const Store store{
        programLocked ? here / "plain" / "prog" : here / "prog", here / "data" / "kestavor", {}};
    // A record cannot lie in a folder that cannot exist.
    const fs::path folder = inData || programLocked ? store.dataFolder : store.programFolder;
    fs::create_directories(folder);
    const fs::path file = folder / kFileName;
    if (!stray.empty())
        put(folder / stray, "stray");

    if (pipe) {
        check(::mkfifo(file.c_str(), 0600) == 0);
        const ReadResult r = store.read(); // must come back, not wait for a writer
        check(r.status == ReadStatus::Failed && r.path == file.string());
        return 0;
    }

    put(file, input);
    const ReadResult r = store.read();
    check(r.status == ReadStatus::Read && r.path == file.string());
    check(r.fileEmpty == input.empty());
    check(r.firstLine == firstLineOf(input.substr(0, kMaxReadBytes)));
    checkColumns(r.firstLine);

    // The record that the name entry would write over it goes where the old one lives and reads
    // back the same.
    const std::string record =
        formatRecord(static_cast<std::int32_t>(storedScore(r.firstLine)), shownName(r.firstLine));
    const WriteResult w = store.write(record);
    check(w.ok && w.path == file.string());
    const ReadResult back = store.read();
    check(back.status == ReadStatus::Read && back.firstLine == firstLineOf(record));

    // None of this process's temporary files stays; every name not of that pattern does.
    static const std::regex own("Dirid\\.sco\\.tmp-" + std::to_string(::getpid()) + "-[0-9]{1,10}");
    if (!stray.empty()) {
        const bool exists = fs::exists(fs::symlink_status(folder / stray, ec));
        const bool ours = std::regex_match(stray, own);
        check(exists != ours);
    }
    for (const auto& entry : fs::directory_iterator(folder))
        check(!std::regex_match(entry.path().filename().string(), own));
    return 0;
}
