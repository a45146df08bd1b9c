// What a solved puzzle hands out: a treasure box placed beside it.
#include "objects/PuzzleReward.h"

#include "engine/tilemap.h"
#include "game/GameSceneLayer.h"
#include "objects/Box.h"
#include "state/GameManager.h"

void placeRewardBox(int code, eng::Vec2 position, int z, bool dropIn) {
    auto box = eng::make<Box>();
    box->setPosition(position);
    box->initBox(code);
    GameManager::sharedManager()->gameScene->tileMap->addChild(box, z);
    if (dropIn) box->fallEfectObject();
}
