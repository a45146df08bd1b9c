// Gates by colour and ticket slot, the doors and their switches, and the blinking guide arrows.
#include "objects/Gates.h"

#include <string>

#include "engine/action.h"
#include "engine/device.h"
#include "engine/tilemap.h"
#include "game/GameSceneLayer.h"
#include "game/Player.h"
#include "objects/Items.h"
#include "objects/SDObjectData.h"
#include "state/GameManager.h"

namespace {

// Ticket slots are shared by pairs of colours; a red2 gate closes a story shortcut and opens in free mode
// only.
constexpr GateClassRow kGateClasses[] = {
    {"Gate_Orange", "orange", 1}, {"Gate_DarkBlue", "dblue", 0},  {"Gate_Gray", "gray", 3},
    {"Gate_Green", "green", 2},   {"Gate_GrYellow", "ygreen", 0}, {"Gate_Brown", "brown", 1},
    {"Gate_Red", "red", 2},       {"Gate_Yellow", "yellow", 3},   {"Gate_Blue", "blue", 4},
    {"Gate_Pink", "pink", 5},     {"Gate_Purple", "purple", 6},   {"Gate_Red2", "red2", -1},
};
// rowOf indexes this table with the enum value, so the rows must stand in GateColour's order. The
// assert catches a missing or extra row, but not two rows swapped.
static_assert(std::size(kGateClasses) == size_t(GateColour::Red2) + 1, "one row for each gate class");

constexpr int kPassWait = 10;  // frames the player waits while a gate or door opens

GameManager* gm() {
    return GameManager::sharedManager();
}

}  // namespace

const GateClassRow& Gate::rowOf(GateColour colour) {
    return kGateClasses[size_t(colour)];
}

Gate::Gate(GateColour colour) : row(rowOf(colour)) {}

// Joins the colour's variant and an orientation suffix into the key of a gate row: Green with
// orientation 2 looks up "green_ys". An orientation outside 0 to 2 is taken as 0, "_x".
void Gate::initGate(int orientation) {
    static const char* const kSuffix[] = {"_x", "_y", "_ys"};
    const std::string variant =
        row.variant + std::string(kSuffix[orientation >= 1 && orientation <= 2 ? orientation : 0]);
    const SDObjectData::GateRow* gate = SDObjectData::gateFor(variant.c_str());
    if (!gate) {
        // A colour without that orientation: the colour's first gate stands in.
        eng::logf("gate \"%s\" does not exist; %s uses its first variant", variant.c_str(), row.className);
        // The underscore in the prefix keeps "red" from matching a "red2_" row, and the !gate test
        // keeps the first match.
        for (const SDObjectData::GateRow& r : SDObjectData::gateRows())
            if (!gate && std::string_view(r.param).starts_with(row.variant + std::string("_"))) gate = &r;
    }
    SDObjectData::setUpGate(*this, *gate);
}

bool Gate::passesWay(int d) const {
    // Upright gates are passed sideways, flat ones up or down.
    return tallFlg ? (d == 3 || d == 4) : (d == 1 || d == 2);
}

// The slot is tested first, so the -1 of a red2 gate never reaches checkTicket.
bool Gate::hasTicket() const {
    return gm()->freeMode || (row.slot >= 0 && gm()->checkTicket(row.slot) != 0);
}

// Unlike the doors, a gate writes no event switch and takes no ticket here, so nothing records
// that it was opened.
void Gate::knock() {
    if (!passesWay(player->moveDirection) || !hasTicket()) return;
    player->waitCount = kPassWait;
    item::playSe("gate.wav");
    removeSDObject();
}

int Door::switchOf(int code) {
    switch (code) {
        case 4003:
            return 31;
        case 2001:
            return 33;
        default:
            return 0;
    }
}

void Door::initSDObject(int code) {
    SDObject::initSDObject();
    eventNo = switchOf(code);
    // eventNo has to be set before this test. State 2 is what knock records, so an opened door is
    // not placed again.
    if (gm()->freeMode || gm()->checkEvSwitch(eventNo) == 2) {
        doNotPlace = 1;
        return;
    }
    setFrameName("door.png");
    collisionFlg = 1;
}

void Door::knock() {
    // Only state 1 opens: at 0 the key is missing, and at 2 the door has already been opened.
    if (gm()->checkEvSwitch(eventNo) != 1) return;
    gm()->setEvSwitch(eventNo, 2);
    eng::logf("set :%d", eventNo);
    player->waitCount = kPassWait;
    item::playSe("switch.wav");
    item::scene()->refreshStatusLay();
    removeSDObject();
}

void Door3001::initSDObject(bool secondHalf) {
    SDObject::initSDObject();
    if (gm()->freeMode || gm()->checkEvSwitch(kSwitch) == 2) {
        doNotPlace = 1;
        return;
    }
    setFrameName("door.png");
    collisionFlg = 1;
    // Stops the recursion: the second half is set up through this same method and must not build a
    // third.
    if (secondHalf) return;
    auto other = eng::make<Door3001>();
    other->setPosition(position() + eng::Vec2{float(Player::kCell), 0});
    other->initSDObject(true);
    item::scene()->tileMap->addChild(other, 14);
    // Linking both ways lets a knock on either half remove the pair.
    other->otherHalf = this;
    otherHalf = other.get();
}

// The position has to be set before initSDObject, which reads it to place the second half one cell
// to the right.
eng::Ptr<SDObject> makeDoor3001(const SDObjectData::Entry& entry) {
    auto door = eng::make<Door3001>();
    door->setPosition(entry.position);
    door->initSDObject(false);
    return door;
}

void Door3001::knock() {
    if (gm()->checkEvSwitch(kSwitch) != 1) return;
    gm()->setEvSwitch(kSwitch, 2);
    player->waitCount = kPassWait;
    item::playSe("switch.wav");
    item::scene()->refreshStatusLay();
    // Holds a reference until the end of the method, since removal may drop the last one. Both
    // links are cleared before either half goes, so neither keeps a raw pointer to a removed door.
    eng::Ptr<SDObject> keep(this);
    if (Door3001* other = otherHalf) {
        other->otherHalf = otherHalf = nullptr;
        other->removeSDObject();
    }
    removeSDObject();
}

void GuideArrow::initSDObject() {
    SDObject::initSDObject();
    // The hiding switch is read only here, at set-up, and any value but 0 hides the arrow.
    if (gm()->checkEvSwitch(hideSwitch_) != 0 || gm()->freeMode) {
        doNotPlace = 1;
        return;
    }
    setFrameName(frame_);
    blinking = 0;
    setVisible(false);
}

// Waits, hidden, until switch 0 is set, then starts the endless blink. The blinking flag lets that
// happen once; without it every frame would add another action.
void GuideArrow::loop() {
    if (blinking || gm()->checkEvSwitch(0) == 0) return;
    blinking = 1;
    runAction(eng::repeatForever(eng::blink(1.0f, 1)));
}
