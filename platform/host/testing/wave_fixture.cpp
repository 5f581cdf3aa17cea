// Wave file bytes for test fixtures.
#include "host/testing.h"

#include <cstdint>
#include <string>
#include <vector>

namespace host::testing {

// Builds a 16-bit PCM wave file in memory, a 44-byte header followed by the samples, with put
// writing each number lowest byte first.
std::string waveFileBytes(int sampleRate, int channels, const std::vector<std::int16_t>& samples) {
    std::string out;
    auto put = [&out](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    out += "RIFF";
    // This size leaves out the 8 bytes up to and including itself, 44 - 8 = 36; ten samples give
    // 36 + 20 = 56.
    put(36 + dataBytes, 4);
    out += "WAVEfmt ";
    put(16, 4);
    put(1, 2); // integer PCM
    put(static_cast<std::uint32_t>(channels), 2);
    put(static_cast<std::uint32_t>(sampleRate), 4);
    put(static_cast<std::uint32_t>(sampleRate * channels * 2), 4);
    put(static_cast<std::uint32_t>(channels * 2), 2);
    put(16, 2);
    out += "data";
    put(dataBytes, 4);
    for (std::int16_t v : samples)
        put(static_cast<std::uint16_t>(v), 2);
    return out;
}

} // namespace host::testing
