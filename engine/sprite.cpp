// Sprites draw one frame of a texture; frames come from the frame cache or stand for a whole texture.
#include "engine/sprite.h"

#include "engine/director.h"
#include "engine/engine.h"
#include "engine/render.h"
#include "engine/sheet.h"

namespace eng {

// Each failure returns before the loop, so a sheet that cannot be loaded leaves the cached frames
// as they were. All frames of one sheet share a single texture.
bool FrameCache::addSheet(const std::string& plistName) {
    std::string path = files().fullPath(plistName);
    if (path.empty()) {
        device().log("sprite sheet not found: " + plistName);
        return false;
    }
    Result<SheetDef> sheet = loadSheet(path);
    if (!sheet) {
        device().log("sprite sheet: " + sheet.error());
        return false;
    }
    // The picture normally lies beside its frame list; otherwise the search paths find it.
    std::string beside = path.substr(0, path.find_last_of('/') + 1) + sheet->texture;
    // The string chosen here is also the texture cache's key, so a picture found beside its list
    // is held under that path, not under its bare file name.
    Ptr<Texture> tex = engine().textures().get(Files::isFile(beside) ? beside : sheet->texture);
    if (!tex) return false;  // the cache has logged the missing file
    for (const FrameDef& def : sheet->frames) {
        auto f = make<SpriteFrame>();
        f->texture = tex;
        f->rect = def.rect;
        f->rotated = def.rotated;
        f->offset = def.offset;
        f->originalSize = def.sourceSize;
        f->name = def.name;
        // A frame already cached under this name is replaced; sprites showing the old one keep it
        // through their own pointer.
        frames_[def.name] = f;
    }
    return true;
}

void FrameCache::add(const std::string& name, Ptr<SpriteFrame> frame) {
    if (!frame) return;
    // A frame that already has a name keeps it when cached under another key, and Sprite::isFrame
    // compares that own name, not the key.
    if (frame->name.empty()) frame->name = name;
    frames_[name] = std::move(frame);
}

Ptr<SpriteFrame> FrameCache::get(const std::string& name) const {
    auto it = frames_.find(name);
    if (it != frames_.end()) return it->second;
    device().log("sprite frame not found: " + name);
    return nullptr;
}

Sprite::Sprite() {
    setAnchor({0.5f, 0.5f});
}

Ptr<Sprite> Sprite::createWithFrame(Ptr<SpriteFrame> frame) {
    auto s = make<Sprite>();
    s->setFrame(std::move(frame));
    return s;
}

Ptr<Sprite> Sprite::createWithFrameName(const std::string& frameName) {
    return createWithFrame(engine().frames().get(frameName));
}

Ptr<Sprite> Sprite::createWithTexture(Ptr<Texture> tex) {
    if (!tex) return make<Sprite>();
    auto f = make<SpriteFrame>();
    Size px{static_cast<float>(tex->width()), static_cast<float>(tex->height())};
    f->rect = {{0, 0}, px};
    f->originalSize = px;
    f->name = tex->name();
    // Moved last, because the size and name above are still read through tex.
    f->texture = std::move(tex);
    return createWithFrame(f);
}

Ptr<Sprite> Sprite::create(const std::string& fileName) {
    return createWithTexture(engine().textures().get(fileName));
}

// The size comes from the untrimmed original, so differently trimmed frames of one original size
// leave the content size unchanged. A null frame gives size zero.
void Sprite::setFrame(Ptr<SpriteFrame> frame) {
    frame_ = std::move(frame);
    const float k = engine().director().contentScaleFactor();
    Size px = frame_ ? frame_->originalSize : Size{};
    setContentSize({px.width / k, px.height / k});
}

void Sprite::setFrameName(const std::string& frameName) {
    // An unknown name leaves the current frame and size in place, unlike createWithFrameName,
    // which then gives an empty sprite.
    if (auto f = engine().frames().get(frameName)) setFrame(f);
}

bool Sprite::isFrame(const std::string& frameName) const {
    return frame_ && frame_->name == frameName;
}

void Sprite::draw(RenderContext& ctx, const Affine& toWorld, Color4 tint) {
    if (!frame_ || !frame_->texture) return;
    const float k = engine().director().contentScaleFactor();
    Size trimmed{frame_->rect.size.width / k, frame_->rect.size.height / k};
    Size whole = contentSize();
    // The trimmed rectangle sits inside the original by its centre offset (pixels, y up); flips mirror it.
    float ox = frame_->offset.x / k, oy = frame_->offset.y / k;
    // With k = 2, an original of 100x80, a trimmed rect of 60x40 and offset (10, -5), x is (50 -
    // 30) / 2 + 5 = 15 and y is (40 - 20) / 2 - 2.5 = 7.5. With flipX_ set, x becomes 5, swapping
    // the left and right margins.
    Vec2 at{(whole.width - trimmed.width) / 2 + (flipX_ ? -ox : ox),
            (whole.height - trimmed.height) / 2 + (flipY_ ? -oy : oy)};
    Affine placed = toWorld * Affine{1, 0, 0, 1, at.x, at.y};
    ctx.quad(frame_->texture.get(), placed, trimmed, frame_->rect, frame_->rotated, flipX_, flipY_, tint);
}

}  // namespace eng
