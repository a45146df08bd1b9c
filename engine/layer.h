// Layers: full-screen nodes that can take touches and the back key; ColorLayer fills its area with a colour.
#pragma once

#include "engine/node.h"
#include "engine/touch.h"

namespace eng {

class Layer : public Node, public TouchTarget {
  public:
    Layer();
    ~Layer() override;
    static Ptr<Layer> create() { return make<Layer>(); }

    // While running, the layer takes touches at this priority (lower is asked first).
    void setTouchEnabled(bool on, int priority = 0, bool swallow = true);
    bool isTouchEnabled() const { return touchEnabled_; }
    // While enabled and on the running scene, onBackKey() receives the back key.
    void setBackKeyEnabled(bool on) { backKeyEnabled_ = on; }
    bool isBackKeyEnabled() const { return backKeyEnabled_; }
    virtual void onBackKey() {}

    void onEnter() override;
    void onExit() override;
    Ref* touchOwner() override { return this; }
    const char* className() const override { return "Layer"; }

  protected:
    // For a layer that a tap anywhere moves on: pressed by a focus while it is shown.
    FocusSpot tapSpot() const;

  private:
    void registerTouches();
    void unregisterTouches();

    bool touchEnabled_ = false, backKeyEnabled_ = false, registered_ = false;
    int touchPriority_ = 0;
    bool swallow_ = true;
};

class ColorLayer : public Layer {
  public:
    static Ptr<ColorLayer> create(Color4 c);  // the window size
    static Ptr<ColorLayer> create(Color4 c, float w, float h);
    ColorLayer();
    void setColor4(Color4 c);

    void draw(RenderContext& ctx, const Affine& toWorld, Color4 tint) override;
    const char* className() const override { return "ColorLayer"; }
};

}  // namespace eng
