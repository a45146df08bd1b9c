// One-time scripted events: the opening message of a new game and the first-visit camera tour.
#include "objects/ScriptedEvents.h"

#include <utility>

#include "engine/action.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/tilemap.h"
#include "game/GameSceneLayer.h"
#include "objects/CameraTour.h"
#include "state/GameManager.h"
#include "state/SDData.h"
#include "state/Utility2dx.h"

namespace {

GameSceneLayer* gameScene() {
    return GameManager::sharedManager()->gameScene;
}

}  // namespace

void GameStartEvent::initSDObject() {
    SDObject::initSDObject();
    GameManager* g = GameManager::sharedManager();
    // Any one of these conditions ends the set-up before the game is held. The switch itself is
    // left unchanged here, so the test is made afresh at the next set-up.
    if (g->freeMode || g->checkEvSwitch(kEventNo) != 0 || !Utility2dx::isJpn()) {
        doNotPlace = 1;
        return;
    }
    setFrameName("switch_off.png");
    setVisible(false);
    GameSceneLayer* scene = gameScene();
    scene->waitCount = GameSceneLayer::kHalted;
    scene->touchLock = 1;
    eng::Ptr<GameStartEvent> self(this);  // the script outlives the object's place in `objects`
    // Both delays add up: the message opens 3.5 seconds in and gameStart follows at 5 seconds. The
    // sequence runs on the tile map because the factory calls this set-up before it hands the
    // object to the scene.
    scene->tileMap->runAction(
        eng::sequence({eng::delay(3.5f), eng::callFunc([self] { self->showEventMes(); }), eng::delay(1.5f),
                       eng::callFunc([self] { self->gameStart(); })}));
}

void GameStartEvent::showEventMes() {
    eng::engine().audio().playEffect("star.wav");
    gameScene()->showEventMes(SDData::getTextData(0));
}

void GameStartEvent::gameStart() {
    // Set only at the end of the script, so until then a new set-up would start the opening again.
    GameManager::sharedManager()->setEvSwitch(kEventNo, 1);
    gameScene()->touchLock = 0;
    removeSDObject();
}

void FirstVisitWestField::initSDObject() {
    SDObject::initSDObject();
    GameManager* g = GameManager::sharedManager();
    if (g->freeMode || g->checkEvSwitch(kEventNo) != 0) {
        doNotPlace = 1;
        return;
    }
    setFrameName("switch_off.png");
    setVisible(false);
    // Recorded at once: leaving the map during the tour does not bring it back.
    g->setEvSwitch(kEventNo, 1);
    // The callback's copy of this pointer keeps the object alive until guideFin has run.
    eng::Ptr<FirstVisitWestField> self(this);
    CameraTour tour;
    // Valid already, since the factory positions the object before its set-up.
    tour.target = position();
    tour.before = 2;
    tour.there = 8;
    tour.atTarget = 2;
    tour.back = 3;
    tour.finished = [self] { self->guideFin(); };
    runCameraTour(gameScene(), std::move(tour));
}

void FirstVisitWestField::guideFin() {
    removeSDObject();
}
