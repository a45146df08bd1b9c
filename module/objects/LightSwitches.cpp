// The tower's light switches (one table row per floor) and the black switch.
#include "objects/LightSwitches.h"

#include "engine/audio.h"
#include "engine/engine.h"
#include "game/ControlLayer.h"
#include "game/GameSceneLayer.h"
#include "game/MiniMapLayer.h"
#include "game/Player.h"
#include "objects/RaisableBlock.h"
#include "state/GameManager.h"

namespace {

// B2, B1, 1F, 2F: the event switch of the press and the remap of the floor while it is unpressed.
constexpr HikariSwitch::Row kB2{52, 1};
constexpr HikariSwitch::Row kB1{53, 2};
constexpr HikariSwitch::Row k1F{54, 3};
constexpr HikariSwitch::Row k2F{55, 4};
constexpr HikariSwitch::Row kRows[] = {kB2, kB1, k1F, k2F};

// The 2F gate: a column five tiles west, from the switch's row down.
constexpr int kGateDx = -5, kGateBlocks = 5;
constexpr int kLastPressWait = 100;
constexpr int kPressWait = 30;

GameManager* gm() {
    return GameManager::sharedManager();
}
void play(const char* sound) {
    eng::engine().audio().playEffect(sound);
}

}  // namespace

HikariSwitchB2::HikariSwitchB2() : HikariSwitch(kB2) {}
HikariSwitchB1::HikariSwitchB1() : HikariSwitch(kB1) {}
HikariSwitch1F::HikariSwitch1F() : HikariSwitch(k1F) {}
HikariSwitch2F::HikariSwitch2F() : HikariSwitch(k2F) {}

// Counts the recorded event switches, not switch objects, so presses made on other floors are
// included without those switches having to exist.
int HikariSwitch::pressedCount() {
    int n = 0;
    for (const Row& r : kRows) n += gm()->checkEvSwitch(r.eventNo) != 0;
    return n;
}

void HikariSwitch::initSDObject() {
    SDObject::initSDObject();
    // The early return leaves the player's key remap untouched and skips the picture.
    if (gm()->freeMode) {
        doNotPlace = 1;
        return;
    }
    setFrameName("switch_off.png");
    // A recorded press keeps the switch out of the map and leaves the keys alone; only an
    // unpressed one installs its remap.
    if (gm()->checkEvSwitch(row_.eventNo) != 0)
        doNotPlace = 1;
    else
        player->fakeKeyMode = row_.fakeKeyMode;
}

bool HikariSwitch::press() {
    player->fakeKeyMode = 0;
    // Counted before this press is recorded below, so three means this is the fourth. With
    // setEvSwitch moved above it, the third press would be taken for the last.
    const bool last = pressedCount() == 3;
    play("switch.wav");
    if (last) play("success.wav");
    player->waitCount = last ? kLastPressWait : kPressWait;
    // Marks this object as pressed; both stamp methods test it, so stepping on the switch again
    // does nothing.
    scratch2 = 1;
    setFrameName("switch_on.png");
    gm()->setEvSwitch(row_.eventNo, 1);
    return last;
}

void HikariSwitch::stamp() {
    if (scratch2 == 0) press();
}

std::vector<TileOffset> HikariSwitch2F::footprint() {
    std::vector<TileOffset> cells;
    // Gives {-5, 0}, {-5, -1} and so on to {-5, -4}. The set-up below uses the same offsets, so
    // change both together.
    for (int i = 0; i < kGateBlocks; ++i) cells.push_back({kGateDx, -i});
    return cells;
}

void HikariSwitch2F::initSDObject() {
    HikariSwitch::initSDObject();
    // In free mode no gate is built and the block pointers stay empty.
    if (gm()->freeMode) return;
    for (size_t i = 0; i < blocks.size(); ++i)
        blocks[i] = makeRaisableBlock<BlueBlock>(position() +
                                                 eng::Vec2{float(kGateDx), -float(i)} * float(Player::kCell));
    // Past the free-mode return, doNotPlace can only mean that this press is already recorded, so
    // the gate is lowered at set-up instead of by the countdown.
    if (doNotPlace)
        for (auto& b : blocks) b->onBlock();
}

void HikariSwitch2F::stamp() {
    // The scratch2 test must come first, because press() records and plays sounds each time it
    // runs. Only the last press starts the countdown.
    if (scratch2 == 0 && press()) scratch1 = kLastPressWait;
}

void HikariSwitch2F::loop() {
    // Zero means idle. From 100, the first 99 calls only count down and the hundredth lowers the
    // gate, after which scratch1 rests at 0 and the gate is not lowered again.
    if (scratch1 == 0 || --scratch1 != 0) return;
    play("block.wav");
    for (auto& b : blocks) b->onBlock();
}

void BlackSwt::initSDObject() {
    SDObject::initSDObject();
    if (gm()->freeMode || gm()->checkEvSwitch(kEventNo) != 0)
        doNotPlace = 1;
    else
        setFrameName("switch_off.png");
}

void BlackSwt::stamp() {
    // The event switch itself is the guard here, so no scratch flag is needed.
    if (gm()->checkEvSwitch(kEventNo) != 0) return;
    gm()->setEvSwitch(kEventNo, 1);
    player->waitCount = 100;
    play("switch.wav");
    play("success.wav");
    setFrameName("switch_on.png");
    GameSceneLayer* scene = gm()->gameScene;
    scene->onBtn(2);
    scene->controlLayer->onBtn(1);
    // The minimap layer is shown only when the manager's miniMap setting is on.
    if (gm()->miniMap) scene->miniMapLayer->setVisible(true);
}
