// The short black screen between two maps: it builds the game scene of the map the warp named.
#pragma once

#include "engine/layer.h"
#include "engine/scene.h"

class WarpSceneLayer : public eng::Layer {
  public:
    static constexpr float kFadeIn = 0.6f;   // seconds of the fade from the old map into this screen
    static constexpr float kHold = 0.7f;     // seconds from entering until the next map is asked for
    static constexpr float kFadeOut = 1.0f;  // seconds of the fade into the next map

    static eng::Ptr<eng::Scene> scene();
    void onEnter() override;
    // Replaces this screen by a new game scene on the current map number.
    void toGame();
    const char* className() const override { return "WarpSceneLayer"; }
};
