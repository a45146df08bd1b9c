// Texture cache: one copy per name, found through the resource search paths; PNG pixels decoded on first use.
#include "engine/texture.h"

#include "engine/engine.h"

namespace eng {

void Texture::decode() const {
    std::string path = std::move(pending_);
    pending_.clear();
    Result<Image> img = loadImage(path);
    if (!img) {
        device().log("texture: " + img.error());
        return;
    }
    image_ = std::move(*img);
    width_ = image_.width, height_ = image_.height;
}

Ptr<Texture> TextureCache::get(const std::string& name) {
    if (auto it = textures_.find(name); it != textures_.end()) return it->second;
    std::string path = files().fullPath(name);
    if (path.empty()) {
        // Not remembered as missing: a later download may still bring the file.
        device().log("texture: file not found: " + name);
        return nullptr;
    }
    Ptr<Texture> tex;
    if (auto size = pngSize(path)) {
        if (auto checked = checkedImageSize(path); !checked) {
            device().log("texture: " + checked.error());
            return nullptr;
        }
        tex = make<Texture>(path, size->first, size->second, name);
    } else {
        Result<Image> img = loadImage(path);
        if (!img) {
            device().log("texture: " + img.error());
            return nullptr;
        }
        tex = make<Texture>(std::move(*img), name);
    }
    textures_[name] = tex;
    return tex;
}

void TextureCache::add(const std::string& name, Ptr<Texture> tex) {
    if (tex) {
        textures_[name] = std::move(tex);
    } else {
        textures_.erase(name);
    }
}

void TextureCache::clear() {
    std::map<std::string, Ptr<Texture>> dead;
    dead.swap(textures_);
}

}  // namespace eng
