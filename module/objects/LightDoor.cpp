// The light door, its left-lamp switch with the camera pan, and the lamp
// switches of other maps.
#include "objects/LightDoor.h"

#include <utility>

#include "enemies/Hari.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/tilemap.h"
#include "game/GameSceneLayer.h"
#include "game/Player.h"
#include "objects/CameraTour.h"
#include "state/GameManager.h"
#include "state/Utility2dx.h"

namespace {

GameManager* gm() {
    return GameManager::sharedManager();
}
void play(const char* sound) {
    eng::engine().audio().playEffect(sound);
}

// Lamp pictures by event switch.
const char* lampImage(int eventNo) {
    // An event switch without a picture gives null, which addLamp takes as nothing to draw.
    switch (eventNo) {
        case 33:
            return "door_light_u.png";
        case 35:
            return "door_light_l.png";
        case 34:
            return "door_light_r.png";
        case 36:
            return "door_light_d.png";
        default:
            return nullptr;
    }
}

// The lamp switches of other maps: "param" -> the lamp they light.
struct SwitchRow {
    int param;
    int eventNo;
};
// Switch 35 has no row because LightDoorController sets that one itself.
constexpr SwitchRow kSwitches[] = {{5001, 33}, {5002, 36}, {5003, 34}};

constexpr int kPressWait = 60;
constexpr TileOffset kDoorAt{3, -3};  // from its switch
constexpr float kCell = Player::kCell;

}  // namespace

// Reads the saved event switches, not the drawn lamps, so a lamp counts from the moment its switch
// is recorded, even before its picture is added.
bool LightDoor::allLit() {
    for (int n : kLamps)
        if (gm()->checkEvSwitch(n) == 0) return false;
    return true;
}

void LightDoor::initSDObject() {
    SDObject::initSDObject();
    setFrameName("door_light.png");
    collisionFlg = 1;
    for (int n : kLamps)
        if (gm()->checkEvSwitch(n) != 0) addLamp(n);
}

void LightDoor::addLamp(int eventNo) {
    const char* image = lampImage(eventNo);
    if (!image) return;
    auto lamp = eng::Sprite::createWithFrameName(image);
    const eng::Size s = contentSize();
    lamp->setPosition(s.width / 2, s.height / 2);
    addChild(lamp);
}

void LightDoor::knock() {
    // With even one lamp unrecorded the door stays solid and silent.
    if (!allLit()) return;
    play("switch.wav");
    // This record keeps LightDoorController from building the door again at its next set-up.
    gm()->setEvSwitch(kOpenedNo, 1);
    player->waitCount = 10;
    removeSDObject();
}

std::vector<TileOffset> LightDoorController::footprint() {
    return {kDoorAt};
}

void LightDoorController::initSDObject() {
    SDObject::initSDObject();
    // Once the door has been opened, neither it nor its switch is built.
    if (gm()->freeMode || gm()->checkEvSwitch(LightDoor::kOpenedNo) != 0) {
        doNotPlace = 1;
        return;
    }
    countdown = 0;
    setFrameName("switch_off.png");
    door = eng::make<LightDoor>();
    door->initSDObject();
    door->setPosition(position() + eng::Vec2{float(kDoorAt.dx), float(kDoorAt.dy)} * kCell);
    gm()->gameScene->tileMap->addChild(door, 14);
    // Tested only after the door is built: with lamp 35 already lit the switch is left out, but
    // the door must still stand for the other lamps.
    if (gm()->checkEvSwitch(kEventNo) != 0) doNotPlace = 1;
}

void LightDoorController::stamp() {
    if (gm()->checkEvSwitch(kEventNo) != 0) return;
    // Recorded before the tour starts, so a second step returns early and allLit already counts
    // this lamp.
    gm()->setEvSwitch(kEventNo, 1);
    setFrameName("switch_on.png");
    countdown = 1;
    play("switch.wav");
}

void LightDoorController::loop() {
    // stamp sets 1, so the next call counts to 0 and starts the tour; later calls stop at the zero
    // test, so one press gives one tour.
    if (countdown == 0 || --countdown != 0) return;
    // The tour's callbacks run later; the reference they hold keeps this object alive until then.
    eng::Ptr<LightDoorController> self(this);
    CameraTour tour;
    // Two cells above the door, which stands at {3, -3}.
    tour.target = position() + eng::Vec2{3, -1} * kCell;
    tour.before = 1;
    tour.there = 1;
    tour.atTarget = 1.2f;
    tour.arrived = [self] { self->viewLightOff(); };
    tour.afterArrived = 1.8f;
    tour.back = 1;
    tour.end = 0.5f;
    tour.finished = [self] { self->viewEventFin(); };
    runCameraTour(gm()->gameScene, std::move(tour));
}

void LightDoorController::viewLightOff() {
    // The door was set up while switch 35 was still unset, so this picture is not a duplicate.
    door->addLamp(kEventNo);
    play(LightDoor::allLit() ? "success.wav" : "star.wav");
}

void LightDoorController::viewEventFin() {
    // The hint exists in Japanese only, and is pointless once all four lamps are lit.
    if (LightDoor::allLit() || !Utility2dx::isJpn()) return;
    play("star.wav");
    gm()->gameScene->showEventMes("まだ他にもスイッチがありそうだ");
}

std::vector<int> LightDoorSwt::params() {
    std::vector<int> out;
    for (const SwitchRow& r : kSwitches) out.push_back(r.param);
    return out;
}

void LightDoorSwt::initSDObject(int param) {
    SDObject::initSDObject();
    eventNo = 0;
    // For example, param 5002 gives switch 36; a param outside the table leaves 0.
    for (const SwitchRow& r : kSwitches)
        if (r.param == param) eventNo = r.eventNo;
    if (gm()->freeMode || gm()->checkEvSwitch(eventNo) != 0) {
        doNotPlace = 1;
        return;
    }
    countdown = 0;
    setFrameName("switch_off.png");
}

void LightDoorSwt::stamp() {
    if (gm()->checkEvSwitch(eventNo) != 0) return;
    gm()->setEvSwitch(eventNo, 1);
    gm()->setEvSwitch(50, 1);
    setFrameName("switch_on.png");
    // The 60th loop call after the press plays the result sound.
    countdown = kPressWait;
    player->waitCount = kPressWait;
    play("switch.wav");
    // Only the switch of param 5001 also stops the Hari enemies, picked by type from the scene's
    // enemy list.
    if (eventNo != 33) return;
    for (const auto& e : gm()->gameScene->enemies)
        if (auto* hari = dynamic_cast<Hari*>(e.get())) hari->stopHari();
}

void LightDoorSwt::loop() {
    if (countdown == 0 || --countdown != 0) return;
    play(LightDoor::allLit() ? "success.wav" : "star.wav");
}
