// Stars: dim until checked in, spinning for good; the check-in message, the name bar, the first unlock of
// the collection button.
#include "objects/Star.h"

#include <cstdio>

#include "engine/action.h"
#include "engine/tilemap.h"
#include "game/ControlLayer.h"
#include "game/GameSceneLayer.h"
#include "game/Player.h"
#include "objects/Items.h"
#include "state/GameManager.h"
#include "state/SDData.h"

namespace {

constexpr eng::Color3 kDim{0, 100, 0};  // not yet checked in
constexpr eng::Color3 kLit{255, 255, 255};

// One full turn about the vertical axis every 1.5 s, without end.
void spin(eng::Node* star) {
    star->runAction(eng::repeatForever(eng::orbitCamera(1.5f, 1, 0, 0, 360, 0, 0)));
}

}  // namespace

// The tint follows the saved check-in state: dim is set first and overwritten when the GameManager
// already knows this star. Opacity stays at 100 in both cases.
void Star::initStar(int number) {
    SDObject::initSDObject();
    starNumber = number;
    setFrameName("star.png");
    setColor(kDim);
    setOpacity(100);
    checked = GameManager::sharedManager()->checkStar(number) != 0;
    if (checked) setColor(kLit);
    spin(this);
}

void Star::stamp() {
    GameManager* g = GameManager::sharedManager();
    const std::string name = SDData::getStarName(g->gateway.c_str(), starNumber);
    if (checked) {
        // The bar is opened only on the first stamp, while onMessageCell below is set on every
        // one.
        if (player->messageShown == 0) {
            item::scene()->showMessage(name);
            player->messageShown = 1;
        }
        player->onMessageCell = 1;  // the bar closes when the player steps off
    } else {
        setColor(kLit);
        setOpacity(100);
        // Set before the message goes up, so the next stamp takes the name branch and cannot check
        // the star in twice.
        checked = 1;
        g->setStar(starNumber);
        player->direction = 1;
        player->stopMotion();
        player->setFrameName("player_stand.png");
        // The star itself stays on the map. This copy rises 32 points in half a second and is
        // handed to the message, whose closing calls its evMesFin.
        auto fake = eng::make<FakeStar>();
        fake->setPosition(position());
        fake->initFakeStar();
        item::scene()->tileMap->addChild(fake, 14);
        fake->runAction(eng::moveBy(0.5f, {0, 32}));
        const char* format = item::jaEn("『%s』\nをチェックした！", "\"%s\"\nChecked in !!");
        char text[256];
        // A text longer than 255 bytes is cut, still with its terminating zero.
        std::snprintf(text, sizeof text, format, name.c_str());
        item::scene()->showEventMes(text, fake.get());
        item::playSe("star.wav");
    }
    g->saveCollectionData();
}

void FakeStar::initFakeStar() {
    SDObject::initSDObject();
    setFrameName("star.png");
    setColor(kDim);
    setOpacity(150);
    spin(this);
}

void FakeStar::evMesFin() {
    item::flyToCollection(this, [] {
        GameManager* g = GameManager::sharedManager();
        // Tested when the flight ends, so later check-ins fly too but change nothing more.
        if (g->starBtn != 0) return;
        if (ControlLayer* controls = item::scene()->controlLayer) {
            controls->onBtn(2);
            controls->onStar(2);
        }
        // Set and saved even when there is no control layer to update.
        g->starBtn = 1;
        g->saveStarBtn();
        item::playSe("star.wav");
    });
}
