// Enemy base: set-up, the collision box and removal.
#include "enemies/Enemy.h"

#include <algorithm>

#include "game/GameSceneLayer.h"
#include "state/GameManager.h"

void Enemy::initEnemy() {
    doNotPlace = 0;
    zOrderNo = 12;
    GameSceneLayer* scene = GameManager::sharedManager()->gameScene;
    player = scene->player;
    scene->enemies.push_back(eng::Ptr<Enemy>(this));
}

eng::Rect Enemy::boundingBoxSD() const {
    eng::Size s = contentSize();
    eng::Rect core{{s.width * 0.3f, s.height * 0.3f}, {s.width * 0.4f, s.height * 0.4f}};
    return nodeToParent().applyToRect(core);
}

void Enemy::enemyRemove() {
    eng::Ptr<Enemy> keep(this);  // the array or the map may hold the last reference
    state = 2;
    removeFromParent();
    GameSceneLayer* scene = GameManager::sharedManager()->gameScene;
    if (!scene) return;  // its scene is gone already
    auto& enemies = scene->enemies;
    enemies.erase(std::remove(enemies.begin(), enemies.end(), keep), enemies.end());
}
