// The GL ES 2 drawing backend on Mesa's software GL (EGL, no window): the software rasteriser's pictures,
// a lost context made again, and the failures a host or a picture can cause.
#include "engine/gles/gles_render.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <thread>

#include "engine/director.h"
#include "engine/engine.h"
#include "engine/gles/egl_context.h"
#include "engine/soft_render.h"
#include "engine/texture.h"

namespace eng {
namespace {

constexpr Color4 kClear{0, 0, 0, 255};

std::vector<Vertex> quad(float x0, float y0, float x1, float y1, Color4 c = {255, 255, 255, 255}) {
    Vertex tl{x0, y0, 0, 0, c}, tr{x1, y0, 1, 0, c}, bl{x0, y1, 0, 1, c}, br{x1, y1, 1, 1, c};
    return {bl, br, tl, br, tr, tl};
}

// A 7 × 5 picture of every kind of texel: opaque, see-through and in between.
Image texels() {
    Image img{7, 5, std::vector<uint8_t>(7 * 5 * 4)};
    for (int i = 0; i < 35; ++i) {
        uint8_t* p = &img.rgba[size_t(i) * 4];
        p[0] = uint8_t(i * 37), p[1] = uint8_t(255 - i * 11), p[2] = uint8_t(i * 73);
        p[3] = uint8_t(i % 5 == 0 ? 0 : i % 5 == 1 ? 255 : i * 29);
    }
    return img;
}

// Draws the same frame on both backends through `draw` and returns the largest difference of a channel.
template <class F>
int largestDifference(RenderBackend& gl, int w, int h, Color4 clear, F draw) {
    SoftRenderBackend soft(w, h);
    Image a, b;
    for (RenderBackend* r : {static_cast<RenderBackend*>(&soft), &gl}) {
        r->begin(w, h, clear);
        draw(*r);
        r->end();
    }
    EXPECT_TRUE(soft.readPixels(a));
    EXPECT_TRUE(gl.readPixels(b));
    if (a.rgba.size() != b.rgba.size()) return 256;
    // A see-through target keeps premultiplied 8-bit colour on the GPU, so the straight colour of a nearly
    // clear pixel comes back coarse: there the colours are compared as they show, weighted by alpha.
    auto shown = [&](const Image& img, size_t i) {
        const int v = img.rgba[i];
        return clear.a == 255 || i % 4 == 3 ? v : (v * img.rgba[i - i % 4 + 3] + 127) / 255;
    };
    int worst = 0;
    for (size_t i = 0; i < a.rgba.size(); ++i) worst = std::max(worst, std::abs(shown(a, i) - shown(b, i)));
    return worst;
}

class GlesRender : public ::testing::Test {
  protected:
    void SetUp() override {
        resetEngine();
        engine().device.setQuiet(true);
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);  // Mesa's software GL, GPU or not: the same everywhere
        std::string error;
        context_ = EglContext::make(error);
        if (!context_) GTEST_SKIP() << "no EGL display can be made here: " << error;
        gl_ = makeGlesBackend(GlesRenderBackend::Target::Offscreen);
        ASSERT_TRUE(gl_);
    }
    void TearDown() override {
        gl_.reset();
        context_.reset();
        resetEngine();
    }
    static bool logged(const std::string& part) {
        for (const std::string& line : engine().device.recentLog())
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    std::unique_ptr<EglContext> context_;
    std::unique_ptr<GlesRenderBackend> gl_;
};

TEST_F(GlesRender, MatchesTheRasteriserForEachKindOfQuad) {
    auto tex = make<Texture>(texels(), "texels");
    struct Case {
        const char* what;
        Color4 clear;
        std::vector<Vertex> v;
        bool textured;
    };
    const std::vector<Case> cases = {
        {"one texel a pixel", kClear, quad(3, 2, 10, 7), true},
        {"scaled up 3 times", kClear, quad(1, 1, 22, 16), true},
        {"tinted and half see-through", kClear, quad(0, 0, 14, 10, {200, 120, 40, 128}), true},
        {"solid colour blended", {30, 60, 90, 255}, quad(2, 3, 20, 13, {250, 10, 100, 77}), false},
        {"onto a see-through target", {0, 0, 0, 0}, quad(0, 0, 14, 10, {255, 255, 255, 200}), true},
        {"turned",
         kClear,
         {{12, 0, 0, 0, {255, 255, 255, 255}},
          {24, 12, 1, 0, {255, 255, 255, 255}},
          {0, 12, 0, 1, {255, 255, 255, 255}},
          {24, 12, 1, 0, {255, 255, 255, 255}},
          {12, 24, 1, 1, {255, 255, 255, 255}},
          {0, 12, 0, 1, {255, 255, 255, 255}}},
         true},
    };
    for (const Case& c : cases) {
        const int worst = largestDifference(*gl_, 24, 24, c.clear, [&](RenderBackend& r) {
            r.triangles(c.textured ? tex.get() : nullptr, c.v.data(), int(c.v.size()));
            // A second quad over the first, so that blending onto drawn pixels is tested too.
            auto over = quad(5, 5, 19, 19, {255, 255, 255, 160});
            r.triangles(tex.get(), over.data(), int(over.size()));
        });
        EXPECT_LE(worst, 2) << c.what;
    }
}

TEST_F(GlesRender, LostContextMadeAgainDrawsTheSamePicture) {
    auto tex = make<Texture>(texels(), "texels");
    auto draw = [&](Image& out) {
        auto v = quad(0, 0, 14, 10, {255, 200, 100, 230});
        gl_->begin(16, 16, kClear);
        gl_->triangles(tex.get(), v.data(), 6);
        gl_->end();
        return gl_->readPixels(out);
    };
    Image before, after;
    ASSERT_TRUE(draw(before));
    std::string error;
    ASSERT_TRUE(context_->remake(error)) << error;
    ASSERT_TRUE(gl_->recreate());
    ASSERT_TRUE(draw(after));
    EXPECT_EQ(before.rgba, after.rgba);
}

TEST_F(GlesRender, TextureLargerThanTheLimitIsRefusedWithOneLine) {
    const int side = gl_->maxTextureSide() + 1;
    auto big = make<Texture>(Image{side, 1, std::vector<uint8_t>(size_t(side) * 4, 255)}, "wide.png");
    auto v = quad(0, 0, 8, 8);
    Image out;
    for (int frame = 0; frame < 2; ++frame) {
        gl_->begin(8, 8, kClear);
        gl_->triangles(big.get(), v.data(), 6);
        gl_->end();
    }
    ASSERT_TRUE(gl_->readPixels(out));
    EXPECT_EQ(out.rgba[0], 0);  // nothing drawn
    int lines = 0;
    for (const std::string& line : engine().device.recentLog())
        lines += line.find("\"wide.png\"") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

TEST_F(GlesRender, ShadersThatDoNotBuildGiveNoBackendAndOneLine) {
    GlesRenderBackend::Shaders broken = GlesRenderBackend::ownShaders();
    broken.fragment = "void main() { gl_FragColor = not_a_thing; }";
    EXPECT_FALSE(makeGlesBackend(GlesRenderBackend::Target::Offscreen, broken));
    EXPECT_TRUE(logged("the GL ES shaders do not build (fragment shader:"));
}

TEST_F(GlesRender, TexturesOutlivingTheBackendOrItsContextAreSafe) {
    auto tex = make<Texture>(texels(), "texels");
    auto v = quad(0, 0, 7, 5);
    gl_->begin(8, 8, kClear);
    gl_->triangles(tex.get(), v.data(), 6);
    gl_->end();
    std::string error;
    ASSERT_TRUE(context_->remake(error)) << error;
    ASSERT_TRUE(gl_->recreate());
    gl_.reset();
    tex = nullptr;  // its upload belonged to a context and a backend that are both gone
}

TEST_F(GlesRender, ScreenBackendDrawsOneFrameIntoItsTextureForAPicture) {
    auto screen = makeGlesBackend(GlesRenderBackend::Target::Screen);
    ASSERT_TRUE(screen);
    Image none;
    EXPECT_FALSE(screen->readPixels(none));
    auto tex = make<Texture>(texels(), "texels");
    const int worst = largestDifference(screen->offscreen(), 16, 16, kClear, [&](RenderBackend& r) {
        auto v = quad(1, 1, 15, 11);
        r.triangles(tex.get(), v.data(), 6);
    });
    EXPECT_LE(worst, 2);
}

TEST_F(GlesRender, TheGamesScreenshotIsDrawnIntoTheTextureAndTheBackendTakesItBackWhenItGoes) {
    auto screen = makeGlesBackend(GlesRenderBackend::Target::Screen);
    ASSERT_TRUE(screen);
    Director& d = engine().director();
    d.setFrameSize({32, 48});
    d.setCaptureBackend(&screen->offscreen());
    const Image shot = captureFrame(d);
    EXPECT_EQ(shot.width, 32);
    EXPECT_EQ(shot.height, 48);
    Image again;
    EXPECT_TRUE(screen->offscreen().readPixels(again)) << "drawn by the GL backend, not the rasteriser";
    EXPECT_EQ(again.rgba, shot.rgba);
    screen.reset();
    EXPECT_EQ(d.captureBackend(), nullptr);
    EXPECT_EQ(captureFrame(d).width, 32) << "the rasteriser again";
}

TEST_F(GlesRender, NoCurrentContextGivesNoBackend) {
    gl_.reset();
    context_.reset();
    EXPECT_FALSE(makeGlesBackend(GlesRenderBackend::Target::Offscreen));
    EXPECT_TRUE(logged("no GL ES context is current"));
}

// As on a phone, where the host's renderer thread holds the context: made, drawn with, read back and
// thrown away on a thread that is not the one that made the textures.
TEST(GlesRenderThread, ARenderingThreadOfItsOwnDrawsWhatTheRasteriserDraws) {
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    resetEngine();
    engine().device.setQuiet(true);
    auto tex = make<Texture>(texels(), "texels");
    const auto v = quad(1, 1, 15, 11, {255, 180, 90, 200});
    SoftRenderBackend soft(16, 16);
    soft.begin(16, 16, kClear);
    soft.triangles(tex.get(), v.data(), 6);
    soft.end();
    std::string error;
    Image drawn;
    bool made = false;
    std::thread renderer([&] {
        auto context = EglContext::make(error);
        if (!context) return;
        made = true;
        auto gl = makeGlesBackend(GlesRenderBackend::Target::Offscreen);
        if (!gl) return;
        for (int frame = 0; frame < 3; ++frame) {
            gl->begin(16, 16, kClear);
            gl->triangles(tex.get(), v.data(), 6);
            gl->end();
        }
        gl->readPixels(drawn);
    });
    renderer.join();
    if (!made) GTEST_SKIP() << "no EGL display can be made here: " << error;
    ASSERT_EQ(drawn.rgba.size(), soft.frame().rgba.size());
    for (size_t i = 0; i < drawn.rgba.size(); ++i)
        ASSERT_LE(std::abs(drawn.rgba[i] - soft.frame().rgba[i]), 2) << i;
    tex = nullptr;  // its upload died with the thread's backend
    resetEngine();
}

}  // namespace
}  // namespace eng
