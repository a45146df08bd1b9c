// Recording a frame's triangles, comparing two recordings exactly and drawing one.
#include "engine/draw_list.h"

#include <algorithm>
#include <cstring>

namespace eng {

// Compared as bytes below: four floats and four bytes, no padding.
static_assert(sizeof(Vertex) == 4 * sizeof(float) + sizeof(Color4));

void DrawList::begin(int w, int h, Color4 clear) {
    w_ = w, h_ = h, clear_ = clear;
    batches_.clear();
    vertices_.clear();
}

void DrawList::triangles(const Texture* tex, const Vertex* v, int count) {
    const size_t first = vertices_.size();
    for (int i = 0; i + 2 < count; i += 3) {
        // A triangle wholly off the frame draws no pixel: left out, so that something moving out of sight
        // is no change to the picture.
        const float x0 = std::min({v[i].x, v[i + 1].x, v[i + 2].x}),
                    x1 = std::max({v[i].x, v[i + 1].x, v[i + 2].x});
        const float y0 = std::min({v[i].y, v[i + 1].y, v[i + 2].y}),
                    y1 = std::max({v[i].y, v[i + 1].y, v[i + 2].y});
        if (x1 <= 0 || y1 <= 0 || x0 >= float(w_) || y0 >= float(h_)) continue;
        vertices_.insert(vertices_.end(), v + i, v + i + 3);
    }
    if (vertices_.size() > first)
        batches_.push_back(
            {Ptr<const Texture>(tex), tex ? tex->version() : 0, first, int(vertices_.size() - first)});
}

void DrawList::replay(RenderBackend& out) const {
    out.begin(w_, h_, clear_);
    for (const Batch& b : batches_) out.triangles(b.texture.get(), &vertices_[b.first], b.count);
    out.end();
}

bool DrawList::sameAs(const DrawList& o) const {
    if (w_ != o.w_ || h_ != o.h_ || !(clear_ == o.clear_) || batches_.size() != o.batches_.size() ||
        vertices_.size() != o.vertices_.size())
        return false;
    for (size_t i = 0; i < batches_.size(); ++i) {
        const Batch &a = batches_[i], &b = o.batches_[i];
        if (a.texture.get() != b.texture.get() || a.version != b.version || a.count != b.count) return false;
    }
    // Bit for bit: a vertex that moved by the least float step is a changed picture.
    return vertices_.empty() ||
           std::memcmp(vertices_.data(), o.vertices_.data(), vertices_.size() * sizeof(Vertex)) == 0;
}

}  // namespace eng
