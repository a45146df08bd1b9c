// The eye block and its floor pieces.
#include "objects/EyeBlock.h"

#include "engine/action.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/tilemap.h"
#include "game/GameSceneLayer.h"
#include "game/Player.h"
#include "state/GameManager.h"

namespace {

GameManager* gm() {
    return GameManager::sharedManager();
}
void play(const char* sound) {
    eng::engine().audio().playEffect(sound);
}

// Where the pieces stand, in tiles from the block, and the countdown value at which each goes: the
// lowest first.
struct FloorRow {
    eng::Vec2 at;
    int removedAt;
};
// The countdown falls from 370, so the largest value goes first: the piece at -4 after 90 frames,
// -3 after 150 and -2 after 210.
constexpr FloorRow kFloors[3] = {{{-1, -2}, 160}, {{-1, -3}, 220}, {{-1, -4}, 280}};
constexpr int kSuccessAt = 100;

}  // namespace

std::vector<TileOffset> EyeBlock::footprint() {
    std::vector<TileOffset> cells;
    for (const FloorRow& f : kFloors) cells.push_back({int(f.at.x), int(f.at.y)});
    return cells;
}

void EyeFloor::initSDObject(int bottom) {
    SDObject::initSDObject();
    setFrameName(bottom ? "eyefloor_bottom.png" : "eyefloor_top.png");
    collisionFlg = 1;
}

void EyeFloor::removeFloor() {
    play("block.wav");
    // The captured pointer keeps the piece alive until the fade has ended and the callback has
    // removed it.
    eng::Ptr<EyeFloor> self(this);
    runAction(eng::sequence({eng::fadeOut(1), eng::callFunc([self] { self->removeSDObject(); })}));
}

void EyeBlock::initSDObject() {
    SDObject::initSDObject();
    collisionFlg = 1;
    countdown = 0;
    if (gm()->freeMode) {
        setFrameName("eyeblock_off.png");
        return;
    }
    // At 2 the way is already open: no pieces are built and the entries of floors stay null.
    if (gm()->checkEvSwitch(kEventNo) == 2) {
        setFrameName("eyeblock_on.png");
        return;
    }
    setFrameName("eyeblock_off.png");
    for (size_t i = 0; i < floors.size(); ++i) {
        auto f = eng::make<EyeFloor>();
        f->setPosition(position() + kFloors[i].at * float(Player::kCell));
        f->initSDObject(i == 0 ? 0 : 1);
        gm()->gameScene->tileMap->addChild(f, 11);
        floors[i] = f;
    }
}

void EyeBlock::knock() {
    // Needs exactly 1: at 0 the colour box is still unopened, and at 2 the block has acted, so a
    // second knock cannot restart the countdown.
    if (gm()->freeMode || gm()->checkEvSwitch(kEventNo) != 1 || player->direction != 2) return;
    setFrameName("eyeblock_on.png");
    // Recorded before the pieces go, so a block set up again from here on finds the way open. The
    // colour puzzle still reads 2 as solved.
    gm()->setEvSwitch(kEventNo, 2);
    gm()->gameScene->refreshStatusLay();
    play("switch.wav");
    // Holds the player until loop() clears the wait at the end of the countdown; nothing else in
    // this class releases it.
    player->waitCount = Player::kHalted;
    countdown = kOpening;
}

void EyeBlock::loop() {
    if (countdown == 0) return;
    // Lowered before the comparisons, so the first value tested is 369 and the last is 0, which
    // frees the player.
    --countdown;
    for (size_t i = 0; i < floors.size(); ++i)
        if (countdown == kFloors[i].removedAt && floors[i]) floors[i]->removeFloor();
    if (countdown == kSuccessAt) play("success.wav");
    if (countdown == 0) player->waitCount = 0;
}
