// The touch panel below the map view: the direction pad and the function buttons, read by the game loop.
#pragma once

#include "engine/layer.h"

class SpriteBtn;
class SpriteKey;

class ControlLayer : public eng::Layer {
  public:
    static constexpr int kStarTag = 120;  // the "star.png" marker on a button

    static eng::Ptr<ControlLayer> create();
    void initControlLayer();

    static int getBtnTag(int n);
    void onBtn(int n);
    void offBtn(int n);
    void onStar(int n);
    void offStar(int n);
    // Button n, or none (the share button carries no tag; the hint button exists only in Japanese).
    SpriteBtn* button(int n) const;

    void onPress_1(SpriteBtn* b);
    void onRelease_1(SpriteBtn* b);
    void onPress_2(SpriteBtn* b);
    void onRelease_2(SpriteBtn* b);
    void onPress_3(SpriteBtn* b);
    void onRelease_3(SpriteBtn* b);
    void onPress_4(SpriteBtn* b);
    void onRelease_4(SpriteBtn* b);
    void onPress_H(SpriteBtn* b);
    void onRelease_H(SpriteBtn* b);

    bool onTouchBegan(eng::Touch& t) override;
    void onTouchCancelled(eng::Touch& t) override;
    eng::Ref* touchOwner() override { return this; }
    void onEnter() override;
    void onExit() override;
    const char* className() const override { return "ControlLayer"; }

    SpriteKey* pad = nullptr;
    int worldMapRequest = 0;           // 1 while the world-map button is held
    int collectionRequest = 0;         // 1 while the collection button is held
    int mapNameRequest = 0;            // 1 while the map-name button is held
    int shareRequest = 0;              // set when the share button is released
    int hintRequest = 0;               // set when the hint button is released
    eng::ColorLayer* panel = nullptr;  // carries the pad and the buttons
};
