// Ghosts: set-up, flight along an axis, the catch that carries the player away; the fire graves' shot.
#include "enemies/Ghost.h"

#include "engine/action.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "game/GameSceneLayer.h"
#include "game/Player.h"
#include "state/GameManager.h"

void Ghost::ghostLook(int opacity) {
    zOrderNo = 15;
    axis = speed = 0;
    animateForever({"obake1.png", "obake0.png"}, 0.7f);
    setOpacity(uint8_t(opacity));
}

// The base set-up runs first: it sets z-order 12, which ghostLook raises to 15, and the player
// that the mirroring reads.
void Ghost::initEnemy() {
    Enemy::initEnemy();
    ghostLook(200);
    mirrorTowardPlayer();
}

void Ghost::loop() {
    if (state != 0) return;
    const eng::Vec2 me = player->position();
    if (axis == 1) {
        setPosition(position() + eng::Vec2{0, float(speed)});
        mirrorTowardPlayer();
        const eng::Vec2 p = position();
        // With the player at y 100 the ghost leaves above 420 or below -220; at exactly 320 points
        // away it stays.
        if (p.y > me.y + kRange || p.y < me.y - kRange) leaveMap();
        return;
    }
    if (speed == 0) return;  // the map's standing ghost
    setPosition(position() + eng::Vec2{float(speed), 0});
    if (speed == 1) setFlipX(true);
    const eng::Vec2 p = position();
    if (p.x > me.x + kRange || p.x < me.x - kRange) leaveMap();
}

void Ghost::contact() {
    if (state != 0) return;
    mirrorTowardPlayer();
    // Ends the endless idle animation, which would otherwise replace the death frame.
    stopAllActions();
    setFrameName("obake_death.png");
    // From here loop() and further contacts return early, so the catch happens once.
    state = 1;
    catchPlayer();
    GameSceneLayer* s = scene();
    s->waitCount = GameSceneLayer::kHalted;
    s->tileMap->reorderChild(player, 15);
    s->tileMap->reorderChild(this, 16);
    const eng::Vec2 rise{0, float(kRange)};
    player->runAction(eng::moveBy(5.0f, rise));
    runAction(eng::moveBy(5.0f, rise));
    // The rise covers 64 points a second, so the retry comes after about 96 of its 320 points and
    // both keep rising into the fade.
    runAction(eng::sequence({eng::delay(1.5f), eng::callFunc(&Ghost::retryGame)}));
    eng::engine().audio().playEffect("miss.wav");
}

void Ghost::retryGame() {
    if (!stillPlaying()) return;
    GameManager* g = GameManager::sharedManager();
    g->gatewayLast = g->gateway;
    restartMap();
}

// ghostLook leaves `speed` at 0, which here means down, so the direction code has to be written
// after this call.
void GhostShot::initEnemy() {
    Enemy::initEnemy();
    ghostLook(200);
    setFlipX(false);
}

void GhostShot::loop() {
    if (player->moveState == 3) return;
    const eng::Vec2 steps[4] = {{0, -2}, {0, 2}, {-2, 0}, {2, 0}};
    // `speed` is an index here, so this check must precede the array access.
    if (speed < 0 || speed > 3) return;
    setPosition(position() + steps[speed]);
    if (speed == 2) setFlipX(false);
    if (speed == 3) setFlipX(true);
}
