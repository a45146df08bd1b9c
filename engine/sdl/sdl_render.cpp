// SDL2 drawing backend for a window: textured, tinted, alpha-blended triangles through SDL_RenderGeometry.
#include "engine/sdl/sdl_render.h"

#include <SDL.h>

#include "engine/device.h"
#include "engine/sdl/sdl_log.h"
#include "engine/texture.h"

namespace eng {

// Draws a window's frames through an SDL renderer, or, when soft_ is set, passes them to the
// in-memory rasteriser and shows each finished frame as one texture. A frame runs begin,
// triangles, end: begin picks and clears the target, triangles uploads the texture if needed and
// extends a batch, and the batch is drawn when the texture changes or the frame ends. Each upload
// is cached in its Texture's backendHandle and shares one Life with the backend, which tells it
// whether the renderer still exists.
struct SdlRenderBackend::Life {
    SDL_Renderer* renderer = nullptr;
    bool alive = true;  // false once the renderer (and with it every texture it made) is gone
};

namespace {

constexpr Uint32 kTextureFormat = SDL_PIXELFORMAT_ARGB8888;

// What Texture::backendHandle holds here: the SDL texture and the renderer that made it.
struct Upload {
    // Kept by shared pointer so the flag can still be read after the backend is gone; the pointer
    // also tells which backend an upload belongs to.
    std::shared_ptr<SdlRenderBackend::Life> owner;
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    ~Upload() {
        if (owner->alive) SDL_DestroyTexture(texture);
    }
};

// Both formats take four bytes a pixel, so one buffer size and one pitch serve both: a row 3
// pixels wide is 12 bytes. False when either SDL call fails.
bool copyPixels(SDL_Texture* texture, const Image& img) {
    std::vector<uint8_t> converted(img.rgba.size());
    if (SDL_ConvertPixels(img.width, img.height, SDL_PIXELFORMAT_RGBA32, img.rgba.data(), img.width * 4,
                          kTextureFormat, converted.data(), img.width * 4) != 0)
        return false;
    return SDL_UpdateTexture(texture, nullptr, converted.data(), img.width * 4) == 0;
}

}  // namespace

// Takes ownership of `r`, which the destructor destroys. If the renderer's info cannot be read,
// only `alwaysInMemory` selects the rasteriser. Its size starts at 0 × 0 because begin() sets it.
SdlRenderBackend::SdlRenderBackend(SDL_Renderer* r, bool inMemory, bool alwaysInMemory)
    : life_(std::make_shared<Life>()) {
    life_->renderer = r;
    SDL_RendererInfo info;
    if (alwaysInMemory ||
        (inMemory && SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE)))
        soft_ = std::make_unique<SoftRenderBackend>(0, 0);
}

SdlRenderBackend::~SdlRenderBackend() {
    batchHold_.reset();
    // Must come before the renderer goes: uploads still held by textures read this flag and then
    // leave their SDL texture alone.
    life_->alive = false;
    SDL_DestroyRenderer(life_->renderer);  // frees every texture made on it
}

SDL_Renderer* SdlRenderBackend::renderer() const {
    return life_->renderer;
}

void SdlRenderBackend::begin(int w, int h, Color4 clear) {
    if (soft_) return soft_->begin(w, h, clear);
    SDL_Renderer* r = renderer();
    beginTarget(w, h);
    SDL_SetRenderDrawColor(r, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(r);
    // Untextured triangles blend with the draw blend mode.
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
}

// Null for an empty image or when SDL cannot create the texture. An upload of the current version
// is returned as it is.
SDL_Texture* SdlRenderBackend::upload(const Texture& tex) {
    const Image& img = tex.image();
    if (img.width <= 0 || img.height <= 0) return nullptr;
    auto up = std::static_pointer_cast<Upload>(tex.backendHandle);
    if (up && up->owner == life_ && tex.backendVersion == tex.version()) return up->texture;
    // New pixels of the same size go into the existing texture: a changed 64 × 64 image reuses it,
    // one grown to 128 × 64 gets a new one.
    if (!up || up->owner != life_ || up->w != img.width || up->h != img.height) {
        SDL_Texture* t =
            SDL_CreateTexture(renderer(), kTextureFormat, SDL_TEXTUREACCESS_STATIC, img.width, img.height);
        if (!t) {
            if (!uploadFailed_)
                logf("render: cannot upload texture \"%s\": %s", tex.name().c_str(), SDL_GetError());
            uploadFailed_ = true;
            return nullptr;
        }
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);  // pixel art: never smeared
        up = std::make_shared<Upload>();
        up->owner = life_;
        up->texture = t;
        up->w = img.width;
        up->h = img.height;
        // Drops the handle's previous upload; if queued triangles still use it, batchHold_ keeps
        // it until they are drawn.
        tex.backendHandle = up;
    }
    if (up->texture == batchTexture_) flush();  // triangles queued earlier keep the old pixels
    if (!copyPixels(up->texture, img) && !uploadFailed_) {
        logf("render: cannot copy texture \"%s\": %s", tex.name().c_str(), SDL_GetError());
        uploadFailed_ = true;
    }
    tex.backendVersion = tex.version();
    return up->texture;
}

void SdlRenderBackend::triangles(const Texture* tex, const Vertex* v, int count) {
    if (soft_) return soft_->triangles(tex, v, count);
    SDL_Texture* t = nullptr;
    // Runs before the batch is compared, since upload() may itself flush. Without a usable texture
    // the triangles are dropped, not drawn untextured.
    if (tex && !(t = upload(*tex))) return;
    if (t != batchTexture_) flush();
    batchTexture_ = t;
    if (tex) batchHold_ = tex->backendHandle;
    // Leftover vertices that make no whole triangle are ignored: of 8, the first 6 are queued.
    for (int i = 0; i < count - count % 3; ++i)
        batch_.push_back(
            {{v[i].x, v[i].y}, {v[i].color.r, v[i].color.g, v[i].color.b, v[i].color.a}, {v[i].u, v[i].v}});
}

void SdlRenderBackend::flush() {
    if (!batch_.empty())
        SDL_RenderGeometry(renderer(), batchTexture_, batch_.data(), static_cast<int>(batch_.size()), nullptr,
                           0);
    batch_.clear();
    batchTexture_ = nullptr;
    batchHold_.reset();
}

void SdlRenderBackend::end() {
    if (soft_) {
        soft_->end();
        showSoftFrame();
    } else {
        // The queued triangles must be drawn before endTarget() switches the output back to the
        // window.
        flush();
        endTarget();
    }
    SDL_RenderPresent(renderer());
}

void SdlRenderBackend::beginTarget(int w, int h) {
    SDL_Renderer* r = renderer();
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(r, &ow, &oh);
    drawingToTarget_ = false;
    // A scale set for an earlier frame would otherwise carry over into this one.
    if (scaled_) SDL_RenderSetScale(r, 1, 1);
    scaled_ = false;
    // A frame that fits in both directions is drawn directly at its own size.
    if (ow <= 0 || oh <= 0 || (w <= ow && h <= oh)) return;
    if (!frameTarget_ || targetW_ != w || targetH_ != h) {
        if (frameTarget_) SDL_DestroyTexture(frameTarget_);
        frameTarget_ = SDL_CreateTexture(r, kTextureFormat, SDL_TEXTUREACCESS_TARGET, w, h);
        targetW_ = w, targetH_ = h;
        if (frameTarget_) SDL_SetTextureScaleMode(frameTarget_, SDL_ScaleModeLinear);
    }
    if (frameTarget_ && SDL_SetRenderTarget(r, frameTarget_) == 0) {
        drawingToTarget_ = true;
        return;
    }
    // Each axis scales on its own: a 1600 × 1200 frame in an 800 × 600 output gets 0.5 both ways,
    // so x = 1600 lands on 800.
    SDL_RenderSetScale(r, float(ow) / float(w), float(oh) / float(h));
    scaled_ = true;
}

void SdlRenderBackend::endTarget() {
    if (!drawingToTarget_) return;
    SDL_Renderer* r = renderer();
    SDL_SetRenderTarget(r, nullptr);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    SDL_RenderCopy(r, frameTarget_, nullptr, nullptr);
    drawingToTarget_ = false;
}

// The texture uses the image's own byte order, so rows are uploaded without the conversion
// copyPixels() needs. It is kept between frames and remade only when the frame size changes or
// creation failed before.
void SdlRenderBackend::showSoftFrame() {
    const Image& img = soft_->frame();
    SDL_Renderer* r = renderer();
    if (img.width <= 0 || img.height <= 0) return;
    if (!softFrame_ || softW_ != img.width || softH_ != img.height) {
        if (softFrame_) SDL_DestroyTexture(softFrame_);
        softFrame_ =
            SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, img.width, img.height);
        softW_ = img.width, softH_ = img.height;
        if (!softFrame_) {
            if (!uploadFailed_) logf("render: cannot make the window's frame texture: %s", SDL_GetError());
            uploadFailed_ = true;
            return;
        }
        SDL_SetTextureScaleMode(softFrame_,
                                SDL_ScaleModeLinear);  // a frame larger than the window shrinks smoothly
    }
    SDL_UpdateTexture(softFrame_, nullptr, img.rgba.data(), img.width * 4);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    SDL_RenderCopy(r, softFrame_, nullptr, nullptr);
}

std::unique_ptr<SdlRenderBackend> makeWindowRenderer(SDL_Window* window, bool inMemory, bool alwaysInMemory) {
    routeSdlLog();
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!r) {
        logf("render: cannot make a renderer for the window: %s", SDL_GetError());
        return nullptr;
    }
    // The constructor is private and open to this friend function, but not to std::make_unique.
    return std::unique_ptr<SdlRenderBackend>(new SdlRenderBackend(r, inMemory, alwaysInMemory));
}

}  // namespace eng
