// GL ES drawing with no window: a context of its own (EGL) and the backend's texture target, read back.
#pragma once

#include <memory>

#include "engine/gles/egl_context.h"
#include "engine/gles/gles_render.h"

namespace eng {

class HeadlessGles : public RenderBackend {
  public:
    // Null, with one log line, when no context can be made or the shaders do not build.
    static std::unique_ptr<HeadlessGles> make();
    ~HeadlessGles() override;  // no longer the director's capture backend, if it was

    void begin(int w, int h, Color4 clear) override { gl_->begin(w, h, clear); }
    void triangles(const Texture* tex, const Vertex* v, int count) override { gl_->triangles(tex, v, count); }
    void end() override { gl_->end(); }
    bool readPixels(Image& out) override { return gl_->readPixels(out); }

    // The context destroyed and a new one made, then every shader and texture made again in it: what a
    // phone's host does to us when its surface is re-created. False (one log line) when that fails; the
    // backend then draws nothing.
    bool loseContext();

  private:
    HeadlessGles() = default;
    std::unique_ptr<EglContext> context_;  // made first, gone last
    std::unique_ptr<GlesRenderBackend> gl_;
};

}  // namespace eng
