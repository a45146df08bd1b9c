// A frame's drawing, recorded: what a window compares with the frame it showed last, to present only a
// picture that changed, and draws into its real backend when it did. Triangles wholly off the frame are
// left out.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/ref.h"
#include "engine/render.h"
#include "engine/texture.h"

namespace eng {

class DrawList : public RenderBackend {
  public:
    void begin(int w, int h, Color4 clear) override;
    void triangles(const Texture* tex, const Vertex* v, int count) override;
    void end() override {}

    // The recorded frame drawn into `out`, as it was asked for.
    void replay(RenderBackend& out) const;
    // The same frame: size, clear colour, every texture (and its pixels' version) and every vertex.
    bool sameAs(const DrawList& o) const;

  private:
    struct Batch {
        Ptr<const Texture> texture;  // held, so no other texture can take its address while recorded
        unsigned version;            // of the texture's pixels when recorded
        size_t first;                // into vertices_
        int count;
    };
    int w_ = 0, h_ = 0;
    Color4 clear_{};
    std::vector<Batch> batches_;
    std::vector<Vertex> vertices_;
};

}  // namespace eng
