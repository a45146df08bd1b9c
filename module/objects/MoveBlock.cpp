// Movable blocks: target tests, the push and its movement, one point a frame.
#include "objects/MoveBlock.h"

#include "enemies/Enemy.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "game/GameSceneLayer.h"
#include "game/Player.h"
#include "state/GameManager.h"

namespace {

GameSceneLayer* gameScene() {
    return GameManager::sharedManager()->gameScene;
}

// The cell-sized square centred on a point: what a block would cover there.
eng::Rect cellAt(eng::Vec2 p) {
    // Points are cell centres, so half a tile goes to each side: (48, 48) gives the square from 32
    // to 64 on both axes.
    const float half = MoveBlock::kTile / 2.0f;
    return {{p.x - half, p.y - half}, {float(MoveBlock::kTile), float(MoveBlock::kTile)}};
}

}  // namespace

void MoveBlock::initSDObject() {
    // The base set-up must run first, since it zeroes the collision and layer flags that are set
    // below.
    SDObject::initSDObject();
    direction = framesLeft = locked = 0;
    collisionFlg = 2;
    drawLayerFlg = 1;
}

eng::Vec2 MoveBlock::stepOf(int d) {
    switch (d) {
        case 1:
            return {0, 1};
        case 2:
            return {0, -1};
        case 3:
            return {-1, 0};
        case 4:
            return {1, 0};
        default:
            return {0, 0};
    }
}

bool MoveBlock::checkMapCollision(eng::Vec2 p) const {
    return player->checkMapCollision(p) != 0;  // the player's own walkability test
}

bool MoveBlock::checkObjectCollision(eng::Vec2 p) const {
    const eng::Rect cell = cellAt(p);
    // This list also holds the moving block itself, and it is not skipped; callers pass a target
    // beyond the block's own cell.
    for (const eng::Ptr<SDObject>& o : gameScene()->objects)
        if (o->isCollisionFlgForBlock() != 0 && o->boundingBoxSD().overlaps(cell)) return true;
    return false;
}

bool MoveBlock::checkEnemyCollision(eng::Vec2 p) const {
    const eng::Rect cell = cellAt(p);
    for (const eng::Ptr<Enemy>& e : gameScene()->enemies)
        if (e->boundingBoxSD().overlaps(cell)) return true;
    return false;
}

void MoveBlock::setLock() {
    locked = 1;
    setColor(kLockedTint);
}

bool MoveBlock::isCanPushMove() {
    if (locked) return false;
    // The target is the centre of the next cell: a block at (48, 48) pushed right is tested at
    // (80, 48).
    return pushTo(position() + stepOf(player->moveDirection) * float(kTile));
}

// All three tests come before any change, so a refused push leaves direction, travel and sound
// untouched.
bool MoveBlock::pushTo(eng::Vec2 target) {
    if (checkMapCollision(target) || checkObjectCollision(target) || checkEnemyCollision(target))
        return false;
    startPush();
    return true;
}

void MoveBlock::startPush() {
    framesLeft = kTile;
    // The direction is copied, so the player turning during the push does not bend its path.
    direction = player->moveDirection;
    eng::engine().audio().playEffect("push.wav");
}

void MoveBlock::loop() {
    moveStep();
}

// At rest and in mid-push this gives false, so callers can hang their end-of-push rule on the
// single true. A cell takes 32 calls at speed 1 and 16 at speed 2.
bool MoveBlock::moveStep(int speed) {
    if (framesLeft == 0) return false;
    setPosition(position() + stepOf(direction) * float(speed));
    framesLeft -= speed;
    // The position has already moved by the full speed, so speed must divide kTile or the block
    // ends off the grid: 5 would travel 35 points.
    if (framesLeft > 0) return false;
    framesLeft = 0;
    return true;
}
