// The collection panel over the title or the game: items held, drops, crystals, the share of exits per floor,
// the exploration percentage, and each floor's list of exits found.
#pragma once

#include "engine/layer.h"
#include "screens/FloorPanel.h"

class GameSceneLayer;
class SpriteBtn;

class CollectionLayer : public FloorPanel {
  public:
    static eng::Ptr<CollectionLayer> create(eng::Color4 colour);
    // Opens a panel over the title (fromTitle 1) or the game scene, placed below its final place.
    static void openOver(eng::Node* over, int fromTitle);
    // Sizes the panel: h - 50 high from the title, h - 100 from the game.
    void initCollectionLayer(int fromTitle = 0);
    // The exploration percentage 0..100 every share text and the hint offer use.
    static float getCollectionPoint();

    eng::Ptr<eng::Layer> getMainLayer() override;
    eng::Ptr<eng::Layer> getSubLayer() override;
    void pushExitBtn(SpriteBtn*);
    void pushTweetBtn(SpriteBtn*);
    void setFirstLayer();

    void onEnter() override;
    void onExit() override;
    const char* className() const override { return "CollectionLayer"; }

    int fromTitle = 0;  // 1 opened from the title, 0 from the game

  protected:
    int entryCount() const override;

  private:
    GameSceneLayer* game_ = nullptr;  // the game scene below while opened from it (our parent)
};

// The explanation shown on the first openings from the game; the next touch anywhere takes it away.
class FirstMassageLayer : public eng::ColorLayer {
  public:
    static eng::Ptr<FirstMassageLayer> create();
    bool onTouchBegan(eng::Touch&) override;
    bool claimsEveryTouch() const override { return true; }
    eng::FocusSpot focusSpot() const override { return tapSpot(); }
    const char* className() const override { return "FirstMassageLayer"; }
};
