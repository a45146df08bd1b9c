// Drawing backend on OpenGL ES 2.0: the node tree's triangles drawn by the GPU, into the current
// framebuffer (a window's, a phone's surface) or into a texture of its own that can be read back.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render.h"

namespace eng {

// Held to the software rasteriser's pictures: nearest texels sampled at pixel centres, straight-alpha
// "source over" in 8-bit colour. Every GL call needs the context that was current when it was made.
class GlesRenderBackend : public RenderBackend {
  public:
    enum class Target {
        Screen,     // the framebuffer current at begin(): the window's or the phone's; nothing to read back
        Offscreen,  // a texture of the frame's size: readPixels() gives the last frame
    };
    // The shaders' sources; tests hand in broken ones.
    struct Shaders {
        std::string vertex, fragment;
    };
    static const Shaders& ownShaders();

    ~GlesRenderBackend() override;
    GlesRenderBackend(const GlesRenderBackend&) = delete;
    GlesRenderBackend& operator=(const GlesRenderBackend&) = delete;

    void begin(int w, int h, Color4 clear) override;
    void triangles(const Texture* tex, const Vertex* v, int count) override;
    void end() override;  // finishes the frame; presenting it is the window's business
    bool readPixels(Image& out) override;

    // The context was lost and a new one is current: the shaders and buffers are made again at once and
    // every texture at its next use, so the next frame is the same picture. False (one log line) when the
    // new context cannot compile the shaders; the backend then draws nothing.
    bool recreate();
    // The context is gone and no new one is current yet: every name is forgotten (none deleted) and
    // nothing is drawn until recreate().
    void lost();

    // The same drawing into this backend's texture, for a picture of one frame (the screenshot the game
    // shares) while the frames go to the screen; its textures are this backend's own. A host gives it to
    // Director::setCaptureBackend; the backend takes it back when it goes.
    RenderBackend& offscreen() { return *offscreenView_; }

    int maxTextureSide() const { return maxTexture_; }

    // Shared with every texture uploaded here: a texture outliving the backend or its context deletes
    // nothing that is no longer its own.
    struct Life;

  private:
    friend std::unique_ptr<GlesRenderBackend> makeGlesBackend(Target target, const Shaders& shaders);
    GlesRenderBackend(Target target, Shaders shaders);
    bool build();  // program, buffers and the white texture in the current context
    void release();
    unsigned upload(const Texture& tex);
    void flush();
    void beginOn(Target target, int w, int h, Color4 clear);
    bool bindTarget(Target target, int w, int h);

    Target target_;
    Target frameTarget_ = Target::Screen;  // where the frame being drawn goes
    Shaders shaders_;
    std::shared_ptr<Life> life_;
    std::unique_ptr<RenderBackend> offscreenView_;
    bool ready_ = false;  // the program is built in the current context
    int maxTexture_ = 0;
    int w_ = 0, h_ = 0;
    bool drawing_ = false;    // between begin() and end() of a frame that can be drawn
    bool opaque_ = true;      // the frame being drawn was cleared opaque: it stays so, whatever is blended
    bool readable_ = false;   // the texture target holds a finished frame
    bool opaqueRead_ = true;  // that frame was opaque (else its colours are premultiplied)
    // GL names: the program, its inputs, the vertex buffer, a white texel for solid colours, the target.
    unsigned program_ = 0, buffer_ = 0, white_ = 0, fbo_ = 0, fboTexture_ = 0;
    int aPos_ = -1, aUv_ = -1, aColor_ = -1, uScale_ = -1, uOffset_ = -1, uTexture_ = -1;
    int fboW_ = 0, fboH_ = 0;
    // Consecutive triangles with one texture are drawn in one call.
    struct GpuVertex {
        float x, y, u, v;
        uint8_t r, g, b, a;
    };
    std::vector<GpuVertex> batch_;
    unsigned batchTexture_ = 0;
    std::shared_ptr<void> batchHold_;  // keeps the batch's texture alive until it is drawn
    friend class GlesOffscreenView;
};

// The backend drawing with the context current on this thread. Null, with one log line, when there is no
// current context or the shaders do not build.
std::unique_ptr<GlesRenderBackend> makeGlesBackend(
    GlesRenderBackend::Target target,
    const GlesRenderBackend::Shaders& shaders = GlesRenderBackend::ownShaders());

}  // namespace eng
