// Sprite frames, the sprite-frame cache fed from sheets, and the Sprite node that draws one frame.
#pragma once

#include <map>
#include <string>

#include "engine/node.h"
#include "engine/texture.h"

namespace eng {

// A region of a texture. Sizes in pixels; a trimmed frame keeps its untrimmed size and offset.
class SpriteFrame : public Ref {
  public:
    Ptr<Texture> texture;
    Rect rect;             // in the texture, pixels (unrotated size)
    bool rotated = false;  // stored turned 90° clockwise in the texture
    Vec2 offset;           // centre offset of the trimmed rect inside the original, pixels
    Size originalSize;     // pixels
    std::string name;
};

class FrameCache {
  public:
    // Loads a sheet (a property list of frames plus its image); false and one log line on failure.
    bool addSheet(const std::string& plistName);
    void add(const std::string& name, Ptr<SpriteFrame> frame);
    // nullptr and one log line naming the frame when it is unknown.
    Ptr<SpriteFrame> get(const std::string& name) const;
    bool has(const std::string& name) const { return frames_.count(name) != 0; }
    void clear() { frames_.clear(); }

  private:
    std::map<std::string, Ptr<SpriteFrame>> frames_;
};

class Sprite : public Node {
  public:
    // From a frame of the cache; an unknown frame gives an empty, invisible-sized sprite (never null).
    static Ptr<Sprite> createWithFrameName(const std::string& frameName);
    // From an image file found through the search paths.
    static Ptr<Sprite> create(const std::string& fileName);
    static Ptr<Sprite> createWithFrame(Ptr<SpriteFrame> frame);
    static Ptr<Sprite> createWithTexture(Ptr<Texture> tex);
    Sprite();

    void setFrame(Ptr<SpriteFrame> frame);  // also sets the content size (points)
    void setFrameName(const std::string& frameName);
    SpriteFrame* frame() const { return frame_.get(); }
    bool isFrame(const std::string& frameName) const;  // the displayed frame has this name
    void setFlipX(bool f) { flipX_ = f; }
    void setFlipY(bool f) { flipY_ = f; }
    bool flipX() const { return flipX_; }
    bool flipY() const { return flipY_; }

    void draw(RenderContext& ctx, const Affine& toWorld, Color4 tint) override;
    const char* className() const override { return "Sprite"; }

  private:
    Ptr<SpriteFrame> frame_;
    bool flipX_ = false, flipY_ = false;
};

}  // namespace eng
