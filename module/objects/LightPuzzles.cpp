// The light puzzle and the lights-out grid: building their pieces, the steps, the solved test and rewards.
#include "objects/LightPuzzles.h"

#include "engine/action.h"
#include "game/Player.h"
#include "objects/PuzzlePieces.h"
#include "state/GameManager.h"

namespace {

using puzzle::addToMap;
using puzzle::playEffect;
using puzzle::tilesFrom;

GameManager* gm() {
    return GameManager::sharedManager();
}
template <size_t N>
std::vector<TileOffset> cellsOf(const std::array<TileOffset, N>& a) {
    return {a.begin(), a.end()};
}

}  // namespace

// --- the light puzzle ---

void LightBtn::initSDObject() {
    SDObject::initSDObject();
    setFrameName("light_btn.png");
    locked = 0;
    auto lamp = eng::Sprite::createWithFrameName("light0.png");
    // The lamp is a separate sprite on the map and not a child of the button, so it is placed from
    // the button's position at this moment. The position must therefore be set before
    // initSDObject() is called.
    lamp->setPosition(position() - eng::Vec2{0, LightController::kLightBelow});
    addToMap(lamp.get());
    light = lamp.get();
}

int LightBtn::level() const {
    return controller ? controller->lights.level[index] : 0;
}

void LightBtn::showLevel() {
    light->setFrameName(puzzle::numberedFrame("light%d.png", level()));
}

// The wait and the sound come with every step, even on a locked button. Only an unlocked one
// changes the level, redraws its own lamp and adds to pressCount.
void LightBtn::stamp() {
    player->waitCount = LightController::kButtonWait;
    playEffect("switch.wav");
    if (locked || !controller) return;
    controller->lights.press(index);
    showLevel();
    ++controller->pressCount;
}

void LightController::initSDObject() {
    SDObject::initSDObject();
    if (gm()->freeMode) {
        doNotPlace = 1;
        return;
    }
    setFrameName("light_hint.png");
    // The gate blocks are made before the record is checked, because a solved puzzle still needs
    // them: they are then switched on at once and no buttons are built.
    for (size_t i = 0; i < kGateBlocks.size(); ++i)
        blueBlocks[i] = makeRaisableBlock<BlueBlock>(tilesFrom(position(), kGateBlocks[i])).get();
    if (gm()->checkEvSwitch(kEventNo)) {
        for (BlueBlock* b : blueBlocks) b->onBlock();
        doNotPlace = 1;
        return;
    }
    done = countdown = pressCount = 0;
    lights = ThreeLights{};
    for (size_t i = 0; i < kButtons.size(); ++i) {
        auto b = eng::make<LightBtn>();
        b->setPosition(tilesFrom(position(), kButtons[i]));
        // The order matters here. The position comes before the set-up, which places the lamp from
        // it, and showLevel() comes after controller and index, since level() answers 0 without a
        // controller.
        b->initSDObject();
        b->controller = this;
        b->index = int(i);
        addToMap(b.get());
        b->showLevel();
        buttons[i] = b.get();
    }
}

void LightController::loop() {
    // This must stay above the test of done, which is already 1 while the delay runs; below it the
    // gate would never open.
    if (countdown > 0 && --countdown == 0) {
        playEffect("block.wav");
        for (BlueBlock* b : blueBlocks) b->onBlock();
    }
    if (done) return;
    // The hint's five-second fade to red starts at the first counted press. Raising the count to 2
    // right away keeps it from starting again, as later presses only take it higher.
    if (pressCount == 1) {
        runAction(eng::tintTo(5, {255, 0, 0}));
        ++pressCount;
    }
    if (!lights.solved()) return;
    for (LightBtn* b : buttons) b->locked = 1;
    done = 1;
    // The record is written when the puzzle is solved and not when the gate opens, so it holds
    // even if the delay is never finished.
    gm()->setEvSwitch(kEventNo, 1);
    playEffect("success.wav");
    countdown = kOpenDelay;
    player->waitCount = kOpenDelay;
}

std::vector<TileOffset> LightController::footprint() {
    std::vector<TileOffset> out = cellsOf(kGateBlocks);
    out.insert(out.end(), kButtons.begin(), kButtons.end());
    return out;
}

// --- the lights-out grid ---

void LightsOutBlock::initSDObject(int i) {
    SDObject::initSDObject();
    index = i;
    lightOff();
}

void LightsOutBlock::lightOn() {
    setFrameName("lightout_on.png");
}

void LightsOutBlock::lightOff() {
    setFrameName("lightout_off.png");
}

// The picture changes at once, then the cell flashes blue and returns to white, 0.15 s in all.
void LightsOutBlock::toggleShown(bool on) {
    on ? lightOn() : lightOff();
    runAction(eng::sequence({eng::tintTo(0.075f, {50, 50, 255}), eng::tintTo(0.075f, {255, 255, 255})}));
}

void LightsOutBlock::stamp() {
    // Once the record is set, or when the controller is gone, a step gives only the wait and the
    // sound below. Otherwise the controller does both, so they are not doubled.
    if (!gm()->checkEvSwitch(LightsOutController::kEventNo) && controller) {
        controller->stampBlock(index);
        return;
    }
    player->waitCount = LightsOutController::kStepWait;
    playEffect("switch.wav");
}

// The map holds the blocks too and may keep them after the controller is gone. Clearing the back
// pointers sends their stamp() down the branch that needs no controller.
LightsOutController::~LightsOutController() {
    for (auto& c : cells) c->controller = nullptr;
}

void LightsOutController::initSDObject() {
    SDObject::initSDObject();
    if (gm()->freeMode) {
        doNotPlace = 1;
        return;
    }
    const bool recorded = gm()->checkEvSwitch(kEventNo) != 0;
    grid.lit = recorded ? LightsOut::kAllLit : LightsOut::kStart;
    cells.clear();
    for (int i = 0; i < LightsOut::kCells; ++i) {
        auto c = eng::make<LightsOutBlock>();
        c->initSDObject(i);
        c->setPosition(tilesFrom(position(), kCells[size_t(i)]));
        c->controller = this;
        addToMap(c.get());
        // The block's own set-up draws it dark, so only lit cells need a change. With the record
        // set the grid is kAllLit and every cell is lit.
        if (grid.isLit(i)) c->lightOn();
        cells.push_back(c);
    }
    if (recorded) {
        // With the record set the box is placed straight away with the last argument false; loop()
        // passes true after a fresh solution.
        puzzle::placeBox(kEventNo, tilesFrom(position(), kBox), false);
        doNotPlace = 1;
    }
    setFrameName("lightout_off.png");
    setVisible(false);
    countdown = done = 0;
}

void LightsOutController::stampBlock(int i) {
    player->waitCount = kStepWait;
    playEffect("switch.wav");
    // After the reward the grid no longer changes, but the step keeps its wait and sound.
    if (done) return;
    std::array<int, 5> toggled{};
    // press() fills the array with the cells it changed and returns how many there are. Only the
    // first n entries are valid, and only those cells are redrawn.
    const int n = grid.press(i, &toggled);
    for (int k = 0; k < n; ++k)
        cells[size_t(toggled[size_t(k)])]->toggleShown(grid.isLit(toggled[size_t(k)]));
}

void LightsOutController::loop() {
    if (done) return;
    // While the countdown runs this branch returns before the solved test, so the delay is not
    // started again on each frame. done becomes 1 only when the box is placed; until then the
    // player's wait of the same length covers the gap.
    if (countdown > 0) {
        if (--countdown != 0) return;
        puzzle::placeBox(kEventNo, tilesFrom(position(), kBox), true);
        done = 1;
        return;
    }
    if (!grid.solved()) return;
    countdown = kDropDelay;
    player->waitCount = kDropDelay;
    playEffect("success.wav");
}

std::vector<TileOffset> LightsOutController::footprint() {
    std::vector<TileOffset> out = cellsOf(kCells);
    // The box's cell is listed from the start, although the box appears only once the grid is
    // solved.
    out.push_back(kBox);
    return out;
}
