// RenderContext: turns a node's quad into two triangles in window pixels with texture coordinates.
#include "engine/render.h"

#include "engine/texture.h"

namespace eng {

namespace {
// Corner order of both triangles: bottom left, bottom right, top left; bottom right, top right, top left.
constexpr int kCornerX[6] = {0, 1, 0, 1, 1, 0};
constexpr int kCornerY[6] = {0, 0, 1, 0, 1, 1};
}  // namespace

void RenderContext::quad(const Texture* tex, const Affine& toWorld, Size size, Rect uvPixels, bool rotated,
                         bool flipX, bool flipY, Color4 tint) {
    Affine m = toPixels_ * toWorld;
    float tw = tex && tex->width() > 0 ? static_cast<float>(tex->width()) : 1.0f;
    float th = tex && tex->height() > 0 ? static_cast<float>(tex->height()) : 1.0f;
    float rx = uvPixels.minX(), ry = uvPixels.minY(), rw = uvPixels.size.width, rh = uvPixels.size.height;
    Vertex v[6];
    for (int i = 0; i < 6; ++i) {
        float cx = static_cast<float>(kCornerX[i]), cy = static_cast<float>(kCornerY[i]);
        Vec2 p = m.apply({cx * size.width, cy * size.height});
        float ux = flipX ? 1 - cx : cx, uy = flipY ? 1 - cy : cy;
        // Image rows run from the top. A rotated frame lies turned a quarter clockwise: its left edge is
        // the region's top row, its bottom edge the region's left column.
        float px = rotated ? rx + uy * rh : rx + ux * rw;
        float py = rotated ? ry + ux * rw : ry + (1 - uy) * rh;
        v[i] = {p.x, p.y, px / tw, py / th, tint};
    }
    backend_.triangles(tex, v, 6);
}

void RenderContext::solid(const Affine& toWorld, Size size, Color4 color) {
    quad(nullptr, toWorld, size, {}, false, false, false, color);
}

}  // namespace eng
