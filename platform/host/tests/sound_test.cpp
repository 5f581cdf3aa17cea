// Sounds on the real clock: every file that cannot be decoded is refused before Qt sees it, so
// the call returns at once (a hang here ends in the test's time-out), and good wave files decode
// to their samples.
#include "host/host.h"
#include "host/testing.h"
#include "wave.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

void put(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

void put32(std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// A RIFF wave file with any format tag and sample width, for the formats the fixture helper does
// not write.
std::string wave(int formatTag, int channels, int rate, int bits, const std::string& data) {
    std::string s = "RIFF";
    put32(s, static_cast<std::uint32_t>(36 + data.size()));
    s += "WAVEfmt ";
    put32(s, 16);
    const int block = channels * bits / 8;
    s.push_back(static_cast<char>(formatTag));
    s.push_back(0);
    s.push_back(static_cast<char>(channels));
    s.push_back(0);
    put32(s, static_cast<std::uint32_t>(rate));
    put32(s, static_cast<std::uint32_t>(rate * block));
    s.push_back(static_cast<char>(block));
    s.push_back(0);
    s.push_back(static_cast<char>(bits));
    s.push_back(0);
    s += "data";
    put32(s, static_cast<std::uint32_t>(data.size()));
    return s + data;
}

std::string floats(const std::vector<float>& v) {
    return std::string(reinterpret_cast<const char*>(v.data()), v.size() * sizeof(float));
}

class Sound : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("host_sound_test_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        host::testing::clearRecords();
    }
    void TearDown() override {
        host::stopSound();
        std::error_code ec;
        fs::permissions(dir_ / "unreadable.wav", fs::perms::owner_all, ec);
        fs::remove_all(dir_, ec);
    }
    fs::path dir_;
};

TEST_F(Sound, FilesThatCannotBeDecodedReturnAtOnceAndPlayNothing) {
    const std::string good = host::testing::waveFileBytes();
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
    };
    const std::vector<Case> cases = {
        {"missing", [](const fs::path&) {}},
        {"empty", [](const fs::path& p) { put(p, ""); }},
        {"a 20-byte header", [&](const fs::path& p) { put(p, good.substr(0, 20)); }},
        {"a header with no frames", [](const fs::path& p) { put(p, wave(1, 1, 8000, 16, "")); }},
        {"text", [](const fs::path& p) { put(p, "This is not a sound at all.\n"); }},
        {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
        {"a directory", [](const fs::path& p) { fs::create_directory(p); }},
        {"a file over the bound",
         [&](const fs::path& p) {
             put(p, good);
             fs::resize_file(p, host::detail::kMaxWaveFileBytes + 1); // sparse
         }},
        {"a sound that is not a wave file",
         [](const fs::path& p) {
             // Sun audio: 16-bit big-endian mono, which the decoder reads but a wave player
             // refuses.
             std::string au = ".snd";
             for (std::uint32_t v : {24u, 8u, 3u, 8000u, 1u})
                 for (int i = 3; i >= 0; --i)
                     au.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
             put(p, au + std::string(8, '\x10'));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string file = std::string(c.name) + ".wav";
        std::replace(file.begin(), file.end(), '/', '_');
        const fs::path path = dir_ / file;
        c.make(path);
        EXPECT_FALSE(host::playSound(path.string()));
        EXPECT_FALSE(host::detail::decodeWaveFile(path.string()));
    }
    {
        put(dir_ / "unreadable.wav", good);
        fs::permissions(dir_ / "unreadable.wav", fs::perms::none);
        // Root reads any file: give up the rights for the call, as an ordinary player has none.
        const bool root = ::geteuid() == 0;
        if (!root || ::seteuid(65534) == 0) {
            EXPECT_FALSE(host::playSound((dir_ / "unreadable.wav").string()));
            if (root)
                EXPECT_EQ(::seteuid(0), 0);
        }
    }
    EXPECT_TRUE(host::testing::soundsPlayed().empty());
}

TEST_F(Sound, WaveFilesDecodeToTheirSamples) {
    struct Case {
        const char* name;
        std::string bytes;
        int rate, channels;
        std::vector<std::int16_t> samples;
    };
    const std::vector<Case> cases = {
        {"16-bit mono",
         host::testing::waveFileBytes(22050, 1, {0, 1000, -1000, 32767, -32768}),
         22050,
         1,
         {0, 1000, -1000, 32767, -32768}},
        {"16-bit stereo",
         host::testing::waveFileBytes(44100, 2, {1, -1, 2, -2}),
         44100,
         2,
         {1, -1, 2, -2}},
        // 8-bit samples are unsigned around 128.
        {"8-bit",
         wave(1, 1, 11025, 8, std::string{'\x80', '\xff', '\x00'}),
         11025,
         1,
         {0, 127 << 8, -128 << 8}},
        {"float, past full scale clipped",
         wave(3, 1, 8000, 32, floats({0.5f, -1.0f, 4.0f, -9.0f})),
         8000,
         1,
         {16384, -32768, 32767, -32768}},
        // A data chunk that claims more than the file holds plays what is there.
        {"cut short",
         host::testing::waveFileBytes(8000, 1, {7, 8, 9, 10}).substr(0, 44 + 6),
         8000,
         1,
         {7, 8, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = dir_ / "good.wav";
        put(path, c.bytes);
        const auto decoded = host::detail::decodeWaveFile(path.string());
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->sampleRate, c.rate);
        EXPECT_EQ(decoded->channels, c.channels);
        EXPECT_EQ(decoded->samples, c.samples);
    }
}

// Played for real: with or without an audio device the call returns at once, and a new sound
// stops the last without leaving it behind.
TEST_F(Sound, GoodFilesPlayAndReplaceEachOther) {
    const fs::path a = dir_ / "a.wav", b = dir_ / "b.wav";
    put(a, host::testing::waveFileBytes(8000, 1, std::vector<std::int16_t>(8000, 1000)));
    put(b, host::testing::waveFileBytes());
    EXPECT_TRUE(host::playSound(a.string()));
    EXPECT_TRUE(host::playSound(b.string()));
    EXPECT_FALSE(host::playSound((dir_ / "missing.wav").string()));
    host::processPendingEvents();
    host::stopSound();
    EXPECT_EQ(host::testing::soundsPlayed(), (std::vector<std::string>{a.string(), b.string()}));
}

} // namespace
