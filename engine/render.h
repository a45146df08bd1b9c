// Rendering seam: the node tree is flattened into textured triangles in window pixels for a backend to draw.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/geometry.h"
#include "engine/image.h"

namespace eng {

class Texture;

struct Vertex {
    float x, y;    // window pixels, origin top left
    float u, v;    // 0..1 texture coordinates (ignored without a texture)
    Color4 color;  // premultiplied by nothing: straight colour and alpha
};

class RenderBackend {
  public:
    virtual ~RenderBackend() = default;
    // Start a frame of w × h pixels cleared to `clear`.
    virtual void begin(int w, int h, Color4 clear) = 0;
    // Triangles (3 vertices each), alpha-blended; texture null = solid colour.
    virtual void triangles(const Texture* tex, const Vertex* v, int count) = 0;
    virtual void end() = 0;
    // The last finished frame's pixels, when the backend can read them back (off-screen ones can).
    virtual bool readPixels(Image& out) {
        (void)out;
        return false;
    }
};

// Draws nothing; counts what it was asked to draw (benchmarks and tests read it).
class NullRenderBackend : public RenderBackend {
  public:
    void begin(int, int, Color4) override { triangleCount = 0; }
    void triangles(const Texture*, const Vertex*, int count) override { triangleCount += count / 3; }
    void end() override {}
    long triangleCount = 0;
};

// What nodes draw into: maps design points to window pixels and hands quads to the backend.
class RenderContext {
  public:
    RenderContext(RenderBackend& backend, const Affine& designToPixels)
        : backend_(backend), toPixels_(designToPixels) {}
    // A quad of `size` points at the node's origin under `toWorld`; uv rectangle in texture pixels.
    // `rotated` marks a sheet frame stored turned 90° clockwise.
    void quad(const Texture* tex, const Affine& toWorld, Size size, Rect uvPixels, bool rotated, bool flipX,
              bool flipY, Color4 tint);
    void solid(const Affine& toWorld, Size size, Color4 color);
    // The same quad with each corner's texture point given: bottom left, bottom right, top left, top right
    // of the quad, in texture pixels.
    void quadCorners(const Texture* tex, const Affine& toWorld, Size size, const Vec2 (&texPixels)[4],
                     Color4 tint);
    RenderBackend& backend() { return backend_; }

  private:
    RenderBackend& backend_;
    Affine toPixels_;
};

}  // namespace eng
