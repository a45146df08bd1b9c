// Falling rocks: the trigger on the stone's column, the rocks' drop and the shake of the view.
#include "objects/FallStone.h"

#include "engine/action.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/tilemap.h"
#include "game/GameSceneLayer.h"
#include "game/Player.h"
#include "objects/Terrain.h"
#include "state/GameManager.h"

namespace {

GameManager* gm() {
    return GameManager::sharedManager();
}

constexpr int kStatueTaken = 6, kRocksFallen = 37;
// Where the two rocks rest, from the stone.
const eng::Vec2 kRocks[2] = {{64, -32}, {96, 0}};
constexpr float kDrop = 320;  // points the rocks fall

}  // namespace

void FallStone::initSDObject() {
    SDObject::initSDObject();
    GameManager* g = gm();
    if (g->freeMode || g->checkEvSwitch(kStatueTaken)) {
        doNotPlace = 1;
        return;
    }
    setFrameName("moyai.png");
    neverCull = 1;
    setVisible(false);
    if (g->checkEvSwitch(kRocksFallen)) {
        // Fallen on an earlier visit: the rocks stand where they landed and the stone is spent.
        dropRocks();
        doNotPlace = 1;
    }
}

std::array<SDObject*, 2> FallStone::dropRocks() {
    std::array<SDObject*, 2> rocks{};
    for (size_t i = 0; i < rocks.size(); ++i) {
        auto rock = eng::make<Debri>();
        rock->setPosition(position() + kRocks[i]);
        rock->initSDObject();
        gm()->gameScene->tileMap->addChild(rock, 11);
        rocks[i] = rock.get();
    }
    return rocks;
}

void FallStone::loop() {
    if (scratch2 || player->position().x != position().x) return;
    scratch2 = 1;
    gm()->setEvSwitch(kRocksFallen, 1);
    player->waitCount = Player::kHalted;
    const auto rocks = dropRocks();
    for (SDObject* rock : rocks) {
        rock->setPosition(rock->position() + eng::Vec2{0, kDrop});
        auto landing = eng::moveBy(0.5f, {0, -kDrop});
        rock->runAction(rock == rocks.back() ? eng::sequence({landing, eng::callFunc([this] { fallEnd(); })})
                                             : landing);
    }
}

void FallStone::fallEnd() {
    eng::engine().audio().playEffect("block.wav");
    gm()->gameScene->mapLayer->runAction(
        eng::sequence({eng::moveBy(0.025f, {0, -6}), eng::moveBy(0.025f, {0, 6})}));
    player->direction = 4;
    player->waitCount = 0;
}
