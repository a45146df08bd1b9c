// The heavy statue and the grave: their set-up, the statue's resistance and crystal, the grave's fall.
#include "objects/HeavyBlocks.h"

#include "enemies/Ghost.h"
#include "engine/action.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "game/GameSceneLayer.h"
#include "game/Player.h"
#include "objects/Items.h"
#include "state/GameManager.h"

namespace {

GameManager* gm() {
    return GameManager::sharedManager();
}

constexpr int kCrystal = 1;      // the treasure the statue hands out
constexpr int kGraveEvent = 45;  // the grave toppled (also a floor switch's record)
constexpr int kCrystalZ = 14;

}  // namespace

void Moai::initSDObject() {
    MoveBlock::initSDObject();
    setFrameName("moyai.png");
    scratch2 = 0;
    if (gm()->freeMode) collisionFlg = 1;  // a statue to look at, never pushed
}

void Moai::loop() {
    if (scratch2 < kMaxResistance) ++scratch2;
    if (!moveStep()) return;
    locked = 1;
    if (gm()->checkTreasure(kCrystal)) return;
    auto crystal = eng::make<Crystal>();
    crystal->setPosition(player->position());
    crystal->initCrystal(kCrystal);
    gm()->gameScene->tileMap->addChild(crystal, kCrystalZ);
    crystal->stamp();
}

bool Moai::isCanPushMove() {
    if (locked) return false;
    scratch2 -= 2;
    if (scratch2 > 0) return false;
    return MoveBlock::isCanPushMove();
}

void Grave::initSDObject() {
    MoveBlock::initSDObject();
    setAdvOnlyFlg();
    if (gm()->checkEvSwitch(kGraveEvent)) doNotPlace = 1;
    setFrameName("grave.png");
    if (doNotPlace) return;  // a grave that is gone holds no ghost
    ghost = eng::make<Ghost>();
    ghost->initEnemy();
    ghost->setPosition(position() + eng::Vec2{float(kTile), float(2 * kTile)});
    gm()->gameScene->placeEnemy(ghost);
}

bool Grave::isCanPushMove() {
    // Nothing stops a grave, not even the map's edge: it topples wherever it is pushed.
    startPush();
    return true;
}

void Grave::loop() {
    if (!moveStep()) return;
    player->waitCount = Player::kHalted;
    gm()->gameScene->waitCount = GameSceneLayer::kHalted;
    eng::engine().audio().playEffect("fall.wav");
    runAction(
        eng::sequence({eng::spawn({eng::rotateTo(1.5f, 90), eng::fadeOut(1.0f), eng::scaleTo(0.8f, 0.5f)}),
                       eng::callFunc([this] { graveFin(); })}));
}

void Grave::graveFin() {
    eng::Ptr<Grave> keep(this);  // removal may drop the last reference
    player->waitCount = 100;
    gm()->gameScene->waitCount = 100;
    eng::engine().audio().playEffect("success.wav");
    gm()->setEvSwitch(kGraveEvent, 1);
    if (ghost) {
        ghost->state = 1;
        ghost->runAction(eng::sequence({eng::fadeOut(1.0f), eng::callFuncN([](eng::Node* g) {
                                            static_cast<Ghost*>(g)->enemyRemove();
                                        })}));
        ghost = nullptr;
    }
    removeSDObject();
}
