// RenderContext: turns a node's quad into two triangles in window pixels with texture coordinates.
#include "engine/render.h"

#include "engine/texture.h"

namespace eng {

namespace {
// Corners as (x, y) in 0/1 of the quad, in the order quadCorners takes them.
constexpr int kCornerX[4] = {0, 1, 0, 1};
constexpr int kCornerY[4] = {0, 0, 1, 1};
// Both triangles: bottom left, bottom right, top left; bottom right, top right, top left.
constexpr int kTriangles[6] = {0, 1, 2, 1, 3, 2};
}  // namespace

void RenderContext::quadCorners(const Texture* tex, const Affine& toWorld, Size size,
                                const Vec2 (&texPixels)[4], Color4 tint) {
    Affine m = toPixels_ * toWorld;
    float tw = tex && tex->width() > 0 ? static_cast<float>(tex->width()) : 1.0f;
    float th = tex && tex->height() > 0 ? static_cast<float>(tex->height()) : 1.0f;
    Vertex v[6];
    for (int i = 0; i < 6; ++i) {
        int c = kTriangles[i];
        Vec2 p = m.apply(
            {static_cast<float>(kCornerX[c]) * size.width, static_cast<float>(kCornerY[c]) * size.height});
        v[i] = {p.x, p.y, texPixels[c].x / tw, texPixels[c].y / th, tint};
    }
    backend_.triangles(tex, v, 6);
}

void RenderContext::quad(const Texture* tex, const Affine& toWorld, Size size, Rect uvPixels, bool rotated,
                         bool flipX, bool flipY, Color4 tint) {
    float rx = uvPixels.minX(), ry = uvPixels.minY(), rw = uvPixels.size.width, rh = uvPixels.size.height;
    Vec2 corners[4];
    for (int c = 0; c < 4; ++c) {
        float ux = static_cast<float>(flipX ? 1 - kCornerX[c] : kCornerX[c]);
        float uy = static_cast<float>(flipY ? 1 - kCornerY[c] : kCornerY[c]);
        // Image rows run from the top. A rotated frame lies turned a quarter clockwise: its left edge is
        // the region's top row, its bottom edge the region's left column.
        corners[c] = rotated ? Vec2{rx + uy * rh, ry + ux * rw} : Vec2{rx + ux * rw, ry + (1 - uy) * rh};
    }
    quadCorners(tex, toWorld, size, corners, tint);
}

void RenderContext::solid(const Affine& toWorld, Size size, Color4 color) {
    Vec2 none[4] = {};
    quadCorners(nullptr, toWorld, size, none, color);
}

}  // namespace eng
