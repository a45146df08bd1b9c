// End-of-move check and area bookkeeping. The objects of the arrived-on cell react here; the map's event
// areas, tutorial texts and entered-area records belong to the tile-event code and are not read yet.
#include "game/GameSceneLayer.h"
#include "game/Player.h"
#include "objects/SDObject.h"
#include "state/GameManager.h"

void Player::stampCheck() {
    onMessageCell = 0;
    auto& objects = GameManager::sharedManager()->gameScene->objects;
    const eng::Rect me = boundingBox();
    for (size_t i = 0; i < objects.size(); ++i) {
        eng::Ptr<SDObject> o = objects[i];  // a stamp may remove the object
        o->checkVisible();
        if (me.overlaps(o->boundingBox())) {
            o->stamp();
            break;
        }
    }
}

void Player::textEvent(int) {}

void GameSceneLayer::checkEnterArea() {}
