// Off-screen drawing backend: rasterises the triangles into memory, for screenshots, render textures and
// headless runs.
#pragma once

#include <memory>
#include <utility>

#include "engine/render.h"

namespace eng {

class Director;

// Nearest-texel sampling and straight-alpha blending, the same rules the window renderer follows, exact
// to the pixel and alike on every machine (no display, no driver).
class SoftRenderBackend : public RenderBackend {
  public:
    SoftRenderBackend(int w, int h);

    void begin(int w, int h, Color4 clear) override;  // a frame of another size resizes the target
    void triangles(const Texture* tex, const Vertex* v, int count) override;
    void end() override;
    // A copy of the last finished frame.
    bool readPixels(Image& out) override;
    const Image& frame() const { return done_; }    // the last finished frame, without a copy
    Image takeFrame() { return std::move(done_); }  // the same, moved out: the backend keeps none

  private:
    // `runs`: the texture's texel runs (Texture::runs), with `tex`.
    void triangle(const Image* tex, const int8_t* runs, Vertex a, Vertex b, Vertex c);
    bool rectangle(const Image* tex, const int8_t* runs, const Vertex* v);
    void clear();

    Image drawing_;  // the frame being drawn
    Image done_;     // the last finished frame
    // The clear waits for the first draw, which makes it needless when it covers the frame opaquely.
    Color4 clear_{};
    bool clearPending_ = false;
    bool opaque_ = false;  // cleared opaque: every pixel stays opaque, whatever is blended onto it
};

std::unique_ptr<RenderBackend> makeOffscreenRenderer(int w, int h);

// The running scene drawn off-screen at the window's size: the screenshot the game shares. Drawn by the
// director's capture backend when it has one that reads back, else by the software rasteriser.
Image captureFrame(Director& director);

}  // namespace eng
