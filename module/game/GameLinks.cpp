// The game scene's calls into windows built elsewhere: each is pointed at its window here.
#include "game/GameLinks.h"

#include "game/GameSceneLayer.h"
#include "platform/MyInterLayer.h"
#include "screens/WorldMapLayer.h"

void GameLinks::openWorldMap(GameSceneLayer* scene) {
    scene->addChild(WorldMapLayer::create({0, 0, 0, 255}), 6);
}
eng::Ptr<eng::Node> GameLinks::adVisibilityLayer() {
    return AstaSwitchLayer::create();
}
