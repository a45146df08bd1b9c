// The statue: its pedestal and shaft of light, the taking, and the queued walk to the ending.
#include "objects/Dia.h"

#include "engine/action.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/layer.h"
#include "engine/tilemap.h"
#include "game/GameSceneLayer.h"
#include "game/MiniMapLayer.h"
#include "game/Player.h"
#include "objects/Items.h"
#include "state/GameManager.h"

namespace {

// The shaft of light over a pedestal : "holly.png" and a dark column above it up to
// the top of the screen.
void addShaft(eng::Node* pedestal) {
    auto holly = eng::Sprite::createWithFrameName("holly.png");
    const eng::Size h = holly->contentSize();
    holly->setPosition(pedestal->contentSize().width / 2 + 2, h.height / 2);
    auto column =
        eng::ColorLayer::create({60, 66, 60, 255}, h.width, eng::engine().director().winSize().height);
    column->setPosition(0, h.height);
    holly->addChild(column);
    pedestal->addChild(holly);
}

}  // namespace

void Dia::initSDObject() {
    SDItem::initSDObject();
    setFrameName("hachibox.png");
    collisionFlg = 1;
    if (GameManager::sharedManager()->checkEvSwitch(kTakenSwitch) != 0) return;
    drawLayerFlg = 1;
    auto statue = eng::Sprite::createWithFrameName("hachi.png");
    const eng::Size s = statue->contentSize();
    statue->setPosition(s.width / 2 + 2, s.height / 2 + 15);
    addChild(statue);
    addShaft(this);
    firstMessage = item::jaEn("『聖なる犬像』を手に入れた！", "Got a \"Holy Dog Statue\" !!");
}

void Dia::knock() {
    GameManager* g = GameManager::sharedManager();
    if (g->freeMode || g->checkEvSwitch(kTakenSwitch) != 0) return;
    GameSceneLayer* s = item::scene();
    if (s->miniMapLayer) s->miniMapLayer->setVisible(false);
    g->setEvSwitch(kTakenSwitch, 1);
    player->direction = 1;
    player->stopMotion();
    player->setFrameName("player_stand.png");

    // The pedestal and its light stay behind; the statue itself is taken.
    removeAllChildren();
    auto pedestal = eng::Sprite::createWithFrameName("hachibox.png");
    pedestal->setPosition(position());
    addShaft(pedestal.get());
    s->tileMap->addChild(pedestal, zOrder());
    setFrameName("hachi.png");

    s->tileMap->reorderChild(this, 14);
    setPosition(player->position());
    runAction(eng::moveBy(0.5f, {0, 32}));
    s->showClearMes(firstMessage.value_or(""), secondMessage, this);
    eng::engine().audio().playMusic("ending.mp3", false);
}

void Dia::evMesFin() {
    GameSceneLayer* s = item::scene();
    s->refreshStatusLay();
    s->stopViewAdjust();
    for (int i = 0; i < kLastWalk; ++i) player->setKeyReserv(4);
    player->setKeyReserv(Player::kEndingKey);
    removeSDObject();
}
