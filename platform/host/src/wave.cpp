// Wave files decoded from memory with libsndfile: only regular files within a bound are read.
#include "wave.h"

#include <sndfile.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace host::detail {
namespace {

class Fd {
  public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

// The whole file, or nothing when it is not a regular file, is too large or cannot be read.
// O_NONBLOCK keeps the open itself from waiting on a FIFO or a device; fstat then refuses them.
std::optional<std::vector<unsigned char>> readRegularFile(const std::string& path) {
    Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0)
        return std::nullopt;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    if (st.st_size < 0 || static_cast<std::uintmax_t>(st.st_size) > kMaxWaveFileBytes)
        return std::nullopt;
    // Room for the size fstat gave and one byte more; a file that grew since gets room up to one
    // byte past the bound, so it is still refused.
    std::vector<unsigned char> bytes(static_cast<std::size_t>(st.st_size) + 1);
    std::size_t got = 0;
    for (;;) {
        if (got == bytes.size()) {
            if (bytes.size() > kMaxWaveFileBytes)
                break;
            bytes.resize(kMaxWaveFileBytes + 1);
        }
        const ssize_t n = ::read(fd.get(), bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    if (got > kMaxWaveFileBytes)
        return std::nullopt;
    bytes.resize(got);
    return bytes;
}

struct Memory {
    const std::vector<unsigned char>& bytes;
    sf_count_t at = 0;
};

sf_count_t memLength(void* user) {
    return static_cast<sf_count_t>(static_cast<Memory*>(user)->bytes.size());
}

sf_count_t memSeek(sf_count_t offset, int whence, void* user) {
    auto* m = static_cast<Memory*>(user);
    const auto size = static_cast<sf_count_t>(m->bytes.size());
    sf_count_t base = 0;
    if (whence == SEEK_CUR)
        base = m->at;
    else if (whence == SEEK_END)
        base = size;
    else if (whence != SEEK_SET)
        return -1;
    // Offsets come from the file's own headers: refuse any that could overflow the sum.
    if (offset > size || offset < -size)
        return -1;
    const sf_count_t to = base + offset;
    if (to < 0 || to > size)
        return -1;
    m->at = to;
    return to;
}

sf_count_t memRead(void* out, sf_count_t count, void* user) {
    auto* m = static_cast<Memory*>(user);
    const auto size = static_cast<sf_count_t>(m->bytes.size());
    if (count <= 0 || m->at >= size)
        return 0;
    const sf_count_t n = std::min(count, size - m->at);
    std::memcpy(out, m->bytes.data() + m->at, static_cast<std::size_t>(n));
    m->at += n;
    return n;
}

sf_count_t memWrite(const void*, sf_count_t, void*) {
    return 0;
}
sf_count_t memTell(void* user) {
    return static_cast<Memory*>(user)->at;
}

// Full scale 1.0 maps to 32768, so 16-bit data comes back exactly; what lies past full scale is
// clipped, never wrapped round, and NaN is silence.
std::int16_t toSample(float v) {
    if (std::isnan(v))
        return 0;
    const float scaled = std::nearbyint(v * 32768.0f);
    if (scaled >= 32767.0f)
        return 32767;
    if (scaled <= -32768.0f)
        return -32768;
    return static_cast<std::int16_t>(scaled);
}

} // namespace

std::optional<DecodedWave> decodeWaveFile(const std::string& path) {
    const auto bytes = readRegularFile(path);
    if (!bytes)
        return std::nullopt;
    Memory memory{*bytes};
    SF_VIRTUAL_IO io{memLength, memSeek, memRead, memWrite, memTell};
    SF_INFO info{};
    SNDFILE* file = sf_open_virtual(&io, SFM_READ, &info, &memory);
    if (!file)
        return std::nullopt;
    struct Closer {
        SNDFILE* f;
        ~Closer() { sf_close(f); }
    } closer{file};

    const int major = info.format & SF_FORMAT_TYPEMASK;
    if (major != SF_FORMAT_WAV && major != SF_FORMAT_WAVEX)
        return std::nullopt;
    if (info.channels < 1 || info.channels > 8 || info.samplerate < 1 || info.samplerate > 384000)
        return std::nullopt;

    DecodedWave wave;
    wave.sampleRate = info.samplerate;
    wave.channels = info.channels;
    // Read as floats at full scale 1.0 whatever the file holds, so integer and floating-point
    // data come out alike.
    const auto channels = static_cast<std::size_t>(info.channels);
    constexpr sf_count_t kChunk = 4096;
    std::vector<float> block(static_cast<std::size_t>(kChunk) * channels);
    if (info.frames > 0)
        wave.samples.reserve(static_cast<std::size_t>(
            std::min<sf_count_t>(info.frames * info.channels, kMaxDecodedSamples)));
    while (wave.samples.size() + block.size() <= kMaxDecodedSamples) {
        const sf_count_t frames = sf_readf_float(file, block.data(), kChunk);
        if (frames <= 0)
            break;
        const std::size_t n = static_cast<std::size_t>(frames) * channels;
        for (std::size_t i = 0; i < n; ++i)
            wave.samples.push_back(toSample(block[i]));
    }
    if (wave.samples.empty())
        return std::nullopt;
    return wave;
}

} // namespace host::detail
