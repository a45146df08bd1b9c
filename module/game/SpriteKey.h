// The direction pad: the direction held by a finger on it, or by the keyboard or gamepad, as a key code.
#pragma once

#include "engine/sprite.h"
#include "engine/touch.h"

class SpriteKey : public eng::Sprite, public eng::TouchTarget {
  public:
    static constexpr int kTouchPriority = 0;  // with the control panel

    static eng::Ptr<SpriteKey> create();
    void initSpriteKey();

    // The key code held now (0 none, 1 up, 2 down, 3 left, 4 right), keyboard and gamepad included.
    int heldKey();
    // The key code a touch at `local` (the pad's own coordinates) points to.
    int keyAt(eng::Vec2 local) const;

    bool onTouchBegan(eng::Touch& t) override;
    void onTouchMoved(eng::Touch& t) override;
    void onTouchEnded(eng::Touch& t) override;
    void onTouchCancelled(eng::Touch& t) override;
    eng::Ref* touchOwner() override { return this; }
    eng::FocusSpot focusSpot() const override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    const char* className() const override { return "SpriteKey"; }

    int key = 0;  // the held direction as a key code

  private:
    void setKey(int k);
    void syncInput();

    bool touching_ = false;  // a finger holds the pad; it wins over the keyboard
    int inputKey_ = 0;       // the keyboard / gamepad direction last taken over
};
