// The warp screen: black, deaf to the back key, and gone after a moment into the next map's game scene.
#include "game/WarpSceneLayer.h"

#include "engine/director.h"
#include "engine/engine.h"
#include "game/GameSceneLayer.h"

eng::Ptr<eng::Scene> WarpSceneLayer::scene() {
    auto s = eng::Scene::create();
    s->addChild(eng::make<WarpSceneLayer>());
    return s;
}

void WarpSceneLayer::onEnter() {
    eng::Layer::onEnter();
    setBackKeyEnabled(false);
    scheduleOnce(
        "toGame", [this](float) { toGame(); }, kHold);
}

void WarpSceneLayer::toGame() {
    eng::engine().director().replaceScene(GameSceneLayer::scene(), eng::Transition::Fade, kFadeOut);
}
