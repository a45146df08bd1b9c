// Drawing through a recording backend: sprite quads (rotated, scaled, flipped, trimmed, sheet-rotated),
// labels.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core_util.h"
#include "engine/label.h"
#include "engine/layer.h"
#include "engine/sprite.h"

namespace {

using namespace eng;
using testutil::EngineTest;
using testutil::RecordingBackend;

// A vertex's position (window pixels) and texture point (texture pixels).
struct Corner {
    // y counts down from the top of the window, while design coordinates count up from the bottom.
    float x, y, u, v;
};

class Drawing : public EngineTest {
  protected:
    void SetUp() override {
        // The base set-up goes first; the scale factor is then set on the director it leaves
        // ready.
        EngineTest::SetUp();
        // Two texture pixels to a point, so the 64 × 32 texture below measures 32 × 16 points.
        engine().director().setContentScaleFactor(2);
        Image img;
        img.width = 64;
        img.height = 32;
        img.rgba.assign(64 * 32 * 4, 255);
        tex = make<Texture>(std::move(img), "sheet.png");
    }
    // Puts n on the stage for one render and takes it off again, so calls do not see each other's
    // nodes. Only the first draw is returned; the result is empty if nothing was drawn or that
    // draw has no texture.
    std::vector<Corner> drawOnly(Ptr<Node> n) {
        scene->addChild(n);
        RecordingBackend b;
        engine().director().render(b);
        n->removeFromParent();
        std::vector<Corner> out;
        if (b.draws.empty() || b.draws[0].texture == nullptr) return out;
        // Vertices carry u and v as fractions of the texture; multiplying by its size gives
        // pixels, so u = 0.0625 on the 64-pixel width becomes 4.
        for (const Vertex& v : b.draws[0].vertices) {
            out.push_back(
                {v.x, v.y, v.u * static_cast<float>(tex->width()), v.v * static_cast<float>(tex->height())});
        }
        return out;
    }
    // All measures are in texture pixels. rect keeps the upright size even when rotated is set:
    // the sheet-rotated case passes 20 × 10 and is drawn from a region 10 wide and 20 tall.
    Ptr<SpriteFrame> frame(Rect rect, bool rotated, Vec2 offset, Size original) {
        auto f = make<SpriteFrame>();
        f->texture = tex;
        f->rect = rect;
        f->rotated = rotated;
        f->offset = offset;
        f->originalSize = original;
        return f;
    }
    Ptr<Texture> tex;
};

void expectCorner(const std::vector<Corner>& got, size_t i, Corner want, const char* what) {
    // A fatal assertion leaves only this helper, not the test, so callers check the vertex count
    // themselves first.
    ASSERT_LT(i, got.size()) << what;
    EXPECT_NEAR(got[i].x, want.x, 1e-3) << what << " vertex " << i;
    EXPECT_NEAR(got[i].y, want.y, 1e-3) << what << " vertex " << i;
    EXPECT_NEAR(got[i].u, want.u, 1e-3) << what << " vertex " << i;
    EXPECT_NEAR(got[i].v, want.v, 1e-3) << what << " vertex " << i;
}

TEST_F(Drawing, SpriteQuadTable) {
    // A 20 × 10 pixel frame at (4, 2) of the texture: 10 × 5 points at content scale 2. The sprite stands
    // at design (100, 100), i.e. window pixel (200, 936) at the default 640 × 1136 frame.
    struct Case {
        const char* what;
        float rotation, scale;
        bool flipX, flipY, sheetRotated;
        // vertex 0 (bottom left), 1 (bottom right), 4 (top right) of the quad
        Corner bl, br, tr;
    } cases[] = {
        {"plain", 0, 1, false, false, false, {190, 941, 4, 12}, {210, 941, 24, 12}, {210, 931, 24, 2}},
        {"scaled 2", 0, 2, false, false, false, {180, 946, 4, 12}, {220, 946, 24, 12}, {220, 926, 24, 2}},
        {"turned 90 clockwise",
         90,
         1,
         false,
         false,
         false,
         {195, 926, 4, 12},
         {195, 946, 24, 12},
         {205, 946, 24, 2}},
        {"flipped x", 0, 1, true, false, false, {190, 941, 24, 12}, {210, 941, 4, 12}, {210, 931, 4, 2}},
        {"flipped y", 0, 1, false, true, false, {190, 941, 4, 2}, {210, 941, 24, 2}, {210, 931, 24, 12}},
        // Stored a quarter turn clockwise: the region is 10 wide, 20 tall; the frame's top is its right side.
        {"sheet-rotated", 0, 1, false, false, true, {190, 941, 4, 2}, {210, 941, 4, 22}, {210, 931, 14, 22}},
    };
    // Worked for "plain": 10 × 5 points are 20 × 10 window pixels, so the corners lie at 200 ± 10
    // and 936 ± 5. Scale 2 doubles that to ± 20 and ± 10; the quarter turn swaps the half sizes,
    // giving 200 ± 5 and 936 ± 10. Flips leave the positions alone and swap only the texture
    // points.
    for (const Case& c : cases) {
        auto s = Sprite::createWithFrame(frame({{4, 2}, {20, 10}}, c.sheetRotated, {}, {20, 10}));
        s->setPosition(100, 100);
        s->setRotation(c.rotation);
        s->setScale(c.scale);
        s->setFlipX(c.flipX);
        s->setFlipY(c.flipY);
        EXPECT_EQ(s->contentSize(), (Size{10, 5})) << c.what;
        auto got = drawOnly(s);
        ASSERT_EQ(got.size(), 6u) << c.what;
        // The quad is two triangles of three vertices; 0, 1 and 4 are three different corners,
        // enough to fix its place, turn and mirroring.
        expectCorner(got, 0, c.bl, c.what);
        expectCorner(got, 1, c.br, c.what);
        expectCorner(got, 4, c.tr, c.what);
    }
}

TEST_F(Drawing, TrimmedFramesSitAtTheirOffsetAndMirrorWithFlips) {
    // 40 × 20 original, trimmed to 20 × 10 whose centre is 6 px right of and 4 px above the original's.
    for (bool flip : {false, true}) {
        auto s = Sprite::createWithFrame(frame({{0, 0}, {20, 10}}, false, {6, 4}, {40, 20}));
        // With the anchor at the corner and no position set, the untrimmed box starts at the
        // window's bottom left, so the quad's place shows the trim offset alone.
        s->setAnchor({0, 0});
        s->setFlipX(flip);
        EXPECT_EQ(s->contentSize(), (Size{20, 10}));
        auto got = drawOnly(s);
        ASSERT_EQ(got.size(), 6u);
        // Trimmed quad: 10 × 5 points at ((20 - 10) / 2 ± 3, (10 - 5) / 2 + 2) points.
        float x = flip ? 2 : 8;
        // In window pixels the left edge is 16, or 4 when flipped; the bottom edge is 1136 - 9 =
        // 1127 both times, as flipping x must not move it vertically.
        EXPECT_NEAR(got[0].x, x * 2, 1e-3) << flip;
        EXPECT_NEAR(got[0].y, 1136 - 4.5f * 2, 1e-3) << flip;
    }
}

TEST_F(Drawing, TintIsColourTimesOpacity) {
    auto s = Sprite::createWithTexture(tex);
    s->setColor({255, 128, 0});
    s->setOpacity(128);
    scene->addChild(s);
    RecordingBackend b;
    engine().director().render(b);
    ASSERT_FALSE(b.draws.empty());
    EXPECT_EQ(b.draws[0].texture, tex.get());
    // Opacity lands in alpha only; the colour channels are not multiplied by it.
    EXPECT_EQ(b.draws[0].vertices[0].color, (Color4{255, 128, 0, 128}));
    EXPECT_EQ(s->contentSize(), (Size{32, 16}));
}

TEST_F(Drawing, UnknownFramesGiveEmptySpritesAndOneLogLine) {
    // Compared as a difference, so lines logged earlier do not matter.
    size_t before = device().recentLog().size();
    auto s = Sprite::createWithFrameName("no_such_frame.png");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->contentSize(), (Size{0, 0}));
    EXPECT_FALSE(s->isFrame("no_such_frame.png"));
    auto log = device().recentLog();
    ASSERT_EQ(log.size(), before + 1);
    EXPECT_NE(log.back().find("no_such_frame.png"), std::string::npos);
    EXPECT_TRUE(drawOnly(s).empty());
    auto missing = Sprite::create("no_such_picture.png");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->contentSize(), (Size{0, 0}));
}

// Paints a picture of the measured size, counting how often it is asked.
class CountingFont : public NullFontBackend {
  public:
    int renders = 0;
    Image render(const std::string& text, const TextStyle& style, float scale) override {
        ++renders;
        Image img;
        // An image without pixels stands for text that has nothing to draw.
        if (text == "blank") return img;
        Size sz = measure(text, style);
        img.width = static_cast<int>(sz.width * scale);
        img.height = static_cast<int>(sz.height * scale);
        img.rgba.assign(static_cast<size_t>(img.width * img.height * 4), 255);
        return img;
    }
};

TEST_F(Drawing, LabelsMeasureRenderOnceAndAlign) {
    auto font = std::make_unique<CountingFont>();
    // Taken before the move; the engine owns the backend afterwards, and f is only for reading the
    // count.
    CountingFont* f = font.get();
    engine().setFontBackend(std::move(font));
    auto l = Label::create("abcd", "Serif", 10);
    EXPECT_EQ(l->contentSize(), (Size{24, 12}));  // 4 × 6 wide, one 12-point line
    l->setPosition(100, 100);
    scene->addChild(l);
    RecordingBackend b;
    engine().director().render(b);
    // The second render must reuse the first one's picture. b still holds one draw afterwards, so
    // it keeps just the latest frame.
    engine().director().render(b);
    EXPECT_EQ(f->renders, 1);
    ASSERT_EQ(b.draws.size(), 1u);
    // Centred on 100 points and 24 wide, the label starts at 88 points, or pixel 176.
    EXPECT_NEAR(b.draws[0].vertices[0].x, (100 - 12) * 2, 1e-3);
    l->setString("two\nlines");
    EXPECT_EQ(l->contentSize(), (Size{30, 24}));
    engine().director().render(b);
    EXPECT_EQ(f->renders, 2);

    auto boxed = Label::create("ab", "Serif", 10, {60, 30}, TextAlign::Right);
    EXPECT_EQ(boxed->contentSize(), (Size{60, 30}));
    boxed->setAnchor({0, 0});
    l->removeFromParent();
    scene->addChild(boxed);
    engine().director().render(b);
    ASSERT_EQ(b.draws.size(), 1u);
    // "ab" is 12 points wide in a box of 60, so it starts at 48 points, or pixel 96.
    EXPECT_NEAR(b.draws[0].vertices[0].x, (60 - 12) * 2, 1e-3);         // right-aligned
    EXPECT_NEAR(b.draws[0].vertices[0].y, 1136 - (30 - 12) * 2, 1e-3);  // hung from the top

    boxed->setString("blank");  // the backend draws nothing: neither does the label
    engine().director().render(b);
    engine().director().render(b);
    EXPECT_TRUE(b.draws.empty());
    // One picture each for "abcd", "two\nlines", "ab" and "blank". The last was drawn twice but
    // asked for once, so an empty picture is remembered too.
    EXPECT_EQ(f->renders, 4);
}

TEST_F(Drawing, NullFontMetrics) {
    NullFontBackend f;
    struct Case {
        std::string text;
        float maxWidth;
        Size want;
    } cases[] = {
        {"", 0, {0, 0}},
        {"abc", 0, {18, 12}},
        {"ab\nabcd", 0, {24, 24}},
        {"\xe3\x81\x82\xe3\x81\x84", 0, {12, 12}},  // two code points
        {"abcdefgh", 30, {30, 24}},                 // five to a line
    };
    for (const Case& c : cases) {
        TextStyle s;
        s.size = 10;
        s.maxWidth = c.maxWidth;
        Size got = f.measure(c.text, s);
        EXPECT_NEAR(got.width, c.want.width, 1e-4) << c.text;
        EXPECT_NEAR(got.height, c.want.height, 1e-4) << c.text;
    }
    // At size 0 a letter has no width, so the number that fits in maxWidth cannot be found by
    // division; the result must still be 0 × 0.
    TextStyle none;
    none.size = 0;
    none.maxWidth = 50;
    EXPECT_EQ(f.measure("abc", none), (Size{0, 0}));
}

TEST_F(Drawing, ColorLayerFillsItsRectangle) {
    auto l = ColorLayer::create({1, 2, 3, 200}, 50, 20);
    l->setPosition(10, 10);
    scene->addChild(l);
    RecordingBackend b;
    engine().director().render(b);
    ASSERT_EQ(b.draws.size(), 1u);
    // A null texture marks a plain colour fill.
    EXPECT_EQ(b.draws[0].texture, nullptr);
    EXPECT_EQ(b.draws[0].vertices[0].color, (Color4{1, 2, 3, 200}));
    // Vertex 4 is the top right: (10 + 50) × 2 = 120 across and (10 + 20) × 2 = 60 up, so the
    // layer extends from its position and is not centred on it.
    EXPECT_NEAR(b.draws[0].vertices[4].x, 120, 1e-3);
    EXPECT_NEAR(b.draws[0].vertices[4].y, 1136 - 60, 1e-3);
}

}  // namespace
