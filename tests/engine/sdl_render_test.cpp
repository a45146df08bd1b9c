// The window drawing backend on SDL's dummy video driver: exact frames in memory; uploads, re-uploads and
// texture lifetimes through SDL's own geometry.
#include "engine/sdl/sdl_render.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/texture.h"

namespace eng {
namespace {

Image onePixel(uint8_t r, uint8_t g, uint8_t b) {
    return Image{1, 1, {r, g, b, 255}};
}

class SdlWindowRender : public ::testing::Test {
  protected:
    void SetUp() override {
        // Headless whatever the environment says: the dummy driver offers only a software renderer.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window_ = SDL_CreateWindow("test", 0, 0, 4, 4, SDL_WINDOW_HIDDEN);
        ASSERT_TRUE(window_) << SDL_GetError();
    }
    void TearDown() override {
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    }

    // Draws `tex` over the whole 4 × 4 window and reads the pixel at (1, 1). The software renderer the dummy
    // driver gives keeps the presented frame in the window surface, where SDL can still read it.
    uint32_t drawAndRead(SdlRenderBackend& r, const Texture* tex, Color4 color = {}) {
        Vertex tl{0, 0, 0, 0, color}, tr{4, 0, 1, 0, color}, bl{0, 4, 0, 1, color}, br{4, 4, 1, 1, color};
        Vertex q[] = {tl, tr, br, tl, br, bl};
        r.begin(4, 4, {0, 0, 0, 255});
        r.triangles(tex, q, 6);
        r.end();
        uint32_t px = 0;
        SDL_Rect one{1, 1, 1, 1};
        SDL_RenderReadPixels(r.renderer(), &one, SDL_PIXELFORMAT_RGBA8888, &px, 4);
        return px;
    }

    SDL_Window* window_ = nullptr;
};

TEST_F(SdlWindowRender, SoftwareWindowsShowTheExactFrame) {
    auto r = makeWindowRenderer(window_);
    ASSERT_TRUE(r);
    ASSERT_TRUE(r->drawsInMemory());  // the dummy driver has no GPU renderer
    // Four texels over the 4 × 4 window, in the corner order the node tree sends: each covers 2 × 2 pixels.
    auto tex =
        make<Texture>(Image{2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255}});
    Color4 w{};
    Vertex tl{0, 0, 0, 0, w}, tr{4, 0, 1, 0, w}, bl{0, 4, 0, 1, w}, br{4, 4, 1, 1, w};
    Vertex q[] = {bl, br, tl, br, tr, tl};
    r->begin(4, 4, {0, 0, 0, 255});
    r->triangles(tex.get(), q, 6);
    r->end();
    uint32_t px[16] = {};
    ASSERT_EQ(SDL_RenderReadPixels(r->renderer(), nullptr, SDL_PIXELFORMAT_RGBA8888, px, 16), 0);
    EXPECT_EQ(px[0], 0xFF0000FFu);
    EXPECT_EQ(px[1 * 4 + 3], 0x00FF00FFu);
    EXPECT_EQ(px[3 * 4 + 0], 0x0000FFFFu);
    EXPECT_EQ(px[2 * 4 + 2], 0xFFFFFFFFu);
}

TEST_F(SdlWindowRender, UploadsAgainWhenTheTextureChanges) {
    auto r = makeWindowRenderer(window_, false);
    ASSERT_TRUE(r);
    auto tex = make<Texture>(onePixel(255, 0, 0));
    EXPECT_EQ(drawAndRead(*r, tex.get()), 0xFF0000FFu);
    EXPECT_EQ(drawAndRead(*r, tex.get()), 0xFF0000FFu);
    tex->replace(onePixel(0, 0, 255));
    EXPECT_EQ(drawAndRead(*r, tex.get()), 0x0000FFFFu);
    tex->replace(Image{2, 1, {0, 255, 0, 255, 0, 255, 0, 255}});  // a new size makes a new SDL texture
    EXPECT_EQ(drawAndRead(*r, tex.get()), 0x00FF00FFu);
    EXPECT_EQ(drawAndRead(*r, nullptr, {10, 20, 30, 255}), 0x0A141EFFu);
}

TEST_F(SdlWindowRender, TexturesOutliveTheRendererOrMoveToANewOne) {
    auto tex = make<Texture>(onePixel(1, 2, 3));
    {
        auto first = makeWindowRenderer(window_, false);
        ASSERT_TRUE(first);
        EXPECT_EQ(drawAndRead(*first, tex.get()), 0x010203FFu);
    }
    // The first renderer freed its textures; the handle left behind must not free them again.
    ASSERT_TRUE(tex->backendHandle);
    auto second = makeWindowRenderer(window_, false);
    ASSERT_TRUE(second);
    EXPECT_EQ(drawAndRead(*second, tex.get()), 0x010203FFu);
    tex = nullptr;  // frees the upload while the renderer lives
    EXPECT_EQ(drawAndRead(*second, nullptr, {4, 5, 6, 255}), 0x040506FFu);
}

}  // namespace
}  // namespace eng
