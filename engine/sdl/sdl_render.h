// SDL2 drawing backend for a window: textured, tinted, alpha-blended triangles through SDL_RenderGeometry.
// Without a GPU renderer the frame is rasterised in memory and shown as one picture: SDL's software
// geometry path samples textures off by up to a texel and misreads some quads, ours is exact.
#pragma once

#include <memory>
#include <vector>

#include "engine/render.h"
#include "engine/soft_render.h"

// SDL's own types, declared here so users of this header need no SDL include path.
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;
struct SDL_Window;

namespace eng {

class SdlRenderBackend : public RenderBackend {
  public:
    ~SdlRenderBackend() override;
    SdlRenderBackend(const SdlRenderBackend&) = delete;
    SdlRenderBackend& operator=(const SdlRenderBackend&) = delete;

    void begin(int w, int h, Color4 clear) override;
    void triangles(const Texture* tex, const Vertex* v, int count) override;
    void end() override;  // presents the frame

    SDL_Renderer* renderer() const;
    bool drawsInMemory() const { return soft_ != nullptr; }

    // Shared with every texture uploaded here, so a texture outliving the renderer frees nothing twice.
    struct Life;

  private:
    friend std::unique_ptr<SdlRenderBackend> makeWindowRenderer(SDL_Window* window, bool inMemory,
                                                                bool alwaysInMemory);
    SdlRenderBackend(SDL_Renderer* r, bool inMemory, bool alwaysInMemory);
    void flush();
    SDL_Texture* upload(const Texture& tex);
    void showSoftFrame();
    // A frame larger than the window is drawn into a texture and shrunk smoothly as a whole at the end.
    void beginTarget(int w, int h);
    void endTarget();

    std::shared_ptr<Life> life_;
    // Consecutive triangles with one texture are drawn in one call.
    std::vector<SDL_Vertex> batch_;
    SDL_Texture* batchTexture_ = nullptr;
    std::shared_ptr<void> batchHold_;  // keeps the batch's texture alive until it is drawn
    bool uploadFailed_ = false;        // logged once
    // Software renderers only: the frame drawn in memory and the streaming texture that shows it.
    std::unique_ptr<SoftRenderBackend> soft_;
    SDL_Texture* softFrame_ = nullptr;  // owned by the renderer
    int softW_ = 0, softH_ = 0;
    SDL_Texture* frameTarget_ = nullptr;  // the frame drawn when it is larger than the window
    bool drawingToTarget_ = false;        // this frame goes into frameTarget_
    int targetW_ = 0, targetH_ = 0;
    bool scaled_ = false;  // no render targets here: the frame is scaled straight into the window instead
};

// Draws into `window`, accelerated with vsync when the system offers it, else in software: rasterised in
// memory unless `inMemory` is false (then SDL's own software geometry, faster but off by up to a texel).
// `alwaysInMemory`: rasterised in memory on a GPU too (the window then shows our rasteriser's exact frames).
// Null and one log line on failure.
std::unique_ptr<SdlRenderBackend> makeWindowRenderer(SDL_Window* window, bool inMemory = true,
                                                     bool alwaysInMemory = false);

}  // namespace eng
