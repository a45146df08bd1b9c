// Lamp-button fields: lamps, the reward switch and the controllers that build,
// test and reward a field.
#include "objects/AllBtn.h"

#include <utility>

#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/tilemap.h"
#include "game/GameSceneLayer.h"
#include "game/Player.h"
#include "objects/CameraTour.h"
#include "objects/PuzzleReward.h"
#include "objects/RaisableBlock.h"
#include "state/GameManager.h"

namespace {

GameManager* gm() {
    return GameManager::sharedManager();
}
void play(const char* sound) {
    eng::engine().audio().playEffect(sound);
}

constexpr int kStepWait = 10;
constexpr int kSolvedWait = 100;  // the player is held and the reward waits this long after success
constexpr int kZ = 11;
constexpr int kBoxZ = 14;
constexpr size_t kTourGateBlock = 2;  // the camera centres on the third block of the far gate

}  // namespace

void AllBtn::initSDObject() {
    SDObject::initSDObject();
    setFrameName("lightout_off.png");
    if (gm()->freeMode) doNotPlace = 1;
}

void AllBtn::showLamp() {
    setFrameName(field->lit(index) ? "lightout_on.png" : "lightout_off.png");
}

// The sound and the short wait come with every step; the picture is refreshed only when press()
// reports true, so a locked lamp keeps its look.
void AllBtn::stamp() {
    play("switch.wav");
    player->waitCount = kStepWait;
    if (field->press(index)) showLamp();
}

void AllBtn::onBtnAndLock() {
    setFrameName("lightout_on.png");
    field->lock(index);
}

eng::Vec2 AllBtnFieldController::at(LampFieldLayout::Offset o) const {
    return position() + eng::Vec2{float(o.dx), float(o.dy)} * float(Player::kCell);
}

// The gate and lamps are built before the record is checked, because restore() may lower the
// blocks and onBtnAndLock() needs each lamp's field and index. In free mode nothing is built:
// field stays null and both lists stay empty.
void AllBtnFieldController::initSDObject() {
    SDObject::initSDObject();
    setFrameName("switch_off.png");
    neverCull = 1;
    setVisible(false);
    if (gm()->freeMode) {
        doNotPlace = 1;
        return;
    }
    field = std::make_shared<LampField>(int(layout_.lamps.size()));
    eng::TileMap* map = gm()->gameScene->tileMap;
    for (size_t i = 0; i < layout_.lamps.size(); ++i) {
        auto b = eng::make<AllBtn>();
        b->initSDObject();
        b->field = field;
        b->index = int(i);
        b->setPosition(at(layout_.lamps[i]));
        map->addChild(b, kZ);
        buttons.push_back(b);
    }
    for (LampFieldLayout::Offset o : layout_.gate) blocks.push_back(makeRaisableBlock<BlueBlock>(at(o)));
    countdown = done = 0;
    if (gm()->checkEvSwitch(layout_.record) == 0) return;
    restore();
    for (auto& b : buttons) b->onBtnAndLock();
    doNotPlace = 1;
}

// Success in one call sets countdown to 100, and the hundredth call after it runs giveReward().
// While the count runs, the lamps are not tested.
void AllBtnFieldController::loop() {
    if (countdown != 0) {
        if (--countdown == 0) giveReward();
        return;
    }
    // Without done, the lamps, still lit after the reward, would pass this test again and start
    // another countdown.
    if (done || !field->allLit()) return;
    done = 1;
    player->waitCount = kSolvedWait;
    countdown = kSolvedWait;
    play("success.wav");
    field->lockAll();
    // A layout without this flag leaves the record unset here; AllSwitch::stamp sets its
    // controller's record when the switch is pressed.
    if (layout_.recordAtSuccess) gm()->setEvSwitch(layout_.record, 1);
}

void AllBtnFieldController::lowerGate() {
    for (auto& b : blocks) b->onBlock();
}

AllBtnController::AllBtnController() : AllBtnFieldController("allbtncont") {}
AllBtnController7000::AllBtnController7000() : AllBtnFieldController("allbtncont7000") {}
AllBtnController2::AllBtnController2() : AllBtnFieldController("allbtncont2") {}

// The switch keeps a counted reference to this controller, which it needs on the press for the
// record number and the tour.
void AllBtnController::giveReward() {
    auto s = eng::make<AllSwitch>();
    s->initSDObject();
    s->controller = eng::Ptr<AllBtnController>(this);
    s->setPosition(at(layout_.rewardAt));
    gm()->gameScene->tileMap->addChild(s, kZ);
    s->fallEfectObject();
}

void AllBtnController::restore() {
    lowerGate();
}

void AllBtnController::clearEfect() {
    for (auto& b : blocks) b->setVisible(true);
    eng::Ptr<AllBtnController> self(this);
    CameraTour tour;
    tour.target = blocks[kTourGateBlock]->position();
    tour.before = 1;
    tour.there = 3;
    tour.atTarget = 1;
    tour.arrived = [self] { self->clearOnBlock(); };
    tour.afterArrived = 2;
    tour.back = 2.5f;
    tour.finished = [self] { self->guideFin(); };
    runCameraTour(gm()->gameScene, std::move(tour));
}

// Unlike restore(), which lowers the same gate silently on entry, this plays the sound.
void AllBtnController::clearOnBlock() {
    play("block.wav");
    lowerGate();
}

void AllBtnController::guideFin() {
    removeSDObject();
}

void AllBtnController7000::giveReward() {
    play("block.wav");
    lowerGate();
}

void AllBtnController7000::restore() {
    lowerGate();
}

// Same box, record and place as in restore(); only the last argument tells a fresh reward from a
// restored one.
void AllBtnController2::giveReward() {
    placeRewardBox(layout_.record, at(layout_.rewardAt), kBoxZ, true);
}

void AllBtnController2::restore() {
    placeRewardBox(layout_.record, at(layout_.rewardAt), kBoxZ, false);
}

void AllSwitch::initSDObject() {
    SDObject::initSDObject();
    setFrameName("switch_off.png");
}

// scratch2 lets only the first step through. The record is set before the tour starts, so it does
// not depend on the tour reaching its end.
void AllSwitch::stamp() {
    if (scratch2) return;
    scratch2 = 1;
    play("switch.wav");
    setFrameName("switch_on.png");
    player->waitCount = kStepWait;
    gm()->setEvSwitch(controller->recordNo(), 1);
    controller->clearEfect();
}
