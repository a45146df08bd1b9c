// Pits and cracks: the player's fall and the map's restart; the shovel scenes of the crack and the debris.
#include "objects/Falls.h"

#include "enemies/Enemy.h"
#include "engine/action.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/sprite.h"
#include "engine/tilemap.h"
#include "game/GameSceneLayer.h"
#include "game/Player.h"
#include "state/GameManager.h"

namespace {

GameManager* gm() {
    return GameManager::sharedManager();
}

// Ticket slot and event switches these pieces read and write.
constexpr int kShovelSlot = 5;
constexpr int kDebrisCleared = 16, kCrackOpen = 41;

void playEffect(const char* name) {
    eng::engine().audio().playEffect(name);
}

// The player stops where it stands, its motion and actions ended, seen from the front.
void freezePlayer(Player* p, const char* frame) {
    p->stopMotion();
    p->stopAllActions();
    p->setFrameName(frame);
}

// After `wait` seconds the player turns, fades and shrinks into the floor, then the map changes.
void fall(Player* p, float wait) {
    auto sinking = eng::spawn({eng::callFunc([] { playEffect("fall.wav"); }), eng::rotateTo(1.5f, 90),
                               eng::fadeOut(1.0f), eng::scaleTo(0.8f, 0.5f)});
    p->runAction(eng::sequence({eng::delay(wait), sinking, eng::callFunc(&Holl::retryGame)}));
}

// The frozen scene of a pick-up: the player faces front, arms up.
void presentShovel(Player* p) {
    gm()->gameScene->waitCount = GameSceneLayer::kHalted;
    p->direction = 1;
    p->stopMotion();
    p->setFrameName("player_stand.png");
    playEffect("success.wav");
}

// The shovel rises over the player's head and holds there a second; then `then` runs on it.
void raiseShovel(Player* p, std::vector<eng::Ptr<eng::Action>> then) {
    auto shovel = eng::Sprite::createWithFrameName("shavel.png");
    shovel->setPosition(p->position());
    gm()->gameScene->tileMap->addChild(shovel, 14);
    std::vector<eng::Ptr<eng::Action>> steps{eng::moveBy(0.5f, {0, 32}), eng::delay(1.0f), eng::hide()};
    steps.insert(steps.end(), then.begin(), then.end());
    shovel->runAction(eng::sequence(std::move(steps)));
}

// The falls send the map where the crack leads.
void redirectBelow() {
    gm()->gatewayLast = gm()->gateway;
    gm()->gateway = Hibi::kBelow;
}

// The floor gives way under the player: both waits held until the map changes.
void beginFall(Player* p) {
    p->waitCount = Player::kHalted;
    gm()->gameScene->waitCount = GameSceneLayer::kHalted;
    freezePlayer(p, "player_f0.png");
}

}  // namespace

void Holl::initSDObject() {
    SDObject::initSDObject();
    setAdvOnlyFlg();
    setFrameName("fallholl.png");
    setVisible(false);
}

void Holl::stamp() {
    if (!player->keyReserv.empty()) return;  // the ending's scripted walk passes over
    beginFall(player);
    setVisible(true);
    playEffect("block.wav");
    fall(player, 0.5f);
}

void Holl::retryGame() {
    Enemy::restartMap();
}

void Hibi::initSDObject() {
    SDObject::initSDObject();
    setAdvOnlyFlg();
    setFrameName(gm()->checkEvSwitch(kCrackOpen) ? "fallholl.png" : "hibi.png");
}

void Hibi::stamp() {
    if (!player->keyReserv.empty()) return;  // the ending's scripted walk passes over
    GameManager* g = gm();
    if (g->checkEvSwitch(kCrackOpen)) {
        redirectBelow();
        beginFall(player);
        fall(player, 0.5f);
        return;
    }
    if (!g->checkTicket(kShovelSlot)) return;
    g->setEvSwitch(kCrackOpen, 1);
    presentShovel(player);
    redirectBelow();
    raiseShovel(player, {eng::callFunc([this] { playSoundBlock(); })});
}

void Hibi::playSoundBlock() {
    setFrameName("fallholl.png");
    playEffect("block.wav");
    freezePlayer(player, "player_f0.png");
    fall(player, 0.8f);
}

void Debri3f::initSDObject() {
    SDObject::initSDObject();
    collisionFlg = 1;
    if (gm()->freeMode) {
        setFrameName("debris.png");
        return;
    }
    setFrameName("debris_red.png");
    if (gm()->checkEvSwitch(kDebrisCleared)) doNotPlace = 1;
}

void Debri3f::knock() {
    GameManager* g = gm();
    // Once: the debris stays solid while it fades, and a second walk into it must not dig again.
    if (g->freeMode || !g->checkTicket(kShovelSlot) || g->checkEvSwitch(kDebrisCleared)) return;
    g->setEvSwitch(kDebrisCleared, 1);
    presentShovel(player);
    eng::Ptr<Debri3f> keep(this);
    raiseShovel(player,
                {eng::callFunc([keep] {
                     playEffect("slash.wav");
                     keep->runAction(eng::sequence(
                         {eng::fadeOut(0.5f), eng::callFunc([d = keep.get()] { d->removeSDObject(); })}));
                 }),
                 eng::callFunc([keep] { keep->finEvent(); }), eng::removeSelf()});
}

void Debri3f::finEvent() {
    player->resumeMotion();
    gm()->gameScene->waitCount = 0;
}
