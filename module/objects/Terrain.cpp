// Terrain: set-ups by the story's flags, the breaking post, the spear's thrust and the spikes' tick.
#include "objects/Terrain.h"

#include "engine/action.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "game/Player.h"
#include "state/GameManager.h"

namespace {

GameManager* gm() {
    return GameManager::sharedManager();
}

// Ticket slots and event switches these pieces read.
constexpr int kRedTicketSlot = 2, kBootsSlot = 4;
constexpr int kIcePuzzle7000 = 50, kTrapsOff = 33, kStatueTaken = 6;

void playEffect(const char* name) {
    eng::engine().audio().playEffect(name);
}

// The set-up most of these share: story only, one picture, a collision flag.
void storyPiece(SDObject& o, const char* frame, int collision) {
    // The qualified call runs the base set-up directly. A plain virtual call would land in the
    // override that called this helper and recurse without end.
    o.SDObject::initSDObject();
    o.setAdvOnlyFlg();
    o.setFrameName(frame);
    o.collisionFlg = collision;
}

}  // namespace

void Pole3::initSDObject() {
    storyPiece(*this, "pole3.png", 1);
}

void IcePale::initSDObject() {
    storyPiece(*this, "icepale.png", 1);
}

void Debri::initSDObject() {
    storyPiece(*this, "debris.png", 1);
}

void Debri_Red::initSDObject() {
    storyPiece(*this, "debris.png", 1);
    // The piece is fully set up first and only then marked as not to be placed.
    if (gm()->checkTicket(kRedTicketSlot) == 0) doNotPlace = 1;
}

void Debri_Three::initSDObject() {
    storyPiece(*this, "debris.png", 1);
    if (gm()->checkEvSwitch(kIcePuzzle7000) == 0) doNotPlace = 1;
}

void Lanced::initSDObject() {
    storyPiece(*this, "lance4.png", 2);
}

void BreakPale::initSDObject() {
    // Without storyPiece there is no story-only flag, so the post also stands in free mode, where
    // knock leaves it alone.
    SDObject::initSDObject();
    setFrameName("breakPale.png");
    collisionFlg = 1;
}

void BreakPale::knock() {
    // Clearing collisionFlg opens the way at once and also marks the post as broken: a second
    // knock during the fade returns here.
    if (collisionFlg != 1 || gm()->freeMode) return;
    collisionFlg = 0;
    // At 60 frames a second, 45 frames match the 0.75 s fade below.
    player->waitCount = 45;
    playEffect("block.wav");
    runAction(eng::sequence({eng::fadeOut(0.75f), eng::callFunc([this] { removeSDObject(); })}));
}

void Lance::initSDObject() {
    storyPiece(*this, "lance0.png", 1);
    triggered = 0;
}

void Lance::knock() {
    // Only the picture changes, over 4 x 0.025 = 0.1 s; collisionFlg stays 1.
    if (triggered) return;
    triggered = 1;
    runAction(eng::animate({"lance1.png", "lance2.png", "lance3.png", "lance4.png"}, 0.025f));
    playEffect("slash.wav");
}

void Toge::initSDObject() {
    // Read once at set-up: boots gained while the spikes stand do not open them, unlike Toge1001,
    // which asks on every loop.
    storyPiece(*this, "hari2.png", gm()->checkTicket(kBootsSlot) ? 0 : 1);
}

void Toge1001::initSDObject() {
    storyPiece(*this, "hari2.png", 1);
}

void Toge1001::loop() {
    if (gm()->checkTicket(kBootsSlot)) collisionFlg = 0;
}

void HariSound::initSDObject() {
    storyPiece(*this, "hari0.png", 0);
    setVisible(false);
    frameCount = 0;
}

void HariSound::loop() {
    if (gm()->checkEvSwitch(kTrapsOff) != 0) return;
    // The 60th call plays the sound and restarts the count. With the traps off the count stands
    // still.
    if (++frameCount < 60) return;
    frameCount = 0;
    playEffect("hari.wav");
}

void ClearBlock::initSDObject() {
    // One reading decides both picture and collision, so the two cannot disagree.
    const bool lowered = gm()->checkEvSwitch(kStatueTaken) != 0;
    storyPiece(*this, lowered ? "block_down_b.png" : "block_up_b.png", lowered ? 0 : 1);
}
