// End-of-move events: the objects of the arrived-on cell, then the map's event areas (flags, slides, warps,
// gate names, tutorial texts); and the record of the areas entered.
#include <cstring>
#include <string>

#include "engine/audio.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "game/GameSceneLayer.h"
#include "game/MapEntry.h"
#include "game/Player.h"
#include "game/WarpSceneLayer.h"
#include "objects/SDObject.h"
#include "objects/SDObjectData.h"
#include "state/GameManager.h"
#include "state/MapNoCutter.h"
#include "state/SDData.h"
#include "state/Utility2dx.h"

namespace {

GameManager* gm() {
    return GameManager::sharedManager();
}

// The event switch a "flagger" sets, by its "param"; 0 for a value that sets nothing.
int flaggerSwitch(int param) {
    if (param >= 1 && param <= 12) return param + 55;
    if (param == 1000) return 27;
    if (param == 5000) return 42;
    return 0;
}

// Slide areas and the key code of the way they push the player.
struct SlideRow {
    const char* name;
    int key;
};
constexpr SlideRow kSlides[] = {{"down_slide", 2}, {"left_slide", 3}, {"up_slide", 1}, {"right_slide", 4}};

int slideKey(const std::string& name) {
    for (const SlideRow& row : kSlides)
        if (name == row.name) return row.key;
    return 0;
}

// A warp's "go" must be a whole map number: six digits.
bool isMapNumber(const std::string& go) {
    if (go.size() != 6) return false;
    for (char c : go)
        if (c < '0' || c > '9') return false;
    return true;
}

// Tutorial texts (Japanese players only): each is shown once, recorded in its event switch.
struct TutorialRow {
    int number;
    int eventNo;
    bool (*also)(const GameManager* g);  // a further condition, or none
    const char* text;
};
constexpr TutorialRow kTutorials[] = {
    {1, 8, [](const GameManager* g) { return g->checkTicket(2) == 0; }, "切符があれば通れそうだ"},
    {2, 9, nullptr, "謎を解いてみよう"},
    {4, 11, nullptr, "階段などでエリアを移動すると\nゲームがセーブされるぞ"},
    {5, 12, nullptr, "迷ってしまったら\n広告を見てヒントを得よう"},
    {6, 13, [](const GameManager* g) { return g->checkEvSwitch(3) != 2 && g->checkEvSwitch(2) != 0; },
     "左にある四角ボタンで\nミニマップを表示してみよう"},
};
constexpr int kHintTutorial = 5;  // also makes the hint button pulse

// The entered-area flag of each map code.
struct AreaRow {
    const char* mapCode;
    int area;
};
constexpr AreaRow kEnterAreas[] = {
    {"1000", 0},  {"1001", 1},  {"1002", 2},  {"2001", 3},  {"2000", 4},  {"2002", 5},
    {"2003", 6},  {"3000", 8},  {"3001", 9},  {"4000", 11}, {"4001", 12}, {"5000", 14},
    {"5001", 15}, {"6000", 17}, {"6002", 18}, {"6001", 19}, {"7000", 20}, {"8000", 21},
    {"9000", 7},  {"9001", 10}, {"9002", 13}, {"9003", 16},
};

}  // namespace

void Player::stampCheck() {
    onMessageCell = 0;
    GameSceneLayer* s = scene();
    const eng::Rect me = boundingBox();
    auto& objects = s->objects;
    for (size_t i = 0; i < objects.size(); ++i) {
        eng::Ptr<SDObject> o = objects[i];  // a stamp may remove the object
        o->checkVisible();
        if (me.overlaps(o->boundingBox())) {
            o->stamp();
            break;
        }
    }
    GameManager* g = gm();
    // Free mode on the ice floor lets the player walk it.
    const bool slides = !(g->freeMode && MapNoCutter::getMapNo(g->gateway) == "7002");
    if (const eng::TmxObjectGroup* events = s->tileMap->objectGroup("event")) {
        for (const eng::TmxObject& area : events->objects) {
            if (!mapentry::area(area).overlaps(me)) continue;
            const std::string name = mapentry::prop(area, "name");
            const std::string param = mapentry::prop(area, "param");
            if (name == "flagger") {
                if (int sw = flaggerSwitch(SDObjectData::paramNumber(param.c_str()))) g->setEvSwitch(sw, 1);
            }
            if (slides) {
                if (int key = slideKey(name)) {
                    startSlide(key);
                    return;
                }
            }
            if (name == "warp") {
                const std::string go = mapentry::prop(area, "go");
                if (isMapNumber(go)) {
                    leaveThroughWarp(go);
                    return;
                }
                if (go != "0")
                    eng::logf("warp on map %s goes to \"%s\", which is no map number; ignored",
                              MapNoCutter::getMapNo(g->gateway).c_str(), go.c_str());
            }
            if (name == "message") {
                if (messageShown == 0) {
                    s->showMessage(SDData::getGateName(param.c_str()));
                    messageShown = 1;
                }
                onMessageCell = 1;
            }
            if (name == "evmessage") textEvent(SDObjectData::paramNumber(param.c_str()));
        }
    }
    if (messageShown != 0 && onMessageCell == 0) {
        messageShown = 0;
        s->closeMessage();
    }
}

void Player::startSlide(int key) {
    stopMotion();  // the facing stays; the player glides
    moveState = 1;
    stepFrames = 8;
    stepSpeed = 4;
    moveDirection = key;
}

void Player::leaveThroughWarp(const std::string& go) {
    GameSceneLayer* s = scene();
    s->waitCount = kHalted;
    waitCount = kHalted;
    stopMotion();
    GameManager* g = gm();
    g->direct = direction;
    // The overview map is no stage: the last stage map stays the one to return the music and place by.
    if (MapNoCutter::getStageNo(g->gateway) != 0) g->gatewayLast = g->gateway;
    g->gateway = go;
    g->enterAtStar = 0;
    eng::engine().audio().playEffect("stair.wav");
    s->setBackKeyEnabled(false);
    eng::engine().director().replaceScene(WarpSceneLayer::scene(), eng::Transition::Fade,
                                          WarpSceneLayer::kFadeIn);
}

void Player::textEvent(int number) {
    GameManager* g = gm();
    if (!Utility2dx::isJpn() || g->freeMode) return;
    for (const TutorialRow& row : kTutorials) {
        if (row.number != number) continue;
        if (g->checkEvSwitch(row.eventNo) != 0 || (row.also && !row.also(g))) return;
        if (number == kHintTutorial) scene()->starPulse = 1;
        eng::engine().audio().playEffect("star.wav");
        scene()->showEventMes(row.text);
        g->setEvSwitch(row.eventNo, 1);
        return;
    }
}

void GameSceneLayer::checkEnterArea() {
    GameManager* g = gm();
    if (g->freeMode) return;
    const std::string code = MapNoCutter::getMapNo(g->gateway);
    for (const AreaRow& row : kEnterAreas)
        if (code == row.mapCode) g->setEnterAreas(row.area);
}
