// The minimap: the current map's "collision" layer drawn small and centred, with a blinking player marker.
#include "game/MiniMapLayer.h"

#include <algorithm>
#include <cstdio>

#include "engine/action.h"
#include "engine/engine.h"
#include "game/GameSceneLayer.h"
#include "game/Player.h"
#include "state/GameManager.h"
#include "state/MapNoCutter.h"

namespace {

constexpr int kLoadAttempts = 31;
constexpr float kFit = 304;      // the copy's longer side fits in this many points
constexpr float kMaxRaise = 64;  // a short copy moves up at most this far
constexpr uint8_t kCollisionOpacity = 100;

}  // namespace

eng::Ptr<MiniMapLayer> MiniMapLayer::create() {
    auto m = eng::make<MiniMapLayer>();
    m->setContentSize({kSize, kSize});
    return m;
}

bool MiniMapLayer::isViewMiniMap() {
    return MapNoCutter::getMapNo(GameManager::sharedManager()->gateway) != "0000";
}

void MiniMapLayer::onEnter() {
    eng::Layer::onEnter();
    if (mapCopy) return;  // built on the first entry
    setContentSize({kSize, kSize});
    const std::string code = MapNoCutter::getMapNo(GameManager::sharedManager()->gateway);
    char name[64];
    std::snprintf(name, sizeof name, "%s.tmx", code.c_str());
    auto loaded = eng::TileMap::loadFirstGood(name, kLoadAttempts);
    if (!loaded) {
        // A packaging fault; the game goes on without a minimap.
        eng::logf("minimap: %s could not be loaded: %s", name, loaded.error().c_str());
        return;
    }
    eng::Ptr<eng::TileMap> copy = loaded.value();
    for (const char* hidden : {"tile", "object", "splayer"})
        if (eng::TileLayer* l = copy->layer(hidden)) l->setVisible(false);
    copy->setAnchor({0.5f, 0.5f});
    if (!isViewMiniMap()) setVisible(false);
    if (eng::TileLayer* c = copy->layer("collision")) c->setOpacity(kCollisionOpacity);

    const eng::Size size = copy->contentSize();
    const float s = std::min(kFit / std::max(size.width, size.height), kMaxScale);
    copy->setScale(s);
    const float raise = int((kFit - int(size.height * s)) * 0.5f);
    copy->setPosition(kSize / 2, kSize / 2 + std::min(raise, kMaxRaise));
    addChild(copy);
    mapCopy = copy.get();

    auto dot = eng::ColorLayer::create({255, 255, 0, 255}, 32, 32);
    dot->setAnchor({0.5f, 0.5f});
    dot->runAction(eng::repeatForever(eng::blink(3, 4)));
    mapCopy->addChild(dot, 1);
    marker = dot.get();
    refreshMiniMap();
}

void MiniMapLayer::refreshMiniMap() {
    GameSceneLayer* scene = GameManager::sharedManager()->gameScene;
    if (marker && scene && scene->player) marker->setPosition(scene->player->position());
}

void MiniMapLayer::setMapOpacity(int value) {
    if (!mapCopy) return;
    if (eng::TileLayer* c = mapCopy->layer("collision")) c->setOpacity(uint8_t(std::clamp(value, 0, 255)));
}
