// The title screen: start or continue, free mode, collection, data reset, share and the maker's pages.
#pragma once

#include <string>

#include "engine/layer.h"
#include "engine/scene.h"

class SpriteBtn;

class TitleSceneLayer : public eng::Layer {
  public:
    static eng::Ptr<eng::Scene> scene();
    // Replaces the running scene with `next` through a fade (every menu change is one).
    static void fadeTo(eng::Ptr<eng::Scene> next, float seconds);
    // Leaves the title for `next` (a 2.0 s fade) with the back key off; from now on every touch on the title
    // and its dialogs is swallowed, so a second tap during the fade cannot start a second change.
    void leave(eng::Ptr<eng::Scene> next);

    void pushGameStart(SpriteBtn*);
    void pushFreeMode(SpriteBtn*);
    void pushMorvale(SpriteBtn*);
    void pushTweet(SpriteBtn*);
    void pushCollection(SpriteBtn*);
    void pushDelete(SpriteBtn*);
    void pushReview(SpriteBtn*);
    void pushPriBtn(SpriteBtn*);

    void onBackKey() override;
    void onExit() override;
    const char* className() const override { return "TitleSceneLayer"; }

  private:
    void initTitle();
};
