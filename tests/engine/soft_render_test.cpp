// The off-screen drawing backend: triangles, textures, tints and blending, read back as pixels.
#include "engine/soft_render.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>

#include "engine/texture.h"

namespace eng {
namespace {

constexpr Color4 kClear{0, 0, 0, 255};

// Two triangles covering the pixel rectangle [x0,x1) × [y0,y1) with the whole texture.
std::vector<Vertex> quad(float x0, float y0, float x1, float y1, Color4 c = {}) {
    Vertex tl{x0, y0, 0, 0, c}, tr{x1, y0, 1, 0, c}, bl{x0, y1, 0, 1, c}, br{x1, y1, 1, 1, c};
    return {tl, tr, bl, tr, br, bl};
}

Image solidImage(int w, int h, Color4 c) {
    Image img{w, h, std::vector<uint8_t>(size_t(w) * h * 4)};
    for (size_t i = 0; i < img.rgba.size(); i += 4) {
        img.rgba[i] = c.r;
        img.rgba[i + 1] = c.g;
        img.rgba[i + 2] = c.b;
        img.rgba[i + 3] = c.a;
    }
    return img;
}

uint32_t rgba(Color4 c) {
    return uint32_t(c.r) << 24 | uint32_t(c.g) << 16 | uint32_t(c.b) << 8 | c.a;
}

// Draws one frame of `w` × `h` through `draw` and reads it back.
template <class F>
Image frame(RenderBackend& r, int w, int h, F draw) {
    r.begin(w, h, kClear);
    draw();
    r.end();
    Image out;
    EXPECT_TRUE(r.readPixels(out));
    return out;
}

TEST(SoftRender, SolidAndTexturedQuads) {
    auto r = makeOffscreenRenderer(8, 8);
    ASSERT_TRUE(r);
    // A 2 × 2 texture of four colours, drawn over a 4 × 4 square: each texel covers 2 × 2 pixels (nearest).
    Image four{2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255}};
    auto tex = make<Texture>(four, "four");
    Image img = frame(*r, 8, 8, [&] {
        auto solid = quad(0, 4, 8, 8, {10, 20, 30, 255});
        r->triangles(nullptr, solid.data(), 6);
        auto textured = quad(0, 0, 4, 4);
        r->triangles(tex.get(), textured.data(), 6);
    });
    ASSERT_EQ(img.width, 8);
    ASSERT_EQ(img.height, 8);
    struct Case {
        int x, y;
        uint32_t expect;
    } cases[] = {
        {0, 0, 0xFF0000FF}, {1, 1, 0xFF0000FF}, {2, 0, 0x00FF00FF}, {3, 1, 0x00FF00FF}, {0, 2, 0x0000FFFF},
        {3, 3, 0xFFFFFFFF}, {6, 1, 0x000000FF}, {0, 5, 0x0A141EFF}, {7, 7, 0x0A141EFF},
    };
    for (const Case& c : cases) EXPECT_EQ(img.pixel(c.x, c.y), c.expect) << c.x << "," << c.y;
}

TEST(SoftRender, TintAndOpacityBlend) {
    auto r = makeOffscreenRenderer(4, 4);
    ASSERT_TRUE(r);
    auto white = make<Texture>(solidImage(1, 1, {255, 255, 255, 255}));
    auto halfRed = make<Texture>(solidImage(1, 1, {255, 0, 0, 128}));
    struct Case {
        const char* what;
        Texture* tex;
        Color4 color;
        Color4 expect;  // over the black clear colour
    } cases[] = {
        {"tint modulates the texture", white.get(), {0, 200, 100, 255}, {0, 200, 100, 255}},
        {"vertex alpha blends", white.get(), {255, 255, 255, 128}, {128, 128, 128, 255}},
        {"texel alpha blends", halfRed.get(), {255, 255, 255, 255}, {128, 0, 0, 255}},
        {"solid alpha blends", nullptr, {0, 0, 255, 64}, {0, 0, 64, 255}},
    };
    for (const Case& c : cases) {
        Image img = frame(*r, 4, 4, [&] {
            auto q = quad(0, 0, 4, 4, c.color);
            r->triangles(c.tex, q.data(), 6);
        });
        uint32_t got = img.pixel(2, 2);
        Color4 g{uint8_t(got >> 24), uint8_t(got >> 16), uint8_t(got >> 8), uint8_t(got)};
        EXPECT_NEAR(g.r, c.expect.r, 2) << c.what;
        EXPECT_NEAR(g.g, c.expect.g, 2) << c.what;
        EXPECT_NEAR(g.b, c.expect.b, 2) << c.what;
        EXPECT_EQ(g.a, c.expect.a) << c.what;
    }
}

TEST(SoftRender, SharedEdgesBlendOnceAndMappingsTurn) {
    auto r = makeOffscreenRenderer(8, 8);
    // Half-transparent white in two triangles sharing a diagonal: every pixel blended exactly once.
    Image img = frame(*r, 8, 8, [&] {
        auto q = quad(0, 0, 8, 8, {255, 255, 255, 128});
        r->triangles(nullptr, q.data(), 6);
        // The same square split along the other diagonal, at odd fractions, over the bottom half.
        Color4 c{0, 0, 255, 255};
        Vertex v[] = {{0, 4, 0, 0, c}, {8, 4, 0, 0, c}, {0, 8, 0, 0, c},
                      {8, 4, 0, 0, c}, {8, 8, 0, 0, c}, {0, 8, 0, 0, c}};
        r->triangles(nullptr, v, 6);
    });
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(img.pixel(x, y), y < 4 ? 0x808080FFu : 0x0000FFFFu) << x << "," << y;

    // A quad whose corners take the texture turned a quarter clockwise: the texture's left column
    // becomes the top row.
    Image four{2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255}};
    auto tex = make<Texture>(four);
    img = frame(*r, 4, 4, [&] {
        Color4 w{};
        Vertex tl{0, 0, 0, 1, w}, tr{4, 0, 0, 0, w}, bl{0, 4, 1, 1, w}, br{4, 4, 1, 0, w};
        Vertex v[] = {tl, tr, bl, tr, br, bl};
        r->triangles(tex.get(), v, 6);
    });
    EXPECT_EQ(img.pixel(0, 0), 0x0000FFFFu);  // bottom left of the texture
    EXPECT_EQ(img.pixel(3, 0), 0xFF0000FFu);  // top left
    EXPECT_EQ(img.pixel(3, 3), 0x00FF00FFu);  // top right
    EXPECT_EQ(img.pixel(0, 3), 0xFFFFFFFFu);  // bottom right
}

// One texel a pixel, the way unscaled pictures and tiles are drawn: opaque runs of every length are copied,
// see-through texels skipped, partial ones blended, and a quad running past the texture repeats its last
// column; mirrored, the same row reads backwards.
TEST(SoftRender, UnscaledRowsCopyOpaqueRunsAndBlendTheRest) {
    const uint8_t alphas[] = {255, 0, 255, 255, 128, 255, 255, 255, 0};
    Image row{9, 1, {}};
    for (int x = 0; x < 9; ++x) row.rgba.insert(row.rgba.end(), {uint8_t(20 * x), 200, 100, alphas[x]});
    auto tex = make<Texture>(row);
    auto r = makeOffscreenRenderer(12, 2);
    Image img = frame(*r, 12, 2, [&] {
        Color4 w{};
        Vertex tl{0, 0, 0, 0, w}, tr{12, 0, 12.f / 9, 0, w}, bl{0, 1, 0, 1, w}, br{12, 1, 12.f / 9, 1, w};
        Vertex wide[] = {tl, tr, bl, tr, br, bl};
        r->triangles(tex.get(), wide, 6);
        Vertex mtl{0, 1, 1, 0, w}, mtr{9, 1, 0, 0, w}, mbl{0, 2, 1, 1, w}, mbr{9, 2, 0, 1, w};
        Vertex mirrored[] = {mtl, mtr, mbl, mtr, mbr, mbl};
        r->triangles(tex.get(), mirrored, 6);
    });
    auto over = [&](int x) -> uint32_t {
        const int a = alphas[x];
        auto mix = [&](int s) { return uint32_t((s * a + 127) / 255); };  // over the black clear colour
        return mix(20 * x) << 24 | mix(200) << 16 | mix(100) << 8 | 255;
    };
    for (int x = 0; x < 12; ++x) EXPECT_EQ(img.pixel(x, 0), over(std::min(x, 8))) << x;
    for (int x = 0; x < 9; ++x) EXPECT_EQ(img.pixel(x, 1), over(8 - x)) << x;
}

// Runs longer than one entry holds (127) follow each other, and new pixels bring new runs.
TEST(SoftRender, TexelRunsSpanLongRowsAndFollowNewPixels) {
    Image row{300, 1, {}};
    for (int x = 0; x < 300; ++x)
        row.rgba.insert(row.rgba.end(), {uint8_t(x), 90, 30, uint8_t(x < 200 ? 255 : x == 200 ? 100 : 0)});
    auto tex = make<Texture>(row);
    const struct {
        int x, run;
    } cases[] = {{0, 127}, {73, 127}, {127, 73}, {199, 1}, {200, 0}, {201, -99}, {299, -1}};
    for (const auto& c : cases) EXPECT_EQ(tex->runs()[size_t(c.x)], c.run) << c.x;

    auto r = makeOffscreenRenderer(300, 1);
    const Image img = frame(*r, 300, 1, [&] {
        auto v = quad(0, 0, 300, 1);
        r->triangles(tex.get(), v.data(), 6);
    });
    for (int x = 0; x < 300; ++x) {
        const uint32_t want = x < 200    ? uint32_t(x) << 24 | 90 << 16 | 30 << 8 | 255
                              : x == 200 ? uint32_t((200 * 100 + 127) / 255) << 24 |
                                               uint32_t((90 * 100 + 127) / 255) << 16 |
                                               uint32_t((30 * 100 + 127) / 255) << 8 | 255
                                         : 255u;
        EXPECT_EQ(img.pixel(x, 0), want) << x;
    }

    Image clear = solidImage(300, 1, {0, 0, 0, 0});
    tex->replace(clear);
    EXPECT_EQ(tex->runs()[0], -127);
}

TEST(SoftRender, ClipsAndIgnoresWhatCannotBeDrawn) {
    auto r = makeOffscreenRenderer(4, 4);
    auto white = make<Texture>(solidImage(1, 1, {255, 255, 255, 255}));
    auto empty = make<Texture>(Image{});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Image img = frame(*r, 4, 4, [&] {
        auto huge = quad(-1e9f, -1e9f, 2, 1e9f, {0, 255, 0, 255});  // far past the frame: clipped to x < 2
        r->triangles(white.get(), huge.data(), 6);
        auto bad = quad(nan, 0, 4, 4, {255, 0, 0, 255});
        r->triangles(white.get(), bad.data(), 6);
        auto some = quad(0, 0, 4, 4, {255, 0, 0, 255});
        r->triangles(empty.get(), some.data(), 6);  // a texture with no pixels draws nothing
        r->triangles(white.get(), some.data(), 5);  // a stray vertex past the last triangle is left out
    });
    EXPECT_EQ(img.pixel(1, 3), 0x00FF00FFu);
    EXPECT_EQ(img.pixel(2, 0), 0xFF0000FFu);  // the first triangle of the last call
    EXPECT_EQ(img.pixel(3, 3), 0x000000FFu);
}

TEST(SoftRender, StraightAlphaOverSeeThroughTargets) {
    auto r = makeOffscreenRenderer(2, 2);
    r->begin(2, 2, {0, 0, 0, 0});
    auto q = quad(0, 0, 2, 2, {255, 0, 0, 128});
    r->triangles(nullptr, q.data(), 6);
    r->end();
    Image img;
    ASSERT_TRUE(r->readPixels(img));
    // Red at half coverage, not red darkened by the see-through black under it.
    EXPECT_EQ(img.pixel(0, 0), 0xFF000080u);
}

// Unturned rectangles take a quicker road than other triangles: one span a row, and no clear under a first
// opaque rectangle over the whole frame. Drawn in one call of six vertices or in two calls of three, which
// that road never takes, random rectangles at whole, half and quarter pixels, unscaled, scaled or mirrored,
// solid or textured, tinted or see-through, must give the same frames to the byte.
TEST(SoftRender, RectanglesDrawAsTheirTwoTriangles) {
    std::mt19937 rng(7);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    auto byte = [&] { return uint8_t(pick(0, 255)); };
    Image pic{5, 4, {}};
    for (int i = 0; i < 20; ++i)
        pic.rgba.insert(pic.rgba.end(), {byte(), byte(), byte(), uint8_t(i % 3 ? 255 : 90 * (i % 4))});
    auto tex = make<Texture>(pic);
    auto one = makeOffscreenRenderer(1, 1), two = makeOffscreenRenderer(1, 1);
    for (int k = 0; k < 3000; ++k) {
        const int w = pick(1, 12), h = pick(1, 12);
        const Color4 clear{byte(), byte(), byte(), uint8_t(pick(0, 3) ? 255 : pick(0, 255))};
        const Color4 colors[] = {
            {255, 255, 255, 255}, {byte(), byte(), byte(), 255}, {255, 255, 255, byte()}};
        const Color4 c = colors[pick(0, 2)];
        const bool textured = pick(0, 2) > 0, whole = pick(0, 2) == 0;
        const float x0 = whole ? -0.5f : float(pick(-8, 4 * w)) / 4,
                    y0 = whole ? 0 : float(pick(-8, 4 * h)) / 4;
        const int tx = pick(0, 4), ty = pick(0, 3), tw = pick(1, 5 - tx), th = pick(1, 4 - ty);
        const float scale = pick(0, 3) ? 1.0f : float(pick(1, 12)) / 4;
        const float x1 = whole ? float(w) + 0.5f : x0 + float(tw) * scale,
                    y1 = whole ? float(h) : y0 + float(th) * scale;
        float u0 = float(tx) / 5, u1 = float(tx + tw) / 5, v0 = float(ty) / 4, v1 = float(ty + th) / 4;
        if (pick(0, 4) == 0) std::swap(u0, u1);
        Vertex tl{x0, y0, u0, v0, c}, tr{x1, y0, u1, v0, c}, bl{x0, y1, u0, v1, c}, br{x1, y1, u1, v1, c};
        const std::vector<Vertex> splits[] = {
            {bl, br, tl, br, tr, tl}, {tl, tr, bl, tr, br, bl}, {tl, br, bl, tl, tr, br}};
        const std::vector<Vertex>& v = splits[pick(0, 2)];
        Texture* t = textured ? tex.get() : nullptr;
        auto draw = [&](RenderBackend& r, int perCall) {
            r.begin(w, h, clear);
            for (int i = 0; i < 6; i += perCall) r.triangles(t, v.data() + i, perCall);
            r.end();
            Image out;
            r.readPixels(out);
            return out;
        };
        Image a = draw(*one, 6), b = draw(*two, 3);
        ASSERT_EQ(a.rgba, b.rgba) << "case " << k;
    }
}

TEST(SoftRender, OffscreenFollowsTheFrameSize) {
    auto r = makeOffscreenRenderer(4, 4);
    ASSERT_TRUE(r);
    auto tex = make<Texture>(solidImage(1, 1, {9, 9, 9, 255}));
    Image img = frame(*r, 6, 3, [&] {
        auto q = quad(0, 0, 6, 3);
        r->triangles(tex.get(), q.data(), 6);
    });
    EXPECT_EQ(img.width, 6);
    EXPECT_EQ(img.height, 3);
    EXPECT_EQ(img.pixel(5, 2), rgba({9, 9, 9, 255}));
}

}  // namespace
}  // namespace eng
