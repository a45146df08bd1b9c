// Mouse: its run to the left, and the catch.
#include "enemies/Nezumi.h"

#include "game/Player.h"
#include "state/GameManager.h"

void Nezumi::initEnemy() {
    Enemy::initEnemy();
    animateForever({"nezumi1.png", "nezumi2.png"}, 0.5f);
    distanceLeft = kRun;
}

// The run takes 224 / 2 = 112 frames; the last one brings distanceLeft to 0 and takes the mouse
// off the map.
void Nezumi::loop() {
    if (player->moveState == 3 || state == 1 || distanceLeft <= 0) return;
    setPosition(position() + eng::Vec2{-2, 0});
    distanceLeft -= 2;
    if (distanceLeft <= 0) leaveMap();
}

void Nezumi::contact() {
    if (state != 0) return;
    // Stops the run and keeps later contacts from starting a second fade.
    state = 1;
    catchAndFade(&Nezumi::retryGame);
}

void Nezumi::retryGame() {
    if (!stillPlaying()) return;
    GameManager::sharedManager()->direct = 1;
    restartMap();
}
