// Reading and writing whole files byte for byte, and folders the high-score file cannot be
// written in, for the high-score fixtures.
#pragma once

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace file_fixture {

inline std::string slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void put(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A folder under base that holds and reads "Dirid.sco" but where no write can create a file, for
// root as well: its path is so long that "<folder>/Dirid.sco" is the longest path the system
// takes, so the temporary file beside it, with its longer name, cannot be made.
inline std::filesystem::path unwritableFolder(const std::filesystem::path& base) {
    const std::size_t length = PATH_MAX - 1 - std::string_view("/Dirid.sco").size();
    std::string path = base.string();
    while (path.size() < length) {
        std::size_t piece = std::min<std::size_t>(200, length - path.size() - 1);
        if (length - path.size() - 1 - piece == 1)
            --piece; // never leave room for a lone separator
        path += "/" + std::string(piece, 'd');
    }
    if (path.size() != length)
        throw std::logic_error("base is too long for an unwritable folder");
    std::filesystem::create_directories(path);
    return path;
}

} // namespace file_fixture
