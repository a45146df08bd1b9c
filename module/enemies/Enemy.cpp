// Enemy base: set-up, the collision box, removal and the catch that restarts the map.
#include "enemies/Enemy.h"

#include <algorithm>

#include "engine/action.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "game/GameSceneLayer.h"
#include "game/Player.h"
#include "game/WarpSceneLayer.h"
#include "state/GameManager.h"

GameSceneLayer* Enemy::scene() {
    return GameManager::sharedManager()->gameScene;
}

// Needs the game scene registered with its player already set. Subclasses call this first, since
// it supplies `player` and resets zOrderNo to 12.
void Enemy::initEnemy() {
    doNotPlace = 0;
    zOrderNo = 12;
    GameSceneLayer* s = scene();
    player = s->player;
    s->enemies.push_back(eng::Ptr<Enemy>(this));
}

// Computed in the sprite's own space, then converted: a 32 x 32 sprite gives a 12.8 x 12.8 core
// starting at (9.6, 9.6).
eng::Rect Enemy::boundingBoxSD() const {
    eng::Size s = contentSize();
    eng::Rect core{{s.width * 0.3f, s.height * 0.3f}, {s.width * 0.4f, s.height * 0.4f}};
    return boxInParent(core);
}

void Enemy::enemyRemove() {
    eng::Ptr<Enemy> keep(this);  // the array or the map may hold the last reference
    state = 2;
    removeFromParent();
    GameSceneLayer* s = scene();
    if (!s) return;  // its scene is gone already
    auto& enemies = s->enemies;
    enemies.erase(std::remove(enemies.begin(), enemies.end(), keep), enemies.end());
}

// Leaves `enemies` untouched, so a step that ends here cannot shift the list under a loop walking
// it.
void Enemy::leaveMap() {
    state = 2;
    removeFromParent();
}

bool Enemy::stillPlaying() {
    GameSceneLayer* s = scene();
    const eng::Director& d = eng::engine().director();
    return s && s->parent() && s->parent() == d.runningScene() && !d.inTransition();
}

// Once the fade to the warp scene runs, stillPlaying() is false, so a second retry does nothing.
void Enemy::restartMap() {
    if (!stillPlaying()) return;
    scene()->setBackKeyEnabled(false);
    eng::Director& d = eng::engine().director();
    d.replaceScene(WarpSceneLayer::scene(), eng::Transition::Fade, WarpSceneLayer::kFadeIn);
}

void Enemy::catchPlayer() {
    player->moveState = 3;
    player->waitCount = Player::kHalted;
    player->stopAllActions();
    scene()->stopViewAdjust();
}

// The catch comes first because it stops all the player's actions, which would include this fade.
// The retry hangs on the player's action, not on the enemy.
void Enemy::catchAndFade(void (*retry)()) {
    catchPlayer();
    player->runAction(eng::sequence({eng::fadeOut(1.0f), eng::callFunc(retry)}));
    eng::engine().audio().playEffect("miss.wav");
}

// `frames` must hold at least one name.
void Enemy::animateForever(const std::vector<std::string>& frames, float seconds) {
    setFrameName(frames.front());
    runAction(eng::repeatForever(eng::animate(frames, seconds)));
}

void Enemy::mirrorTowardPlayer() {
    setFlipX(position().x < player->position().x);
}
