// The player: start on the entry point, take keys, walk, push, slide and get knocked back, cell by cell.
#include "game/Player.h"

#include <cmath>
#include <string>

#include "engine/action.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "game/GameSceneLayer.h"
#include "game/MapEntry.h"
#include "objects/SDObject.h"
#include "screens/StartSceneLayer.h"
#include "state/GameManager.h"
#include "state/MapNoCutter.h"

namespace {

// Frames X0 and X1 of each facing code 1..4.
const char* const kFrames[5][2] = {
    {nullptr, nullptr},
    {"player_f0.png", "player_f1.png"},
    {"player_b0.png", "player_b1.png"},
    {"player_l0.png", "player_l1.png"},
    {"player_r0.png", "player_r1.png"},
};

// Guards the index into kFrames, whose row 0 holds null names.
bool isFacing(int f) {
    return f >= 1 && f <= 4;
}

// Facing and step of each key code 1..4.
struct KeyMove {
    int facing;
    eng::Vec2 step;  // one point along the key's direction
};
// Key codes and facing codes number up and down the opposite way: key 1 (up) gives facing 2, key 2
// (down) gives facing 1.
const KeyMove kKeyMoves[5] = {{0, {0, 0}}, {2, {0, 1}}, {1, {0, -1}}, {3, {-1, 0}}, {4, {1, 0}}};

// Remapped key for up, down, left, right in modes 1..4.
const int kFakeKeys[5][4] = {{1, 2, 3, 4}, {1, 2, 4, 3}, {2, 1, 4, 3}, {4, 3, 1, 2}, {4, 1, 2, 3}};

}  // namespace

GameSceneLayer* Player::scene() const {
    return GameManager::sharedManager()->gameScene;
}

eng::Size Player::mapSize() const {
    return scene()->mapSize();
}

void Player::initPlayer() {
    setFrameName("player_f0.png");
    fakeKeyMode = stepSpeed = motionStopped = walkAnim = moveState = 0;
    moveDirection = waitCount = stepFrames = messageShown = onMessageCell = pendingWait = 0;
    keyReserv.clear();
    // A stored facing outside 1..4 keeps the front picture, and setMotion then starts no
    // animation.
    direction = GameManager::sharedManager()->direct;
    if (isFacing(direction)) setFrameName(kFrames[direction][0]);
    setMotion();
    placeAtEntry();
    const eng::TmxObjectGroup* events = scene()->tileMap->objectGroup("event");
    if (!events) return;
    // Runs after placeAtEntry because the overlap test needs the final position. Starting on a
    // "message" area sets messageShown without opening a text here.
    for (const eng::TmxObject& o : events->objects) {
        if (mapentry::prop(o, "name") == "message" && mapentry::area(o).overlaps(boundingBox())) {
            messageShown = 1;
            break;
        }
    }
}

void Player::placeAtEntry() {
    GameManager* gm = GameManager::sharedManager();
    // The entry is matched against a star's "param" or a warp's "return", depending on
    // enterAtStar; the first match wins.
    std::string entry = MapNoCutter::getDataNo(gm->gateway);
    const bool atStar = gm->enterAtStar != 0;
    const eng::TmxObjectGroup* group = scene()->tileMap->objectGroup(atStar ? "object" : "event");
    // Without an entry the player stands on the first cell, never off the grid.
    setPosition({16, 16});
    if (!group) return;
    for (const eng::TmxObject& o : group->objects) {
        if (mapentry::prop(o, "name") == (atStar ? "star" : "warp") &&
            mapentry::prop(o, atStar ? "param" : "return") == entry) {
            setPosition(mapentry::position(o));
            return;
        }
    }
    eng::logf("no entry point %s on map %s", entry.c_str(), gm->gateway.c_str());
}

void Player::loop() {
    // A wait comes before movement, so one set in mid-move freezes the player between cells and
    // the move resumes afterwards with its remaining frames.
    if (waitCount != 0) {
        if (waitCount != kHalted) --waitCount;
    } else if (moveState == 1) {
        movingLoop();
    } else if (moveState == 3) {
        return;
    } else if (moveState == 0) {
        normalLoop();
    }
    setMotion();
}

void Player::normalLoop() {
    GameSceneLayer* s = scene();
    if (!keyReserv.empty()) {
        int k = keyReserv.front();
        if (k == kEndingKey) {
            // Halting both the player and the scene stops further input while the fade runs. The
            // key stays queued, as the return comes before the erase.
            waitCount = kHalted;
            s->waitCount = kHalted;
            s->setBackKeyEnabled(false);
            eng::engine().director().replaceScene(EndingSceneLayer::scene(), eng::Transition::Fade, 2.0f);
            return;
        }
        // A queued key replaces the one read from the controls; one is taken per idle frame, so
        // queued moves run one after another.
        s->pressedKey = k;
        keyReserv.erase(keyReserv.begin());
    }
    if (s->pressedKey == 0) return;
    // Remapping follows the queue, so queued keys are remapped too, and the key must be read again
    // afterwards.
    fakeKeySet();
    const int key = s->pressedKey;
    // Only the four directions move: any other code would start a move without a collision test.
    if (key < 1 || key > 4) return;
    // The facing changes before the collision tests, so the player turns even towards a blocked
    // cell.
    direction = kKeyMoves[key].facing;
    moveDirection = key;
    const eng::Vec2 target = position() + kKeyMoves[key].step * float(kCell);
    stepSpeed = 2;
    motionStopped = 0;
    // Both tests run before either result is used, so an object standing on a blocked map cell is
    // still knocked.
    const int c = checkObjectCollision(target);
    const int m = checkMapCollision(target);
    if (c == 1 || m == 1) return;
    if (c == 2) stepSpeed = 1;
    // A walk takes 32 / 2 = 16 frames and a push 32 / 1 = 32; the first of them is spent in this
    // same call.
    stepFrames = kCell / stepSpeed;
    moveState = 1;
    movingLoop();
}

void Player::movingLoop() {
    if (moveDirection >= 1 && moveDirection <= 4)
        setPosition(position() + kKeyMoves[moveDirection].step * float(stepSpeed));
    // The old value is compared, so the move ends in the call that finds 1 frame left, exactly on
    // the cell centre.
    if (stepFrames-- != 1) return;
    // Set to idle before stampCheck, so that a state chosen by that check is not overwritten here.
    moveState = 0;
    motionStopped = 0;
    setMotion();
    stampCheck();
    if (pendingWait != 0) {
        // The wait is held back until now because loop would otherwise stop the move halfway.
        waitCount = pendingWait;
        pendingWait = 0;
    }
}

void Player::setMotion() {
    if (motionStopped == 1 || direction == 0) {
        if (walkAnim != 0) stopActionByTag(kWalkAnimTag);
        walkAnim = 0;
        return;
    }
    // This is called nearly every frame; leaving a matching animation alone keeps it from
    // restarting at its first picture.
    if (walkAnim == direction || !isFacing(direction)) return;
    stopActionByTag(kWalkAnimTag);
    auto anim = eng::repeatForever(
        eng::animate(std::vector<std::string>{kFrames[direction][0], kFrames[direction][1]}, 0.5f));
    anim->setTag(kWalkAnimTag);
    runAction(anim);
    walkAnim = direction;
}

void Player::stopMotion() {
    // The flag keeps the setMotion call at the end of loop from starting the animation again.
    motionStopped = 1;
    stopActionByTag(kWalkAnimTag);
}

void Player::resumeMotion() {
    motionStopped = 0;
    setMotion();
}

void Player::fakeKeySet() {
    int& key = scene()->pressedKey;
    if (fakeKeyMode < 1 || fakeKeyMode > 4 || key < 1 || key > 4) return;
    // Writes through the reference into the scene's pressedKey. In mode 3, up (1) becomes right
    // (4) and left (3) becomes up (1).
    key = kFakeKeys[fakeKeyMode][key - 1];
}

void Player::setKeyReserv(int key) {
    keyReserv.push_back(key);
}

int Player::checkMapCollision(eng::Vec2 p) {
    const eng::Size size = mapSize();
    if (p.x < 0 || p.x > size.width || p.y < 0 || p.y > size.height) return 1;
    const eng::TileLayer* layer = scene()->tileMap->layer("collision");
    if (!layer) return 1;
    const int col = int(std::floor(p.x / kCell));
    // Tile rows count from the top while y grows upwards: on a map 320 points high, y = 16 gives
    // 10 - 0.5, row 9, the lowest.
    const int row = int(std::floor(size.height / kCell) - p.y / kCell);
    // An empty cell blocks and a filled one may be entered; a map without the layer blocks
    // everywhere.
    return layer->gidAt(col, row) == 0 ? 1 : 0;
}

int Player::checkObjectCollision(eng::Vec2 p) {
    const eng::Rect probe{{p.x - kCell / 2, p.y - kCell / 2}, {float(kCell), float(kCell)}};
    auto& objects = scene()->objects;
    for (size_t i = 0; i < objects.size(); ++i) {
        eng::Ptr<SDObject> o = objects[i];  // a knock may remove the object
        const int flag = o->isCollisionFlg();
        // Objects with flag 0 never block. Otherwise the first overlapping object with flag 1 or 2
        // decides, and later ones are not looked at.
        if (flag == 0 || !o->boundingBoxSD().overlaps(probe)) continue;
        if (flag == 1) {
            o->knock();
            return 1;
        }
        if (flag == 2) {
            if (o->isCanPushMove()) return 2;
            o->knock();
            return 1;
        }
    }
    return 0;
}

void Player::sraimSnap() {
    stopMotion();
    // Retrace what was covered so far at 1 point per frame (for a walk: 32 - 2 x frames left).
    const int covered = stepSpeed > 0 ? (kCell / stepSpeed - stepFrames) * stepSpeed : 0;
    // Changed only after the covered distance is worked out from the old speed. A walk with 10
    // frames left has covered (16 - 10) x 2 = 12 points, so the return takes 12 frames.
    stepSpeed = 1;
    stepFrames = covered;
    static const int kReverse[5] = {0, 2, 1, 4, 3};
    // Only the movement is reversed; the facing stays, so the player is driven backwards.
    if (moveDirection >= 1 && moveDirection <= 4) moveDirection = kReverse[moveDirection];
    pendingWait = 10;
    // A move of 0 frames cannot be left to movingLoop: its test for 1 would miss and the player
    // would keep walking.
    if (stepFrames > 0 || moveState != 1) return;
    // Knocked back before any of the move was made: already home, only the wait is left.
    moveState = 0;
    waitCount = pendingWait;
    pendingWait = 0;
}

void Player::onExit() {
    keyReserv.clear();
    eng::Sprite::onExit();
}
