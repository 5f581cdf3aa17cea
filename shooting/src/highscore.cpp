// The high-score file: its fixed-width record, the bounded reader and the replacing writer.
#include "kestavor/highscore.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <system_error>

#if defined(__unix__) || defined(__APPLE__)
#include <unistd.h>
#endif

namespace highscore {

namespace {

// Code points of Windows-1252 bytes 0x80 to 0x9F; 0 where the code page defines none.
constexpr std::array<char32_t, 32> HighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char toByte(char32_t cp) {
    if (cp == '\r' || cp == '\n')
        return '?';
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<char>(static_cast<unsigned char>(cp));
    for (std::size_t i = 0; i < HighControls.size(); ++i)
        if (HighControls[i] != 0 && HighControls[i] == cp)
            return static_cast<char>(0x80 + i);
    return '?';
}

void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string describe(const std::filesystem::path& path, const std::string& why) {
    return path.string() + ": " + why;
}

std::string unique_suffix() {
    static std::atomic<unsigned> counter{0};
#if defined(__unix__) || defined(__APPLE__)
    const long pid = static_cast<long>(::getpid());
#else
    const long pid = 0;
#endif
    return std::to_string(pid) + "-" + std::to_string(counter.fetch_add(1));
}

} // namespace

std::string fitField(std::string_view value, std::size_t width) {
    std::string out(value.substr(0, width));
    out.resize(width, ' ');
    return out;
}

std::string toWindows1252(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        std::size_t length = 0;
        char32_t cp = 0;
        if (lead < 0x80) {
            length = 1;
            cp = lead;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            cp = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            cp = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            cp = lead & 0x07;
        }
        bool valid = length != 0 && i + length <= utf8.size();
        for (std::size_t k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            if ((next & 0xC0) != 0x80)
                valid = false;
            else
                cp = (cp << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are malformed too.
        if (valid && ((length == 3 && cp < 0x800) || (length == 4 && cp < 0x10000) ||
                      (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF))
            valid = false;
        if (!valid) {
            out += '?';
            ++i; // resynchronise on the next byte
            continue;
        }
        out += toByte(cp);
        i += length;
    }
    return out;
}

std::string fromWindows1252(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x80 && b <= 0x9F) {
            const char32_t cp = HighControls[b - 0x80];
            appendUtf8(out, cp == 0 ? U'?' : cp);
        } else {
            appendUtf8(out, b);
        }
    }
    return out;
}

std::string formatRecord(std::int32_t score, std::string_view nameUtf8) {
    std::string line = fitField(std::to_string(score), ScoreWidth);
    line.append(6, ' '); // the move to the next 14-column print zone
    line += fitField(toWindows1252(nameUtf8), NameWidth);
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

bool folderWritable(const std::filesystem::path& folder) {
    std::error_code ec;
    if (folder.empty() || !std::filesystem::is_directory(folder, ec))
        return false;
    const auto probe = folder / (std::string(FileName) + ".probe-" + unique_suffix());
    std::FILE* f = std::fopen(probe.string().c_str(), "wbx");
    if (f == nullptr)
        return false;
    std::fclose(f);
    std::filesystem::remove(probe, ec);
    return true;
}

bool replaceFile(const std::filesystem::path& path, std::string_view bytes, std::string& error) {
    const auto temp = path.parent_path() / (path.filename().string() + ".tmp-" + unique_suffix());
    std::FILE* f = std::fopen(temp.string().c_str(), "wbx");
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
#if defined(__unix__) || defined(__APPLE__)
    // The new record must be on disk before it replaces the old one.
    if (ok && ::fsync(::fileno(f)) != 0) {
        ok = false;
        savedErrno = errno;
    }
#endif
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
    return true;
}

std::filesystem::path Store::activeFolder() const {
    if (dataFolder.empty() || folderWritable(programFolder))
        return programFolder;
    return dataFolder;
}

ReadResult Store::read() const {
    ReadResult result;
    const auto path = filePath();
    result.path = path.string();
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (status.type() == std::filesystem::file_type::not_found) {
        result.status = ReadStatus::Missing;
        return result;
    }
    result.status = ReadStatus::Failed;
    if (ec) {
        result.error = describe(path, ec.message());
        return result;
    }
    // Only a regular file is opened: a pipe or a device could block or never end.
    if (status.type() != std::filesystem::file_type::regular) {
        result.error = describe(path, "not a regular file");
        return result;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        result.error = describe(path, std::strerror(errno));
        return result;
    }
    std::string bytes(MaxReadBytes, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (in.bad()) {
        result.error = describe(path, "read failed");
        return result;
    }
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    result.status = ReadStatus::Read;
    result.fileEmpty = bytes.empty();
    result.firstLine = std::string(firstLineOf(bytes));
    return result;
}

WriteResult Store::write(std::string_view record) const {
    // The record goes only where the readers look, so a record that could not be saved there is
    // reported rather than put where no reader would ever find it.
    WriteResult result;
    const auto folder = activeFolder();
    if (folder != programFolder) {
        result.error = describe(programFolder / FileName, "its folder cannot be written") + '\n';
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
    }
    const auto path = folder / FileName;
    std::string error;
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
