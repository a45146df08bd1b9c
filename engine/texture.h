// Textures (images known to the renderer) and the texture cache that loads them by name through the search
// paths.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/image.h"
#include "engine/ref.h"

namespace eng {

class Texture : public Ref {
  public:
    explicit Texture(Image img, std::string name = "")
        : image_(std::move(img)), name_(std::move(name)), width_(image_.width), height_(image_.height) {}
    // The picture in the file `path`, of the given size, decoded when its pixels are first asked for: a
    // headless run that never draws never pays for it.
    Texture(std::string path, int width, int height, std::string name)
        : name_(std::move(name)), pending_(std::move(path)), width_(width), height_(height) {}
    int width() const { return width_; }  // pixels
    int height() const { return height_; }
    // A picture that cannot be decoded logs one line and has no pixels, so it draws nothing.
    const Image& image() const {
        if (!pending_.empty()) decode();
        return image_;
    }
    const std::string& name() const { return name_; }
    // Bumped whenever the pixels change, so a backend knows to upload again.
    unsigned version() const { return version_; }
    void replace(Image img) {
        image_ = std::move(img);
        pending_.clear();
        width_ = image_.width, height_ = image_.height;
        ++version_;
    }
    // For each texel, the run that starts there: n > 0 opaque texels, -n clear ones (at most 127 either
    // way), 0 for a partly see-through one. Found once for each version of the pixels, so drawing copies
    // and skips whole runs without looking at every alpha.
    const std::vector<int8_t>& runs() const;
    // A backend's own handle (e.g. an SDL_Texture), owned and freed by the backend's deleter.
    // Mutable: drawing a const texture may upload it.
    mutable std::shared_ptr<void> backendHandle;
    mutable unsigned backendVersion = ~0u;

  private:
    void decode() const;

    mutable Image image_;
    std::string name_;
    mutable std::string pending_;  // the file still to decode
    mutable int width_, height_;
    unsigned version_ = 0;
    mutable std::vector<int8_t> runs_;
    mutable unsigned runsVersion_ = ~0u;
};

class TextureCache {
  public:
    // Loads `name` through Files::fullPath once; nullptr (and one log line naming the file) when missing.
    Ptr<Texture> get(const std::string& name);
    void add(const std::string& name, Ptr<Texture> tex);
    void clear();

  private:
    std::map<std::string, Ptr<Texture>> textures_;
};

}  // namespace eng
