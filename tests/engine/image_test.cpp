// Pictures are sized by their decoder's own header read before anything is decoded: a huge one is refused
// at once, as is a file that is neither PNG nor JPEG; the texture cache refuses it too. Every kind of PNG
// decodes to the same RGBA.
#include "engine/image.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zlib.h>

#include <algorithm>
#include <array>

#include "data_util.h"
#include "engine/engine.h"
#include "engine/texture.h"

namespace eng {
namespace {

std::string be32(uint32_t v) {
    return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

// A PNG signature and IHDR naming the size; no pixels follow (a decoder would try to make them).
std::string pngHeader(uint32_t w, uint32_t h) {
    const std::string ihdr = "IHDR" + be32(w) + be32(h) + std::string("\x08\x06\0\0\0", 5);
    const auto crc = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(ihdr.data()), uInt(ihdr.size())));
    return std::string("\x89PNG\r\n\x1a\n", 8) + be32(13) + ihdr + be32(crc) + std::string(1000, '\0');
}

// A JPEG start, an APP0 segment to step over, then a baseline frame header naming the size.
std::string jpegHeader(int w, int h) {
    return std::string("\xFF\xD8\xFF\xE0\x00\x04\x00\x00\xFF\xC0\x00\x11\x08", 13) + char(h >> 8) + char(h) +
           char(w >> 8) + char(w) + std::string(100, '\0');
}

TEST(Image, SizeComesFromTheHeaderAndHugePicturesAreRefused) {
    testutil::TempDir dir;
    Image small{2, 3, std::vector<uint8_t>(2 * 3 * 4, 0xff)};
    ASSERT_TRUE(savePng(small, dir.file("small.png")).ok());
    ASSERT_TRUE(saveJpeg(small, dir.file("small.jpg")).ok());
    dir.write("huge.png", pngHeader(20000, 20000));
    dir.write("wide.jpg", jpegHeader(5000, 16));
    dir.write("text.png", "not a picture at all");
    struct Case {
        const char* file;
        int width, height;  // 0: refused
        const char* error;
    } cases[] = {
        {"small.png", 2, 3, ""},
        {"small.jpg", 2, 3, ""},
        {"huge.png", 0, 0, "picture of 20000 x 20000 pixels refused (at most 4096 a side)"},
        {"wide.jpg", 0, 0, "picture of 5000 x 16 pixels refused (at most 4096 a side)"},
        {"text.png", 0, 0, "not a PNG or JPEG picture"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        auto size = checkedImageSize(dir.file(c.file));
        auto img = loadImage(dir.file(c.file));
        EXPECT_EQ(img.ok(), c.width > 0);
        if (c.width > 0) {
            ASSERT_TRUE(size.ok()) << size.error();
            EXPECT_EQ(*size, std::pair(c.width, c.height));
            EXPECT_EQ(img->width, c.width);
        } else {
            EXPECT_NE(size.error().find(c.error), std::string::npos) << size.error();
            EXPECT_EQ(img.error(), size.error());
        }
    }
}

// A JPEG of 16 x 16 whose frame header is made to say `realSide`, with a fill byte after the start marker
// and an APP1 segment in front of the frame holding a frame header that says `fakeSide`, where a marker walk
// that takes the fill byte for a marker lands. Only the real frame header counts: the decoder steps over
// fill bytes and over the whole APP1 segment.
std::string jpegWithHiddenFrame(const std::string& jpeg, int realSide, int fakeSide) {
    std::string out = jpeg;
    const size_t sof = out.find("\xFF\xC0");
    EXPECT_NE(sof, std::string::npos);
    for (size_t at : {sof + 5, sof + 7}) out[at] = char(realSide >> 8), out[at + 1] = char(realSide);
    // After "FF D8 FF" a walk reads "FF E1" as a marker 0xFF of length 0xE1xx, from this segment's length.
    const size_t length = 0xE2FF, lands = 4 + 0xE100 + (length >> 8), start = 7;
    std::string app1(length - 2, '\0');
    const std::string fake = std::string("\xFF\xC0\x00\x11\x08", 5) + char(fakeSide >> 8) + char(fakeSide) +
                             char(fakeSide >> 8) + char(fakeSide) + "\x03";
    app1.replace(lands - start, fake.size(), fake);
    return out.substr(0, 2) + "\xFF\xFF\xE1" + char(length >> 8) + char(length & 0xff) + app1 + out.substr(2);
}

TEST(Image, AFrameHeaderHiddenBehindAFillByteDoesNotDecideTheSize) {
    testutil::TempDir dir;
    Image small{16, 16, std::vector<uint8_t>(16 * 16 * 4, 0x80)};
    ASSERT_TRUE(saveJpeg(small, dir.file("small.jpg")).ok());
    const std::string jpeg = testutil::readText(dir.file("small.jpg"));
    dir.write("huge.jpg", jpegWithHiddenFrame(jpeg, 16000, 16));
    dir.write("small-hiding-huge.jpg", jpegWithHiddenFrame(jpeg, 16, 16000));

    auto huge = checkedImageSize(dir.file("huge.jpg"));
    ASSERT_FALSE(huge.ok());
    EXPECT_NE(huge.error().find("picture of 16000 x 16000 pixels refused"), std::string::npos)
        << huge.error();
    EXPECT_EQ(loadImage(dir.file("huge.jpg")).error(), huge.error());

    auto fine = loadImage(dir.file("small-hiding-huge.jpg"));
    ASSERT_TRUE(fine.ok()) << fine.error();
    EXPECT_EQ(fine->width, 16);
    EXPECT_EQ(fine->pixel(3, 3) >> 8, 0x808080u);
}

TEST(Image, EveryKindOfPngDecodesToStraightRgba) {
    // The first four pixels of the top row, then of the second; grey turns RGB, a palette's transparent
    // entry and an RGBA picture's alpha stay, 16-bit channels keep their high byte.
    using Row = std::array<uint32_t, 8>;
    const Row colours = {0xff0000ff, 0x00ff0080, 0x0000ff00, 0xffffffff,
                         0x000000ff, 0x0a141eff, 0xc8643240, 0xffff00ff};
    const struct Case {
        const char* file;
        Row pixels;
    } cases[] = {
        {"rgba.png", colours},
        {"rgba-16bit.png", colours},
        {"interlaced.png", colours},
        {"rgb.png",
         {0xff0000ff, 0x00ff00ff, 0x0000ffff, 0xffffffff, 0x000000ff, 0x0a141eff, 0xc86432ff, 0xffff00ff}},
        {"palette-transparent.png",
         {0xff0000ff, 0x00ff0000, 0x0000ffff, 0xffffffff, 0x000000ff, 0x0a141eff, 0xc86432ff, 0xffff00ff}},
        {"gray.png",
         {0x000000ff, 0x323232ff, 0x646464ff, 0x969696ff, 0xc8c8c8ff, 0xfafafaff, 0xffffffff, 0x010101ff}},
        {"gray-1bit.png",
         {0x000000ff, 0xffffffff, 0x000000ff, 0xffffffff, 0xffffffff, 0x000000ff, 0xffffffff, 0x000000ff}},
        // Four channels are CMYK, stored inverted as Adobe writes them: full magenta and yellow are red.
        {"cmyk.jpg",
         {0xff0000ff, 0xff0000ff, 0xff0000ff, 0xff0000ff, 0xff0000ff, 0xff0000ff, 0xff0000ff, 0xff0000ff}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        auto img = loadImage(std::string(ZARVA_TEST_DIR) + "/engine/fixtures/images/" + c.file);
        ASSERT_TRUE(img.ok()) << img.error();
        Row got{};
        for (int i = 0; i < 8; ++i) got[size_t(i)] = img->pixel(i % 4, i / 4);
        EXPECT_EQ(got, c.pixels);
    }
}

TEST(Image, EveryCutOfAPictureFailsWithAReasonOrDecodesWhole) {
    // A JPEG cut short decodes with its missing part grey, as viewers show it; a PNG needs all its data.
    testutil::TempDir dir;
    Image img{5, 7, std::vector<uint8_t>(5 * 7 * 4)};
    for (size_t i = 0; i < img.rgba.size(); ++i) img.rgba[i] = uint8_t(i * 37);
    ASSERT_TRUE(saveJpeg(img, dir.file("p.jpg")).ok());
    for (const std::string& file :
         {std::string(ZARVA_TEST_DIR) + "/engine/fixtures/images/interlaced.png",
          std::string(ZARVA_TEST_DIR) + "/engine/fixtures/images/cmyk.jpg", dir.file("p.jpg")}) {
        const std::string whole = testutil::readText(file);
        for (size_t n = 0; n < whole.size(); ++n) {
            SCOPED_TRACE(file + " cut at " + std::to_string(n));
            auto cut = decodeImage(whole.substr(0, n), "cut");
            if (cut.ok()) {
                EXPECT_EQ(cut->rgba.size(), size_t(cut->width) * size_t(cut->height) * 4);
            } else {
                EXPECT_EQ(cut.error().rfind("cut: ", 0), 0u) << cut.error();
            }
        }
    }
}

TEST(Image, TheTextureCacheRefusesAHugePictureWithOneLogLine) {
    testutil::TempDir dir;
    resetEngine();
    device().setQuiet(true);
    files().setRoots({dir.path()});
    dir.write("huge.png", pngHeader(20000, 20000));
    EXPECT_EQ(engine().textures().get("huge.png"), nullptr);
    auto log = device().recentLog();
    EXPECT_EQ(
        std::count_if(log.begin(), log.end(),
                      [](const std::string& l) { return l.find("huge.png: picture of 20000") != l.npos; }),
        1);
    resetEngine();
}

// A named pipe where a picture should be (a tileset image, the house ad's) is refused at once, never waited
// on.
TEST(Image, ANamedPipeIsRefusedWithoutBlocking) {
    testutil::TempDir dir;
    ASSERT_EQ(mkfifo(dir.file("tiles.png").c_str(), 0600), 0);
    auto size = checkedImageSize(dir.file("tiles.png"));
    ASSERT_FALSE(size.ok());
    EXPECT_NE(size.error().find("not a regular file"), std::string::npos) << size.error();
    EXPECT_FALSE(loadImage(dir.file("tiles.png")).ok());
}

}  // namespace
}  // namespace eng
