// Free mode's area selection: the nine floors with their share of exits, then a floor's ticket gates and
// checked-in exits to start from; the game then runs without touching the saved story.
#pragma once

#include <vector>

#include "engine/layer.h"
#include "engine/scene.h"
#include "screens/FloorPanel.h"
#include "state/SDData.h"

class LabelTTFBtn;
class SpriteBtn;

class FreeSceneLayer : public eng::Layer {
  public:
    static eng::Ptr<eng::Scene> scene();
    void initFreeScene();
    void onBackKey() override;
    const char* className() const override { return "FreeSceneLayer"; }
};

class FreeSelectLayer : public FloorPanel {
  public:
    static eng::Ptr<FreeSelectLayer> create(eng::Color4 colour);
    void initFreeSelectLayer();
    // The selected floor's places: its gates, then its checked-in exits in list order.
    std::vector<FreeContainer> places() const;

    eng::Ptr<eng::Layer> getMainLayer() override;
    eng::Ptr<eng::Layer> getSubLayer() override;
    void pushExitBtn(SpriteBtn*);
    void pushEnterBtnColor(LabelTTFBtn* button);
    void pushEnterBtn(LabelTTFBtn* button);
    void delayTransition();

    void onEnter() override;
    const char* className() const override { return "FreeSelectLayer"; }

  protected:
    int entryCount() const override { return int(places().size()); }
};
