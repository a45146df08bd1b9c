// A new scene holding one new layer of class L, set up by its own initialisation.
#pragma once

#include "engine/ref.h"
#include "engine/scene.h"

template <class L>
eng::Ptr<eng::Scene> sceneOf(void (L::*init)()) {
    auto scene = eng::Scene::create();
    auto layer = eng::make<L>();
    (layer.get()->*init)();
    scene->addChild(layer);
    return scene;
}
