// Treasure boxes: codes to event switches, what each box holds, the opening; the switch that drops box 20.
#include "objects/Box.h"

#include "engine/tilemap.h"
#include "game/GameSceneLayer.h"
#include "game/Player.h"
#include "objects/HeldItems.h"
#include "objects/Items.h"
#include "platform/GameAssert.h"
#include "state/GameManager.h"

namespace {

using MakeItem = eng::Ptr<SDItem> (*)();

template <class T>
eng::Ptr<SDItem> makeItem() {
    return eng::make<T>();
}

struct BoxRow {
    int code;    // as the map gives it
    int number;  // the event switch that records the opening
    MakeItem content;
};

// Every box of the station, by code: the switch it records and what is inside.
constexpr BoxRow kBoxes[] = {
    {18, 18, makeItem<DarkBlueTicket>},  // 3F colour buttons
    {20, 20, makeItem<Boots>},           // dropped by the box switch on 3F
    {35, 35, makeItem<MapItem>},         // B2 ventilation shaft
    {36, 36, makeItem<GreenTicket>},     // 1F graveyard garden
    {47, 47, makeItem<Shovel>},          // B3 lights-out floor
    {2000, 22, makeItem<OrangeTicket>},  // 2F ice-block platform
    {8000, 51, makeItem<GrayTicket>},    // B5 platform
};

constexpr int kZ = 14;  // boxes and their items stand above the player

}  // namespace

std::vector<int> Box::codes() {
    std::vector<int> out;
    for (const BoxRow& row : kBoxes) out.push_back(row.code);
    out.push_back(kOpenCode);
    return out;
}

int Box::convertEventNo(int code) {
    for (const BoxRow& row : kBoxes)
        if (row.code == code) return row.number;
    gameAssertLog("NOTHING BOX EVENT");
    return 0;
}

void Box::initBox(int code) {
    SDObject::initSDObject();
    if (GameManager::sharedManager()->freeMode) {
        doNotPlace = 1;
        return;
    }
    collisionFlg = 1;
    if (code != kOpenCode) boxNumber = convertEventNo(code);
    opened = code == kOpenCode || GameManager::sharedManager()->checkEvSwitch(boxNumber) != 0;
    setFrameName(opened ? "tbox_o.png" : "tbox.png");
}

void Box::knock() {
    if (opened) return;
    GameManager::sharedManager()->setEvSwitch(boxNumber, 1);
    setFrameName("tbox_o.png");
    opened = 1;
    const BoxRow* row = nullptr;
    for (const BoxRow& r : kBoxes)
        if (r.number == boxNumber) row = &r;
    if (row) {
        eng::Ptr<SDItem> content = row->content();
        content->initSDObject();
        content->setPosition(position());
        item::scene()->tileMap->addChild(content, kZ);
        content->stamp();
    } else {
        // Nothing to hand out: the box stays open and empty.
        gameAssertLog("NO SET BOX");
    }
    item::playSe("switch.wav");
}

Box* TboxSwitch::addBox() {
    auto box = eng::make<Box>();
    box->setPosition(position() - eng::Vec2{0, kBoxBelow});
    box->initBox(kBoxCode);
    item::scene()->tileMap->addChild(box, 14);
    return box.get();
}

void TboxSwitch::initSDObject() {
    SDObject::initSDObject();
    setFrameName("switch_off.png");
    if (GameManager::sharedManager()->freeMode) {
        doNotPlace = 1;
        return;
    }
    if (GameManager::sharedManager()->checkEvSwitch(19) != 0) {
        setFrameName("switch_on.png");
        pressed() = 1;
        addBox();
    }
}

void TboxSwitch::stamp() {
    if (pressed()) return;
    item::playSe("switch.wav");
    player->waitCount = kDropFrames;
    setFrameName("switch_on.png");
    GameManager::sharedManager()->setEvSwitch(19, 1);
    countdown() = kDropFrames;
    pressed() = 1;
}

void TboxSwitch::loop() {
    if (countdown() == 0) return;
    if (--countdown() == 0) addBox()->fallEfectObject();
}
