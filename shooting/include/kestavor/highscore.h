// The high-score file "Dirid.sco": one line of 116 bytes in Windows-1252,
//   columns 1-8    the score, left-justified, padded with spaces
//   columns 9-14   spaces
//   columns 15-114 the player's name, left-justified, padded with spaces
//   columns 115-116 CR LF
// Plain C++ so that the layout, the readers and the file handling are tested without a window.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace highscore {

inline constexpr std::string_view kFileName = "Dirid.sco";
inline constexpr std::size_t kScoreWidth = 8;
inline constexpr std::size_t kNameWidth = 100;
inline constexpr std::size_t kRecordLength = 116;
// A reader never takes more than this from the file: the columns it looks at end long before, and
// a huge or foreign file must not cost memory or time.
inline constexpr std::size_t kMaxReadBytes = 64 * 1024;

// ---- text ------------------------------------------------------------------------------------
// Fits a value to a fixed-length field: shorter is padded with spaces, longer is cut.
std::string fitField(std::string_view value, std::size_t width);
// UTF-8 to Windows-1252, one byte per character; '?' for a character the code page cannot hold,
// for malformed UTF-8, and for CR and LF, which would split the record's one line.
std::string toWindows1252(std::string_view utf8);
// Windows-1252 to UTF-8; the five bytes the code page leaves undefined become '?'.
std::string fromWindows1252(std::string_view bytes);

// The record the name entry writes: exactly kRecordLength bytes.
std::string formatRecord(std::int32_t score, std::string_view nameUtf8);

// Columns counted from 1, count characters: a shorter line gives what it has, a range that
// starts beyond its end gives empty text.
std::string_view columns(std::string_view line, std::size_t first, std::size_t count);
// Cuts spaces (only spaces) from both ends.
std::string_view trimSpaces(std::string_view text);
// The decimal number the text begins with (an optional sign, then digits); 0 when it begins with
// none. Saturates instead of overflowing.
std::int64_t leadingNumber(std::string_view text);

// The text before the first CR, or all of it when there is none.
std::string_view firstLineOf(std::string_view bytes);
// What the readers take from the first line.
std::int64_t storedScore(std::string_view firstLine); // columns 1-8, trimmed, as a number
std::string shownScore(std::string_view firstLine);   // columns 1-9, trimmed, as UTF-8
std::string shownName(std::string_view firstLine);    // columns 10-109, trimmed, as UTF-8

// ---- the file --------------------------------------------------------------------------------
enum class ReadStatus {
    Missing, // no file: there is no high score
    Read,    // firstLine holds the first line; fileEmpty tells a 0-byte file
    Failed,  // the file is there but could not be read; error says why
};

struct ReadResult {
    ReadStatus status = ReadStatus::Missing;
    std::string firstLine;
    bool fileEmpty = false;
    std::string path;
    std::string error;
};

struct WriteResult {
    bool ok = false;
    std::string path;  // where the record went
    std::string error; // why no folder took it, one line per folder tried
};

// Where the file lives. The record is in one place: the data folder's file when there is one,
// else the program folder's. A new record is written where the current one lives; when that
// folder cannot be written, or there is no record yet and the program's folder cannot be
// written, it goes to the data folder, which holds it from then on. Whether a folder can be
// written is found out only by writing: reading creates, changes and removes nothing.
struct Store {
    std::filesystem::path programFolder;
    std::filesystem::path dataFolder; // empty: there is none
    std::string noDataFolder;         // why there is none, for the messages

    // Whether the data folder holds the record (or something in its place that must not be
    // passed over).
    bool recordInDataFolder() const;
    // The file the readers use.
    std::filesystem::path filePath() const;

    // Reads at most kMaxReadBytes of a regular file and keeps the first line. Never blocks on a
    // pipe or device.
    ReadResult read() const;
    // Replaces the record as replaceFile does, in the folder chosen as above; the data folder is
    // created when it takes the record.
    WriteResult write(std::string_view record) const;
};

// Writes bytes to path through a temporary file beside it and a rename, then syncs the folder so
// the rename is durable; false with a reason when any step fails, in which case the old file is
// as it was. Temporary files that killed writes left beside path are removed first.
bool replaceFile(const std::filesystem::path& path, std::string_view bytes, std::string& error);

} // namespace highscore
