// Wave files read and decoded before any of their bytes reach Qt.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace host::detail {

// Our own wave files are a few hundred KiB; a file larger than this is refused unread.
inline constexpr std::size_t kMaxWaveFileBytes = std::size_t{4} << 20;
// Compressed wave data can decode to far more than its file size; decoding stops here.
inline constexpr std::size_t kMaxDecodedSamples = std::size_t{16} << 20;

struct DecodedWave {
    int sampleRate = 0;
    int channels = 0;
    std::vector<std::int16_t> samples; // interleaved, channels per frame
};

// Decodes the wave file at `path` (the file system's own bytes). Opens only a regular file, never
// blocks on it, and reads at most kMaxWaveFileBytes. Returns nothing for anything that is not a
// wave file with at least one frame that the decoder can read.
std::optional<DecodedWave> decodeWaveFile(const std::string& path);

} // namespace host::detail
