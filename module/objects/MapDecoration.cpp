// Guide arrows, covers and the event switcher: sprites on the tile map or a progress flag, never map objects.
#include "objects/MapDecoration.h"

#include <cstdio>
#include <string>

#include "engine/sprite.h"
#include "engine/tilemap.h"
#include "game/GameSceneLayer.h"
#include "state/GameManager.h"

namespace {

constexpr int kArrowZ = 11;  // with the floor objects, under the player
constexpr int kCoverZ = 14;  // above the player

// A sprite of `frame` at the entry's place on the running scene's tile map.
eng::Sprite* addToMap(const SDObjectData::Entry& entry, const std::string& frame, int z) {
    auto sprite = eng::Sprite::createWithFrameName(frame);
    sprite->setPosition(entry.position);
    GameManager::sharedManager()->gameScene->tileMap->addChild(sprite, z);
    return sprite.get();
}

bool storyMode() {
    return GameManager::sharedManager()->freeMode == 0;
}

}  // namespace

namespace decoration {

eng::Ptr<SDObject> guideX(const SDObjectData::Entry& entry) {
    if (storyMode())
        addToMap(entry, "arrowGuide_x.png", kArrowZ)->setFlipX(SDObjectData::paramNumber(entry.param) != 0);
    return nullptr;
}

eng::Ptr<SDObject> guideY(const SDObjectData::Entry& entry) {
    if (storyMode())
        addToMap(entry, "arrowGuide_y.png", kArrowZ)->setFlipY(SDObjectData::paramNumber(entry.param) != 0);
    return nullptr;
}

eng::Ptr<SDObject> cover(const SDObjectData::Entry& entry) {
    char frame[32];
    std::snprintf(frame, sizeof frame, "cover%d.png", SDObjectData::paramNumber(entry.param));
    addToMap(entry, frame, kCoverZ);
    return nullptr;
}

eng::Ptr<SDObject> eventSwitcher(const SDObjectData::Entry& entry) {
    if (storyMode() && SDObjectData::paramNumber(entry.param) == 2001)
        GameManager::sharedManager()->setEvSwitch(27, 1);
    return nullptr;
}

}  // namespace decoration
