// The high-score file: its fixed-width record, the bounded reader and the replacing writer.
#include "kestavor/highscore.h"

#include "forms/runtime.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <system_error>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace highscore {

namespace {

std::string describe(const std::filesystem::path& path, const std::string& why) {
    return path.string() + ": " + why;
}

std::string unique_suffix() {
    static std::atomic<unsigned> counter{0};
    const long pid = static_cast<long>(::getpid());
    return std::to_string(pid) + "-" + std::to_string(counter.fetch_add(1));
}

} // namespace

std::string fitField(std::string_view value, std::size_t width) {
    std::string out(value.substr(0, width));
    out.resize(width, ' ');
    return out;
}

std::string toWindows1252(std::string_view utf8) {
    // The record is one line: a line break in a name is a character the field cannot hold.
    std::string out = forms::ToAnsi(utf8);
    std::replace(out.begin(), out.end(), '\r', '?');
    std::replace(out.begin(), out.end(), '\n', '?');
    return out;
}

std::string fromWindows1252(std::string_view bytes) {
    return forms::FromAnsi(bytes);
}

std::string formatRecord(std::int32_t score, std::string_view nameUtf8) {
    std::string line = fitField(std::to_string(score), kScoreWidth);
    line.append(6, ' '); // the move to the next 14-column print zone
    line += fitField(toWindows1252(nameUtf8), kNameWidth);
    line += "\r\n";
    return line;
}

std::string_view columns(std::string_view line, std::size_t first, std::size_t count) {
    if (first == 0 || first > line.size())
        return {};
    return line.substr(first - 1, count);
}

std::string_view trimSpaces(std::string_view text) {
    const auto begin = text.find_first_not_of(' ');
    if (begin == std::string_view::npos)
        return {};
    const auto end = text.find_last_not_of(' ');
    return text.substr(begin, end - begin + 1);
}

std::int64_t leadingNumber(std::string_view text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    constexpr std::int64_t limit = std::numeric_limits<std::int64_t>::max() / 10 - 1;
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        if (value < limit)
            value = value * 10 + (text[i] - '0');
    }
    return negative ? -value : value;
}

std::string_view firstLineOf(std::string_view bytes) {
    return bytes.substr(0, bytes.find('\r'));
}

std::int64_t storedScore(std::string_view firstLine) {
    return leadingNumber(trimSpaces(columns(firstLine, 1, 8)));
}

std::string shownScore(std::string_view firstLine) {
    return fromWindows1252(trimSpaces(columns(firstLine, 1, 9)));
}

std::string shownName(std::string_view firstLine) {
    return fromWindows1252(trimSpaces(columns(firstLine, 10, 100)));
}

namespace {

namespace fs = std::filesystem;

// Our temporary files are "<name>.tmp-<pid>-<count>", nothing else.
constexpr std::string_view kTempTag = ".tmp-";

// The process id in the name when it is one of our temporary files beside target; -1 otherwise.
long long temporaryOwner(std::string_view name, std::string_view target) {
    if (name.size() <= target.size() + kTempTag.size() || name.substr(0, target.size()) != target ||
        name.substr(target.size(), kTempTag.size()) != kTempTag)
        return -1;
    const std::string_view rest = name.substr(target.size() + kTempTag.size());
    const auto dash = rest.find('-');
    const auto digits = [](std::string_view t) {
        return !t.empty() && t.size() <= 10 &&
               t.find_first_not_of("0123456789") == std::string_view::npos;
    };
    if (dash == std::string_view::npos || !digits(rest.substr(0, dash)) ||
        !digits(rest.substr(dash + 1)))
        return -1;
    return std::stoll(std::string(rest.substr(0, dash)));
}

// A temporary file is stale when the write that made it can no longer finish: its process is
// gone, or it is this process, whose writes always finish or clean up before returning. A live
// process's file may belong to a write under way in another copy of the game.
bool staleOwner(long long pid) {
    if (pid == static_cast<long long>(::getpid()) || pid <= 0 ||
        pid > std::numeric_limits<pid_t>::max())
        return true;
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// Removes what killed writes left beside target: regular files of our exact pattern only.
void removeStaleTemporaries(const fs::path& target) {
    std::error_code ec;
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const std::string name = target.filename().string();
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        std::error_code typeError;
        if (temporaryOwner(entry, name) < 0 || !it->is_regular_file(typeError) ||
            it->is_symlink(typeError) || !staleOwner(temporaryOwner(entry, name)))
            continue;
        std::error_code ignored;
        fs::remove(it->path(), ignored);
    }
}

// Makes a rename in the folder durable. Some file systems cannot sync a folder; the new file is
// in place either way, so this is done as well as the system allows.
void syncFolder(const fs::path& folder) {
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// Reads at most limit bytes of a regular file without blocking on it. False with a reason when
// the path is anything else or the read fails; missing tells that nothing is there.
bool readBounded(const fs::path& path, std::size_t limit, std::string& bytes, bool& missing,
                 std::string& error) {
    missing = false;
    std::error_code ec;
    const auto status = fs::status(path, ec);
    if (status.type() == fs::file_type::not_found) {
        missing = true;
        return false;
    }
    if (ec) {
        error = describe(path, ec.message());
        return false;
    }
    // Only a regular file is opened: a pipe or a device could block or never end.
    if (status.type() != fs::file_type::regular) {
        error = describe(path, "not a regular file");
        return false;
    }
    // Non-blocking, and checked again once open, in case the file was swapped meanwhile.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        missing = errno == ENOENT;
        error = describe(path, std::strerror(errno));
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        error = describe(path, "not a regular file");
        return false;
    }
    bytes.assign(limit, '\0');
    std::size_t got = 0;
    while (got < limit) {
        const ssize_t n = ::read(fd, bytes.data() + got, limit - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            error = describe(path, std::strerror(errno));
            ::close(fd);
            return false;
        }
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    bytes.resize(got);
    return true;
}

} // namespace

bool replaceFile(const std::filesystem::path& path, std::string_view bytes, std::string& error) {
    removeStaleTemporaries(path);
    const auto temp =
        path.parent_path() / (path.filename().string() + std::string(kTempTag) + unique_suffix());
    std::FILE* f = std::fopen(temp.c_str(), "wbx");
    if (f == nullptr) {
        error = describe(temp, std::strerror(errno));
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    int savedErrno = ok ? 0 : errno;
    if (ok && std::fflush(f) != 0) {
        ok = false;
        savedErrno = errno;
    }
    // The new record must be on disk before it replaces the old one.
    if (ok && ::fsync(::fileno(f)) != 0) {
        ok = false;
        savedErrno = errno;
    }
    if (std::fclose(f) != 0 && ok) {
        ok = false;
        savedErrno = errno;
    }
    std::error_code ec;
    if (!ok) {
        error = describe(temp, savedErrno ? std::strerror(savedErrno) : "write failed");
        std::filesystem::remove(temp, ec);
        return false;
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        error = describe(path, ec.message());
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        return false;
    }
    syncFolder(path.parent_path());
    return true;
}

bool Store::recordInDataFolder() const {
    if (dataFolder.empty())
        return false;
    // Anything there, or a folder that cannot be looked into, counts: what may be the record is
    // never passed over for an older one.
    std::error_code ec;
    return std::filesystem::status(dataFolder / kFileName, ec).type() !=
           std::filesystem::file_type::not_found;
}

std::filesystem::path Store::filePath() const {
    return (recordInDataFolder() ? dataFolder : programFolder) / kFileName;
}

ReadResult Store::read() const {
    ReadResult result;
    const auto path = filePath();
    result.path = path.string();
    std::string bytes;
    bool missing = false;
    if (!readBounded(path, kMaxReadBytes, bytes, missing, result.error)) {
        result.status = missing ? ReadStatus::Missing : ReadStatus::Failed;
        if (missing)
            result.error.clear();
        return result;
    }
    result.status = ReadStatus::Read;
    result.fileEmpty = bytes.empty();
    result.firstLine = std::string(firstLineOf(bytes));
    return result;
}

WriteResult Store::write(std::string_view record) const {
    WriteResult result;
    std::string error;
    if (!recordInDataFolder()) {
        const auto path = programFolder / kFileName;
        if (replaceFile(path, record, error)) {
            result.ok = true;
            result.path = path.string();
            return result;
        }
        result.error = error + '\n';
    }
    // The data folder, which holds the record from now on.
    if (dataFolder.empty()) {
        result.error += "no data folder can take it: " +
                        (noDataFolder.empty() ? std::string("none is known") : noDataFolder);
        return result;
    }
    std::error_code ec;
    std::filesystem::create_directories(dataFolder, ec);
    if (ec) {
        result.error += describe(dataFolder, ec.message());
        return result;
    }
    const auto path = dataFolder / kFileName;
    if (!replaceFile(path, record, error)) {
        result.error += error;
        return result;
    }
    result.ok = true;
    result.path = path.string();
    result.error.clear();
    return result;
}

} // namespace highscore
