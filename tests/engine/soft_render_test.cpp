// The off-screen drawing backend: triangles, textures, tints and blending, read back as pixels.
#include "engine/soft_render.h"

#include <gtest/gtest.h>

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

uint32_t rgba(Color4 c) { return uint32_t(c.r) << 24 | uint32_t(c.g) << 16 | uint32_t(c.b) << 8 | c.a; }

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
