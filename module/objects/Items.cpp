// Keys, mini keys, drops, crystals and the map: when each is placed, what taking it records, and the flight
// of a collected piece to the collection button.
#include "objects/Items.h"

#include <vector>

#include "engine/action.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/tilemap.h"
#include "game/ControlLayer.h"
#include "game/GameSceneLayer.h"
#include "game/Player.h"
#include "state/GameManager.h"
#include "state/Utility2dx.h"
#include "ui/SpriteBtn.h"

namespace {

GameManager* gm() {
    return GameManager::sharedManager();
}

constexpr int kFlyZ = 6;              // over the map view, under the controls
constexpr int kCollectionButton = 2;  // the control layer's button the collection flies to
constexpr int kMiniKeyFirst = 28;     // mini keys 1 to 5: event switches 28 to 32
constexpr int kMiniKeyCount = 5;
constexpr int kAssembledKey = 2001;  // the key the five mini keys make

}  // namespace

namespace item {

GameSceneLayer* scene() {
    return gm()->gameScene;
}

const char* jaEn(const char* ja, const char* en) {
    return Utility2dx::isJpn() ? ja : en;
}

void playSe(const char* name) {
    eng::engine().audio().playEffect(name);
}

void pulse(eng::Node* button) {
    if (button) button->runAction(eng::sequence({eng::scaleTo(0.15f, 1.2f), eng::scaleTo(0.15f, 1.0f)}));
}

void flyToCollection(SDObject* it, std::function<void()> atEnd) {
    GameSceneLayer* s = scene();
    // This reference keeps the item alive between leaving its old parent and joining the scene
    // layer.
    eng::Ptr<SDObject> keep(it);
    // The world position must be taken while the item still has its parent; after the removal
    // there is nothing left to convert from. It is turned back into scene coordinates below, so
    // the item does not jump on the screen when it changes layers.
    const eng::Vec2 world = it->parent() ? it->parent()->convertToWorldSpace(it->position()) : it->position();
    it->removeFromParent(false);  // keeps its spin or animation running
    it->leaveObjects();
    s->addChild(keep, kFlyZ);
    it->setPosition(s->convertToNodeSpace(world));
    eng::Node* button = s->controlLayer ? s->controlLayer->button(kCollectionButton) : nullptr;
    // The button's position is relative to its own parent, so it goes through world space as well.
    // Without a button the target is the item's own place, and it hops up and lands where it was.
    const eng::Vec2 target =
        button ? s->convertToNodeSpace(button->parent()->convertToWorldSpace(button->position()))
               : it->position();
    // One jump of height 96 takes one second. The pulse and atEnd run while the item still exists,
    // since removeSelf is the last step. The callback holds the button as a plain pointer, so the
    // button must outlive the flight.
    it->runAction(eng::sequence({eng::jumpTo(1.0f, target, 96, 1), eng::callFunc([button, atEnd] {
                                     pulse(button);
                                     if (atEnd) atEnd();
                                 }),
                                 eng::removeSelf()}));
}

}  // namespace item

int Key::switchOf(int code) {
    switch (code) {
        case 2000:
            return 17;
        case 2001:
            return 33;
        case 4000:
            return 31;
        default:
            return 0;
    }
}

void Key::initSDObject(int code) {
    SDItem::initSDObject();
    number = switchOf(code);
    setFrameName("key.png");
    firstMessage = item::jaEn("『カギ』を手に入れた！", "Got a \"Key\" !!");
    // The switch number has to be resolved before this test. Code 2001 gives switch 33, and the
    // key is then left out if 33 is set already.
    if (gm()->checkEvSwitch(number) != 0 || gm()->freeMode) doNotPlace = 1;
}

void Key::stamp() {
    SDItem::stamp();
    gm()->setEvSwitch(number, 1);
    item::playSe("item.wav");
}

// stamp() only records the key and leaves it on the map; its removal and the refresh of the status
// display happen here.
void Key::evMesFin() {
    removeSDObject();
    item::scene()->refreshStatusLay();
}

void MiniKey::initSDObject(int n) {
    SDItem::initSDObject();
    // Mini key 4 gets switch 28 - 1 + 4 = 31. A number outside 1 to 5 falls back to switch 0.
    number = n >= 1 && n <= kMiniKeyCount ? kMiniKeyFirst - 1 + n : 0;
    setFrameName("key_s.png");
    firstMessage = item::jaEn("『小さなカギ』を手に入れた！", "Got a \"Mini Key\" !!");
    if (Utility2dx::isJpn()) secondMessage = "もっと集めてみよう";
    if (gm()->freeMode || gm()->checkEvSwitch(number) != 0) doNotPlace = 1;
}

// SDItem::stamp() is not called here, so this method does the whole pick-up itself, including the
// removal that the other items leave to evMesFin().
void MiniKey::stamp() {
    GameManager* g = gm();
    GameSceneLayer* s = item::scene();
    // The own switch is set before the count, so the key just taken is included and the fifth one
    // brings the total to exactly 5.
    g->setEvSwitch(number, 1);
    int taken = 0;
    // The comparison adds 1 for each switch that is not zero, whatever value it holds.
    for (int sw = kMiniKeyFirst; sw < kMiniKeyFirst + kMiniKeyCount; ++sw) taken += g->checkEvSwitch(sw) != 0;
    if (taken == kMiniKeyCount) {
        // The assembled key is created where the player stands and stamped at once, so it is taken
        // without being walked into. Its own stamp() sets switch 33 and plays the sound, which is
        // why star.wav belongs to the other branch only.
        auto key = eng::make<Key>();
        key->setPosition(player->position());
        key->initSDObject(kAssembledKey);
        s->tileMap->addChild(key, 11);
        key->stamp();
    } else {
        item::playSe("star.wav");
        if (taken == 1) s->showEventMes(firstMessage.value_or(""), secondMessage, nullptr);
    }
    s->refreshStatusLay();
    // Removal comes last, as nothing may touch this object's members once it has been taken out.
    removeSDObject();
}

void Drop::initDrop(int n) {
    SDItem::initSDObject();
    number = n;
    // A drop already collected returns before it gets a picture, an animation or a text. Unlike
    // the keys and crystals, free mode is not tested.
    if (gm()->checkDrop(n) != 0) {
        doNotPlace = 1;
        return;
    }
    drawLayerFlg = -1;
    setFrameName("rain0.png");
    setOpacity(120);
    // Still for most of the cycle, then one glint.
    std::vector<std::string> cycle(9, "rain0.png");
    // Nine still frames and these six make 15 frames of 0.1 s, a loop of 1.5 s. The last frame is
    // the still picture again, so the drop rests for 1.0 s and glints for 0.5 s.
    for (const char* f : {"rain1.png", "rain2.png", "rain3.png", "rain2.png", "rain1.png", "rain0.png"})
        cycle.push_back(f);
    runAction(eng::repeatForever(eng::animate(cycle, 0.1f)));
    firstMessage = item::jaEn("『虹のしずく』を見つけた！", "Got a \"Mini Jewelry\" !!");
}

void Drop::stamp() {
    // The endless animation must stop first, or its next frame would replace rain4.png. It also
    // has to come before SDItem::stamp(), because stopping later would cancel any action started
    // there.
    stopAllActions();
    setFrameName("rain4.png");
    setOpacity(150);
    SDItem::stamp();
    gm()->setDrop(number);
    gm()->saveCollectionData();
    item::playSe("star.wav");
}

// There is no removeSDObject() call here: the flight takes the drop off the map and removes it
// when it lands.
void Drop::evMesFin() {
    item::flyToCollection(this);
}

void Crystal::initCrystal(int n) {
    SDItem::initSDObject();
    number = n;
    setFrameName("crystal.png");
    firstMessage = item::jaEn("『クリスタル』を手に入れた！", "Got a \"Crystal\" !!");
    // The picture and text are set before this test, so even a crystal marked as not to be placed
    // is fully set up.
    if (gm()->checkTreasure(n) != 0 || gm()->freeMode) doNotPlace = 1;
}

void Crystal::stamp() {
    SDItem::stamp();
    gm()->setTreasure(number);
    gm()->saveCollectionData();
    item::playSe("star.wav");
}

void Crystal::evMesFin() {
    item::flyToCollection(this);
}

void MapItem::initSDObject() {
    SDItem::initSDObject();
    setFrameName("mapItem.png");
    firstMessage = item::jaEn("『地図』を手に入れた！", "Got a \"Map\" !!");
    secondMessage = item::jaEn("マップボタンでマップを表示！", "You can look map !");
}

// Nothing is recorded at this point; the three switches are set in evMesFin().
void MapItem::stamp() {
    SDItem::stamp();
    item::playSe("item.wav");
}

void MapItem::evMesFin() {
    removeSDObject();
    GameManager* g = gm();
    // The switches are set before the buttons are turned on below, so the record is already in
    // place when those calls run.
    for (int sw : {2, 3, 4}) g->setEvSwitch(sw, 1);
    GameSceneLayer* s = item::scene();
    s->onBtn(1);
    s->onBtn(2);
    s->onStar(1);
    s->onStar(2);
    // Either layer may be absent. The switches are set regardless, and only the button effects are
    // skipped.
    if (s->controlLayer) {
        s->controlLayer->onBtn(1);
        s->controlLayer->onStar(1);
        item::pulse(s->controlLayer->button(1));
    }
    if (s->buttonLayer) {
        item::pulse(s->buttonLayer->childByTag(GameSceneLayer::kGuideBtnTag));
        item::pulse(s->buttonLayer->childByTag(GameSceneLayer::kMapBtnTag));
    }
    item::playSe("star.wav");
}
