// Map object base: default hooks, the collision box, removal, distance culling, drop-in and pick-up.
#include "objects/SDObject.h"

#include <algorithm>

#include "engine/action.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/tilemap.h"
#include "game/GameSceneLayer.h"
#include "game/Player.h"
#include "state/GameManager.h"

namespace {

GameSceneLayer* gameScene() {
    return GameManager::sharedManager()->gameScene;
}

constexpr float kCullRange = 320;  // points from the player, both axes, bounds included

}  // namespace

void SDObject::initSDObject() {
    // The flags go back to 0 here, so a subclass sets its own, such as collisionFlg, after calling
    // this; values set earlier are lost.
    scratch1 = scratch2 = neverCull = collisionFlg = doNotPlace = drawLayerFlg = tallFlg = 0;
    GameSceneLayer* scene = gameScene();
    player = scene->player;
    scene->objects.push_back(eng::Ptr<SDObject>(this));
}

int SDObject::isCollisionFlg() {
    return collisionFlg;
}
int SDObject::isCollisionFlgForBlock() {
    // Goes through the virtual call, so a subclass that overrides only isCollisionFlg changes what
    // blocks meet as well.
    return isCollisionFlg();
}
void SDObject::loop() {}
void SDObject::knock() {}
void SDObject::stamp() {}
void SDObject::evMesFin() {
    removeSDObject();
}
bool SDObject::isCanPushMove() {
    return false;
}

void SDObject::checkVisible() {
    if (neverCull) return;
    eng::Vec2 p = player->position(), o = position();
    setVisible(o.x >= p.x - kCullRange && o.x <= p.x + kCullRange && o.y >= p.y - kCullRange &&
               o.y <= p.y + kCullRange);
}

eng::Rect SDObject::boundingBoxSD() const {
    eng::Size s = contentSize();
    // The box starts at the sprite's origin: a tall sprite of 32 by 64 gets one 32 wide and
    // Player::kCell high, leaving its upper part out.
    eng::Rect own{{0, 0}, {s.width, tallFlg ? float(Player::kCell) : s.height}};
    return boxInParent(own);
}

void SDObject::removeSDObject() {
    eng::Ptr<SDObject> keep(this);  // the array or the map may hold the last reference
    removeFromParent();
    leaveObjects();
}

void SDObject::leaveObjects() {
    eng::Ptr<SDObject> keep(this);  // the array may hold the last reference
    GameSceneLayer* scene = gameScene();
    if (!scene) return;  // its scene is gone already
    auto& objects = scene->objects;
    auto it = std::find(objects.begin(), objects.end(), keep);
    if (it == objects.end()) return;
    *it = objects.back();
    // Order is not kept: taking B out of A, B, C, D leaves A, D, C, so a forward loop by index
    // must look at the freed slot again.
    objects.pop_back();
}

void SDObject::setAdvOnlyFlg() {
    if (GameManager::sharedManager()->freeMode) doNotPlace = 1;
}

void SDObject::fallEfectObject() {
    // The position must be set before this call. The move is relative, so an object placed at y
    // 100 jumps to 110 and sinks back to 100.
    setPosition(position() + eng::Vec2{0, 10});
    runAction(eng::moveBy(0.1f, {0, -10}));
    eng::engine().audio().playEffect("star.wav");
}

void SDItem::initSDObject() {
    SDObject::initSDObject();
    firstMessage.reset();
    secondMessage.reset();
}

void SDItem::stamp() {
    player->direction = 1;
    player->stopMotion();
    player->setFrameName("player_stand.png");
    if (parent()) parent()->reorderChild(this, 14);
    runAction(eng::moveBy(0.5f, {0, 32}));
    // The item passes itself along so that closing the message can reach its evMesFin, which by
    // default removes it.
    gameScene()->showEventMes(firstMessage.value_or(""), secondMessage, this);
}
