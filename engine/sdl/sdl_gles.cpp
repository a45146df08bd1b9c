// The window drawn with GL ES 2 through SDL's GL context.
#include "engine/sdl/sdl_gles.h"

#include <SDL.h>

#include "engine/device.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/gles/gles_render.h"
#include "engine/sdl/sdl_log.h"

namespace eng {

namespace {

// Owns the GL context and the GL ES backend but only borrows the window, which must outlive it
// because the destructor still makes the context current on it.
class SdlGlesBackend : public RenderBackend {
  public:
    SdlGlesBackend(SDL_Window* w, SDL_GLContext c, std::unique_ptr<GlesRenderBackend> gl)
        : window_(w), context_(c), gl_(std::move(gl)) {
        SDL_GL_SetSwapInterval(1);  // vsync where the driver offers it
        engine().director().setCaptureBackend(&gl_->offscreen());
    }
    ~SdlGlesBackend() override {
        // GL deletes names in whichever context is current, and that may be another one by now.
        SDL_GL_MakeCurrent(window_, context_);
        gl_.reset();  // its GL names go while the context is current
        SDL_GL_DeleteContext(context_);
    }
    SdlGlesBackend(const SdlGlesBackend&) = delete;
    SdlGlesBackend& operator=(const SdlGlesBackend&) = delete;

    void begin(int w, int h, Color4 clear) override {
        // GL calls reach the thread's current context, so each frame claims this one first;
        // triangles() and end() rely on that.
        SDL_GL_MakeCurrent(window_, context_);
        gl_->begin(w, h, clear);
    }
    void triangles(const Texture* tex, const Vertex* v, int count) override { gl_->triangles(tex, v, count); }
    void end() override {
        // The backend finishes the frame before the swap shows it.
        gl_->end();
        SDL_GL_SwapWindow(window_);
    }

  private:
    SDL_Window* window_;
    SDL_GLContext context_;
    std::unique_ptr<GlesRenderBackend> gl_;
};

}  // namespace

void prepareGlesWindow() {
    // Without the ES profile, version 2.0 would mean desktop GL.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

std::unique_ptr<RenderBackend> makeGlesWindowRenderer(SDL_Window* window) {
    routeSdlLog();
    SDL_GLContext c = SDL_GL_CreateContext(window);
    if (!c) {
        logf("render: the window has no GL ES 2 context: %s", SDL_GetError());
        return nullptr;
    }
    // SDL_GL_CreateContext left the new context current, so the backend can make its GL objects
    // here.
    auto gl = makeGlesBackend(GlesRenderBackend::Target::Screen);
    if (!gl) {
        // No SdlGlesBackend owns the context yet, so this path deletes it itself; after a
        // successful return the destructor does.
        SDL_GL_DeleteContext(c);
        return nullptr;
    }
    return std::make_unique<SdlGlesBackend>(window, c, std::move(gl));
}

}  // namespace eng
