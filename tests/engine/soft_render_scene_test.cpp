// Whole scenes through the node tree, captured off-screen: what the game's screenshots and the runner's shots
// see.
#include <gtest/gtest.h>

#include "core_util.h"
#include "data_util.h"
#include "engine/layer.h"
#include "engine/soft_render.h"
#include "engine/sprite.h"

namespace eng {
namespace {

constexpr uint32_t kRed = 0xFF0000FF, kGreen = 0x00FF00FF, kBlue = 0x0000FFFF, kWhite = 0xFFFFFFFF,
                   kBlack = 0x000000FF;

// 4 × 4 texels in four quadrants: red top left, green top right, blue bottom left, white bottom right.
Image quadrants() {
    Image img{4, 4, std::vector<uint8_t>(64)};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            uint32_t c = y < 2 ? (x < 2 ? kRed : kGreen) : (x < 2 ? kBlue : kWhite);
            for (int k = 0; k < 4; ++k) img.rgba[(y * 4 + x) * 4 + k] = uint8_t(c >> (24 - 8 * k));
        }
    return img;
}

// The same picture as a sheet stores it turned a quarter clockwise.
Image quadrantsTurned() {
    Image src = quadrants(), out = src;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            for (int k = 0; k < 4; ++k) out.rgba[(y * 4 + x) * 4 + k] = src.rgba[((3 - x) * 4 + y) * 4 + k];
    return out;
}

class SceneCapture : public testutil::SmallWindowTest {
  protected:
    // A sprite of the quadrants, 2 × 2 points centred on (4, 4): pixels 6..9 in both directions.
    Ptr<Sprite> sprite() {
        auto s = Sprite::createWithTexture(make<Texture>(quadrants()));
        s->setPosition(4, 4);
        return s;
    }
    // The pixels at the centres of the sprite's four quadrants: top left, top right, bottom left, bottom
    // right.
    static std::vector<uint32_t> corners(const Image& img) {
        return {img.pixel(6, 6), img.pixel(9, 6), img.pixel(6, 9), img.pixel(9, 9)};
    }
};

TEST_F(SceneCapture, SpritesDrawnTheWayTheNodesSay) {
    auto turnedFrame = make<SpriteFrame>();
    turnedFrame->texture = make<Texture>(quadrantsTurned());
    turnedFrame->rect = {{0, 0}, {4, 4}};
    turnedFrame->rotated = true;
    turnedFrame->originalSize = {4, 4};
    struct Case {
        const char* what;
        std::function<Ptr<Node>(Ptr<Sprite>)> build;  // given a fresh sprite, the node to put on stage
        std::vector<uint32_t> expect;
    } cases[] = {
        {"plain", [](Ptr<Sprite> s) { return s; }, {kRed, kGreen, kBlue, kWhite}},
        {"rotated 90 degrees clockwise",
         [](Ptr<Sprite> s) {
             s->setRotation(90);
             return s;
         },
         {kBlue, kRed, kWhite, kGreen}},
        {"flipped in x",
         [](Ptr<Sprite> s) {
             s->setFlipX(true);
             return s;
         },
         {kGreen, kRed, kWhite, kBlue}},
        {"sheet frame stored turned",
         [&](Ptr<Sprite> s) {
             s->setFrame(turnedFrame);
             return s;
         },
         {kRed, kGreen, kBlue, kWhite}},
        {"tinted",
         [](Ptr<Sprite> s) {
             s->setColor({128, 255, 255});
             return s;
         },
         {0x800000FF, kGreen, kBlue, 0x80FFFFFF}},
        {"half opacity",
         [](Ptr<Sprite> s) {
             s->setOpacity(128);
             return s;
         },
         {0x800000FF, 0x008000FF, 0x000080FF, 0x808080FF}},
        {"half opacity inside half opacity",
         [](Ptr<Sprite> s) {
             s->setOpacity(128);
             auto parent = Node::create();
             parent->setOpacity(128);
             parent->addChild(s);
             return parent;
         },
         {0x400000FF, 0x004000FF, 0x000040FF, 0x404040FF}},
    };
    for (const Case& c : cases) {
        scene->removeAllChildren();
        scene->addChild(c.build(sprite()));
        Image img = captureFrame(engine().director());
        ASSERT_EQ(img.width, 16) << c.what;
        std::vector<uint32_t> got = corners(img);
        for (size_t i = 0; i < 4; ++i) {
            // Opacity is multiplied out in whole bytes; allow one step of rounding per channel.
            for (int shift : {24, 16, 8, 0})
                EXPECT_NEAR(int(got[i] >> shift & 0xFF), int(c.expect[i] >> shift & 0xFF), 1)
                    << c.what << ", corner " << i;
        }
        EXPECT_EQ(img.pixel(2, 2), kBlack) << c.what;
    }
}

TEST_F(SceneCapture, ColourLayerAndOrbitSquash) {
    auto layer = ColorLayer::create({0, 0, 255, 255}, 2, 8);  // a blue band two points wide on the left
    scene->addChild(layer);
    auto s = sprite();
    s->setSquashX(0.5f);  // the orbit camera at 60°: half as wide, about the anchor
    scene->addChild(s);
    Image img = captureFrame(engine().director());
    for (int y : {0, 8, 15}) {
        EXPECT_EQ(img.pixel(0, y), kBlue) << y;
        EXPECT_EQ(img.pixel(3, y), kBlue) << y;
        EXPECT_EQ(img.pixel(4, y), kBlack) << y;
    }
    // Each quadrant is now one pixel wide: columns 7 and 8 hold the picture, 6 and 9 do not.
    EXPECT_EQ(img.pixel(7, 6), kRed);
    EXPECT_EQ(img.pixel(8, 6), kGreen);
    EXPECT_EQ(img.pixel(7, 9), kBlue);
    EXPECT_EQ(img.pixel(8, 9), kWhite);
    EXPECT_EQ(img.pixel(6, 7), kBlack);
    EXPECT_EQ(img.pixel(9, 7), kBlack);
}

TEST_F(SceneCapture, ScreenshotsSurviveJpegAndPng) {
    scene->addChild(ColorLayer::create({200, 30, 30, 255}));
    scene->addChild(sprite());
    Image img = captureFrame(engine().director());
    testutil::TempDir dir;
    ASSERT_TRUE(savePng(img, dir.file("shot.png")));
    ASSERT_TRUE(saveJpeg(img, dir.file("screenshot.jpg")));
    auto png = loadImage(dir.file("shot.png"));
    ASSERT_TRUE(png) << png.error();
    EXPECT_EQ(png->rgba, img.rgba);  // lossless
    auto jpg = loadImage(dir.file("screenshot.jpg"));
    ASSERT_TRUE(jpg) << jpg.error();
    ASSERT_EQ(jpg->width, 16);
    ASSERT_EQ(jpg->height, 16);
    // JPEG is lossy; away from the sprite the background colour holds.
    uint32_t back = jpg->pixel(1, 1);
    EXPECT_NEAR(int(back >> 24), 200, 12);
    EXPECT_NEAR(int(back >> 16 & 0xFF), 30, 12);
    EXPECT_NEAR(int(back >> 8 & 0xFF), 30, 12);
}

}  // namespace
}  // namespace eng
