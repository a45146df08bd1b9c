// The hint offer: a modal question whether to watch an ad for a hint, with yes and no buttons.
#pragma once

#include "engine/layer.h"

class SpriteBtn;

class HintMessageLayer : public eng::ColorLayer {
  public:
    static constexpr int kPanelTag = 5;
    static constexpr int kTouchPriority = -500;
    static constexpr int kButtonPriority = -600;

    // Covers the window in (50, 50, 50) at opacity 150, set up at once.
    static eng::Ptr<HintMessageLayer> create();
    void initHintMessageLayer();
    void pushYes(SpriteBtn* button);
    void pushNo(SpriteBtn* button);

    // Every touch offered is taken, so nothing below reacts while the question is open.
    bool onTouchBegan(eng::Touch&) override { return true; }
    bool claimsEveryTouch() const override { return true; }
    const char* className() const override { return "HintMessageLayer"; }
};
