// Route ghost: fade-in, its walk along the marks, and the end of the route.
#include "enemies/GhostArrow.h"

#include <algorithm>

#include "game/Player.h"
#include "objects/SDObject.h"

namespace {

// Walks the ghost one point per frame and compares its position exactly with the marks, so it must
// start a whole number of points from them. Any ending goes through finish(), whose state 1 turns
// later frames into the fade-out and then leaveMap().
constexpr int kFade = 6;  // opacity per frame, in and out

bool at(const eng::Node* mark, eng::Vec2 p) {
    return mark && mark->position() == p;
}

}  // namespace

void GhostArrow::initEnemy() {
    Enemy::initEnemy();
    ghostLook(0);
    direction = 0;
    mirrorTowardPlayer();
}

void GhostArrow::loop() {
    if (state == 1) {
        setOpacity(uint8_t(std::max(0, int(opacity()) - kFade)));
        if (opacity() == 0) leaveMap();
        return;
    }
    if (state != 0) return;
    // Climbs 0, 6, up to 198 and 204 in 34 frames, then holds; fading out from there takes 34
    // more.
    if (opacity() <= 200) setOpacity(uint8_t(opacity() + kFade));
    if (direction == 0) setPosition(position() + eng::Vec2{0, -1});
    if (direction == 1) setPosition(position() + eng::Vec2{0, 1});
    if (direction == 3) setPosition(position() + eng::Vec2{1, 0});
    const eng::Vec2 p = position();
    if (at(turnUp, p)) direction = 1;
    if (at(turnRight, p)) direction = 3;
    if (player->checkMapCollision(p) != 0) {
        finish(false);
        return;
    }
    if (p.x > player->position().x + kLead) finish(false);
    // Tested even when the lead was exceeded on this frame, so reaching the goal still counts.
    if (at(goal, p)) {
        direction = 4;
        finish(true);
    }
}

void GhostArrow::finish(bool solved) {
    state = 1;
    player->waitCount = 0;
    if (solved && controller) controller->scratch2 = 1;
}
