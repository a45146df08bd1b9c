// SDL2 drawing backend for a window: textured, tinted, alpha-blended triangles through SDL_RenderGeometry.
#pragma once

#include <memory>
#include <vector>

#include "engine/render.h"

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

    // Shared with every texture uploaded here, so a texture outliving the renderer frees nothing twice.
    struct Life;

  private:
    friend std::unique_ptr<SdlRenderBackend> makeWindowRenderer(SDL_Window* window);
    explicit SdlRenderBackend(SDL_Renderer* r);
    void flush();
    SDL_Texture* upload(const Texture& tex);

    std::shared_ptr<Life> life_;
    // Consecutive triangles with one texture are drawn in one call.
    std::vector<SDL_Vertex> batch_;
    SDL_Texture* batchTexture_ = nullptr;
    std::shared_ptr<void> batchHold_;  // keeps the batch's texture alive until it is drawn
    bool uploadFailed_ = false;        // logged once
};

// Draws into `window`, accelerated with vsync when the system offers it, else in software.
// Null and one log line on failure.
std::unique_ptr<SdlRenderBackend> makeWindowRenderer(SDL_Window* window);

}  // namespace eng
