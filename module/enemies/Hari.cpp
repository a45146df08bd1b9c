// Spike trap: the cycle of its three frames, and the catch of a player standing on it.
#include "enemies/Hari.h"

#include "enemies/Ghost.h"
#include "game/Player.h"
#include "state/GameManager.h"

namespace {

// Event switch of the light switch that turns every trap off.
constexpr int kTrapsOff = 33;

}  // namespace

void Hari::stopHari() {
    setFrameName("hari0.png");
    state = 1;
    out = 0;
}

void Hari::loop() {
    if (player->moveState != 0) idleFrames = 0;
    if (state != 0 || GameManager::sharedManager()->checkEvSwitch(kTrapsOff) != 0) return;
    if (phase == 0) {
        setFrameName("hari0.png");
        out = 0;
    } else if (phase == 59) {
        setFrameName("hari1.png");
        out = 0;
    } else if (phase == 119) {
        setFrameName("hari2.png");
        out = 1;
    }
    phase = phase >= kCycle - 1 ? 0 : phase + 1;
}

void Hari::contact() {
    if (out != 1 || player->moveState != 0 || ++idleFrames < 2) return;
    catchAndFade(&Ghost::retryGame);
}
