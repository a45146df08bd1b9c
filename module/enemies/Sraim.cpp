// Slimes: the idle animation of each colour, and the contact that is a knock-back or the slime's end.
#include "enemies/Sraim.h"

#include "engine/action.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "game/Player.h"
#include "state/GameManager.h"

namespace {

// Compares the player's sword level with the slime's to choose between knock-back and death. The
// shared code reads level and frames through look(), which returns a reference, so these constants
// must outlive the slimes.
constexpr SraimLook kGreen{1, "sura0_g.png", "sura1_g.png"};
constexpr SraimLook kRed{2, "sura0_r.png", "sura1_r.png"};
constexpr SraimLook kBlack{3, "sura0_b.png", "sura1_b.png"};

}  // namespace

const SraimLook& Sraim_Green::look() const {
    return kGreen;
}
const SraimLook& Sraim_Red::look() const {
    return kRed;
}
const SraimLook& Sraim_Black::look() const {
    return kBlack;
}

void Sraim::initEnemy() {
    Enemy::initEnemy();
    animateForever({look().frame0, look().frame1}, 0.5f);
}

void Sraim::contact() {
    if (state != 0) return;
    // A level 2 sword cuts green (1) and red (2) but is knocked back by black (3).
    if (GameManager::sharedManager()->swordLevel() < look().level) {
        player->sraimSnap();
        return;
    }
    player->waitCount = 5;
    // Set before the fade, so contacts during its half second are ignored.
    state = 1;
    stopAllActions();
    runAction(eng::sequence({eng::fadeOut(0.5f), eng::callFunc([this] { enemyRemove(); })}));
    eng::engine().audio().playEffect("slash.wav");
}
