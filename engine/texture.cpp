// Texture cache: one copy per name, found through the resource search paths; pixels decoded on first use.
#include "engine/texture.h"

#include <algorithm>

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

const std::vector<int8_t>& Texture::runs() const {
    const Image& img = image();
    if (runsVersion_ == version_ && runs_.size() == img.rgba.size() / 4) return runs_;
    runs_.assign(img.rgba.size() / 4, 0);
    const size_t w = size_t(std::max(img.width, 0));
    for (size_t y = 0; w > 0 && y < runs_.size() / w; ++y) {
        const uint8_t* alpha = &img.rgba[y * w * 4 + 3];
        int8_t* run = &runs_[y * w];
        // From the row's end back, each texel extends the run of the next one when it is of the same kind.
        for (size_t x = w; x-- > 0;) {
            const int next = x + 1 < w ? run[x + 1] : 0;
            if (alpha[4 * x] == 255)
                run[x] = int8_t(next > 0 ? std::min(next + 1, 127) : 1);
            else if (alpha[4 * x] == 0)
                run[x] = int8_t(next < 0 ? std::max(next - 1, -127) : -1);
        }
    }
    runsVersion_ = version_;
    return runs_;
}

Ptr<Texture> TextureCache::get(const std::string& name) {
    if (auto it = textures_.find(name); it != textures_.end()) return it->second;
    std::string path = files().fullPath(name);
    if (path.empty()) {
        // Not remembered as missing: a later download may still bring the file.
        device().log("texture: file not found: " + name);
        return nullptr;
    }
    Result<std::pair<int, int>> size = checkedImageSize(path);
    if (!size) {
        device().log("texture: " + size.error());
        return nullptr;
    }
    Ptr<Texture> tex = make<Texture>(path, size->first, size->second, name);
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
