// Checks that every picture is compiled in, draws, and has the size the games
// place it at, and that the synthesised wave files are playable PCM.

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace {

// One expected picture. The path is looked up in Qt's compiled-in resources, the size is compared
// with the SVG's own default size, and sprite chooses between two opposite alpha checks: clear
// corners, or no fully transparent pixel anywhere.
struct Picture {
    const char* path;
    int width;
    int height;
    bool sprite; // drawn over other art: its corners must be see-through
};

const Picture kPictures[] = {
    {":/kestavor/field.svg", 640, 241, false},    {":/kestavor/eggbase.svg", 640, 241, false},
    {":/kestavor/chicken1.svg", 32, 32, true},    {":/kestavor/chicken2.svg", 32, 32, true},
    {":/kestavor/chickenshot.svg", 32, 32, true}, {":/kestavor/duck1.svg", 32, 32, true},
    {":/kestavor/duck2.svg", 32, 32, true},       {":/kestavor/duckshot.svg", 32, 32, true},
    {":/kestavor/flashleft.svg", 32, 32, true},   {":/kestavor/flashmiddle.svg", 32, 32, true},
    {":/kestavor/flashright.svg", 32, 32, true},  {":/kestavor/light.svg", 10, 10, true},
    {":/kestavor/lightbroken.svg", 10, 10, true}, {":/kestavor/splash1.svg", 400, 300, false},
    {":/kestavor/splash2.svg", 400, 300, false},  {":/kestavor/story1.svg", 400, 300, false},
    {":/kestavor/story2.svg", 400, 300, false},   {":/kestavor/story3.svg", 400, 300, false},
    {":/kestavor/title.svg", 400, 300, false},    {":/kestavor/frame.svg", 640, 480, false},
    {":/kestavor/loss.svg", 400, 300, false},     {":/kestavor/win.svg", 400, 300, false},
    {":/kestavor/dance1.svg", 250, 100, false},   {":/kestavor/dance2.svg", 250, 100, false},
    {":/kestavor/dance3.svg", 250, 100, false},   {":/kestavor/farmer1.svg", 300, 100, false},
    {":/kestavor/farmer2.svg", 300, 100, false},  {":/vumo/icon.svg", 32, 32, true},
    {":/vumo/about.svg", 77, 133, true},
};

QImage render(QSvgRenderer& renderer) {
    QImage image(renderer.defaultSize(), QImage::Format_ARGB32);
    // A new QImage holds uninitialised pixels, so without this fill the alpha checks would read
    // garbage wherever the picture draws nothing.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in Picture's namespace;
// without it a failing parameter is not shown by its path.
void PrintTo(const Picture& p, std::ostream* os) {
    *os << p.path;
}

class PictureTest : public ::testing::TestWithParam<Picture> {};

TEST_P(PictureTest, IsCompiledInAndDrawsAtItsSize) {
    const Picture& p = GetParam();
    ASSERT_TRUE(QFile::exists(p.path)) << p.path;
    QSvgRenderer renderer{QString(p.path)};
    ASSERT_TRUE(renderer.isValid()) << p.path;
    EXPECT_EQ(renderer.defaultSize(), QSize(p.width, p.height)) << p.path;

    const QImage image = render(renderer);
    // Counts pixels with any alpha above zero, so half-transparent edges count too. A 32 by 32
    // sprite has 1024 pixels and needs at least 103 of them.
    int opaque = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            opaque += qAlpha(image.pixel(x, y)) > 0;
    EXPECT_GT(opaque, image.width() * image.height() / 10) << p.path << " draws almost nothing";
    if (p.sprite) {
        const int r = image.width() - 1, b = image.height() - 1;
        // Alpha is never negative, so a sum of zero means that all four corners are fully
        // transparent.
        EXPECT_EQ(qAlpha(image.pixel(0, 0)) + qAlpha(image.pixel(r, 0)) +
                      qAlpha(image.pixel(0, b)) + qAlpha(image.pixel(r, b)),
                  0)
            << p.path << " has a background";
    } else {
        EXPECT_EQ(opaque, image.width() * image.height()) << p.path << " has see-through holes";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Art, PictureTest, ::testing::ValuesIn(kPictures),
    [](const ::testing::TestParamInfo<Picture>& info) {
        // Turns ":/kestavor/duck1.svg" into "duck1". GoogleTest wants unique test names, so two
        // pictures with the same file name in different folders would clash here.
        std::string name =
            QString(info.param.path).section('/', -1).section('.', 0, 0).toStdString();
        return name;
    });

// ---- wave files

std::uint32_t le(const std::vector<unsigned char>& d, std::size_t at, int bytes) {
    // Builds a little-endian number from its highest byte down: 0x22 0x56 gives 0x56, then 0x5622,
    // which is 22050. Reading past the end makes at() throw, which fails the test.
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | d.at(at + i);
    return v;
}

class WaveTest : public ::testing::TestWithParam<const char*> {};

TEST_P(WaveTest, IsShortAudible16BitMonoPcm) {
    const std::string path = std::string(KESTAVOR_WAVE_DIR) + "/" + GetParam();
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path;
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::vector<unsigned char> d((std::istreambuf_iterator<char>(in)),
                                       std::istreambuf_iterator<char>());
    // 44 bytes is the 12-byte RIFF header, a 24-byte fmt chunk and an 8-byte data header. Stopping
    // here protects the fixed-offset reads that follow.
    ASSERT_GE(d.size(), 44u);
    ASSERT_EQ(std::string(d.begin(), d.begin() + 4), "RIFF");
    ASSERT_EQ(std::string(d.begin() + 8, d.begin() + 12), "WAVE");
    // The RIFF size leaves out its own field and the tag before it, eight bytes together.
    EXPECT_EQ(le(d, 4, 4), d.size() - 8);

    // Walk the chunks rather than assume a fixed header layout.
    std::size_t at = 12, dataAt = 0, dataSize = 0;
    bool haveFormat = false;
    while (at + 8 <= d.size()) {
        const std::string id(d.begin() + at, d.begin() + at + 4);
        const std::size_t size = le(d, at + 4, 4);
        // Must stop the test rather than just record a failure, since the sample loop later trusts
        // the data chunk's size.
        ASSERT_LE(at + 8 + size, d.size()) << id << " chunk runs past the end";
        if (id == "fmt ") {
            haveFormat = true;
            EXPECT_EQ(le(d, at + 8, 2), 1u) << "not PCM";
            EXPECT_EQ(le(d, at + 10, 2), 1u) << "not mono";
            EXPECT_EQ(le(d, at + 12, 4), 22050u);
            EXPECT_EQ(le(d, at + 22, 2), 16u);
        } else if (id == "data") {
            dataAt = at + 8;
            dataSize = size;
        }
        // Chunks are padded to an even length that the size field omits: a 5-byte body advances 8
        // + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    ASSERT_TRUE(haveFormat);
    // A data body can't start before offset 20, so zero still means that none was found.
    ASSERT_NE(dataAt, 0u);

    const double seconds = dataSize / 2 / 22050.0;
    EXPECT_GT(seconds, 0.05);
    EXPECT_LT(seconds, 1.0);
    // Going through int16_t restores the sign, so 0xFFFF counts as -1 and not 65535; widening to
    // int before abs keeps -32768 in range.
    int peak = 0;
    for (std::size_t i = 0; i + 1 < dataSize; i += 2)
        peak = std::max(
            peak, std::abs(static_cast<int>(static_cast<std::int16_t>(le(d, dataAt + i, 2)))));
    EXPECT_GT(peak, 8000) << "nearly silent";
}

INSTANTIATE_TEST_SUITE_P(
    Sounds, WaveTest, ::testing::Values("shot.wav", "chick.wav", "duck.wav", "break.wav"),
    [](const ::testing::TestParamInfo<const char*>& info) {
        return std::string(info.param).substr(0, std::string(info.param).find('.'));
    });

} // namespace

int main(int argc, char** argv) {
    // Has to run before the application object, which picks its platform plugin when constructed.
    // A value already set in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
