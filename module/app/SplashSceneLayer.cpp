// Splash: the tall picture on tall screens, then a cross-fade to the title.
#include "app/SplashSceneLayer.h"

#include "engine/director.h"
#include "engine/engine.h"
#include "engine/sprite.h"
#include "screens/SceneOf.h"
#include "screens/TitleSceneLayer.h"

// Builds a scene around one centred picture and arms a one-shot timer; after a second the timer
// replaces the scene with the title, and the 0.5 s cross-fade comes on top of that.
eng::Ptr<eng::Scene> SplashSceneLayer::scene() {
    return sceneOf(&SplashSceneLayer::initSplash);
}

void SplashSceneLayer::initSplash() {
    eng::Size size = eng::engine().director().visibleSize();
    // Both limits must hold: 320x568 takes the tall picture, 320x480 fails on height.
    auto image = eng::Sprite::create(size.width >= 320 && size.height >= 518 ? "splash-4.png" : "splash.png");
    image->setPosition(size.width / 2, size.height / 2);
    addChild(image);
    scheduleOnce(
        "toTitle", [this](float) { toTitle(); }, 1.0f);
}

void SplashSceneLayer::toTitle() {
    eng::engine().director().replaceScene(TitleSceneLayer::scene(), eng::Transition::CrossFade, 0.5f);
}
