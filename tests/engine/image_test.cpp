// Pictures are sized from their header before anything is decoded: a huge one is refused at once, as is a
// file that is neither PNG nor JPEG; the texture cache refuses it too.
#include "engine/image.h"

#include <gtest/gtest.h>

#include <algorithm>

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
    return std::string("\x89PNG\r\n\x1a\n", 8) + be32(13) + "IHDR" + be32(w) + be32(h) +
           std::string("\x08\x06\0\0\0", 5) + std::string(1000, '\0');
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

}  // namespace
}  // namespace eng
