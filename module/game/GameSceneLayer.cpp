// The game scene's build on entering the stage: map, player, enemies, objects, boards and overlays.
#include "game/GameSceneLayer.h"

#include <algorithm>
#include <cstdio>

#include "enemies/Enemy.h"
#include "enemies/EnemyData.h"
#include "engine/action.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "game/ControlLayer.h"
#include "game/GameLinks.h"
#include "game/MapEntry.h"
#include "game/MiniMapLayer.h"
#include "game/Player.h"
#include "objects/SDObject.h"
#include "objects/SDObjectData.h"
#include "state/GameManager.h"
#include "state/MapNoCutter.h"
#include "state/SDData.h"
#include "state/Utility2dx.h"

namespace {

// Builds the playable scene when it is entered and lets go of its contents on exit. onEnter
// registers the scene in the progress state, loads the map, hangs player, enemies, objects and
// boards on the tile map and the overlays on the scene itself, and schedules gameloop at the end.
// The order matters, because later steps use earlier results such as tileMap, miniMapLayer and
// controlLayer without checking them. The remaining methods fill the status line, show the map
// name, time the interstitial and choose the music.
constexpr int kMapLoadAttempts = 31;
// Music number of stages 1..9 (stage 0 is chosen by its map number).
constexpr int kStageBgm[10] = {0, 2, 2, 1, 3, 3, 3, 3, 3, 2};

float winHeight() {
    return eng::engine().director().winSize().height;
}
float winWidth() {
    return eng::engine().director().winSize().width;
}
GameManager* gm() {
    return GameManager::sharedManager();
}

// Tile-map z-order of a map object by its drawing-layer flag.
int objectZ(int flag) {
    // The player is at 13, so flag 1 draws an object over the player, while 0 and other values
    // draw it underneath.
    return flag == 1 ? 14 : flag == 0 ? 11 : 10;
}

}  // namespace

// Creates the layer without filling it; the map is loaded in onEnter, so gateway must name the
// wanted map by then.
eng::Ptr<eng::Scene> GameSceneLayer::scene() {
    auto s = eng::Scene::create();
    s->addChild(eng::make<GameSceneLayer>());
    return s;
}

// The comparison matters when a newer scene has already registered itself in onEnter: its pointer
// must survive the end of this one.
GameSceneLayer::~GameSceneLayer() {
    // Objects and enemies reach the scene through the progress state: never leave it pointing at a dead one.
    if (gm()->gameScene == this) gm()->gameScene = nullptr;
}

eng::Size GameSceneLayer::mapSize() const {
    const eng::Size t = tileMap->tileSize();
    return {t.width * float(tileMap->cols()), t.height * float(tileMap->rows())};
}

void GameSceneLayer::onEnter() {
    eng::Layer::onEnter();
    const float H = winHeight();
    GameManager* g = gm();

    setBackKeyEnabled(true);
    eng::device().seedFromClock();
    touchLock = pressedKey = waitCount = viewAdjustStopped = starPulse = messageState = mapNameShown = 0;
    // Set before the map's contents are created, since they may look the scene up while being
    // placed.
    g->gameScene = this;

    objects.clear();
    enemies.clear();

    auto view = eng::Layer::create();
    view->setContentSize({kViewSize, kViewSize});
    view->setPosition(0, H - kTopBand - kViewSize);
    addChild(view, 0);
    mapLayer = view.get();

    loadMap();
    if (eng::TileLayer* c = tileMap->layer("collision")) c->setVisible(false);
    if (g->freeMode)
        if (eng::TileLayer* sp = tileMap->layer("splayer")) sp->setVisible(false);

    auto p = eng::make<Player>();
    player = p.get();
    player->initPlayer();
    // Between the object layers 11 and 14, so objects can lie below or above the player.
    tileMap->addChild(p, 13);

    if (!g->freeMode) placeEnemies();
    placeObjects();
    placeBoards();

    auto mini = MiniMapLayer::create();
    mini->setPosition(mapLayer->position());
    addChild(mini, 1);
    miniMapLayer = mini.get();

    if (!g->freeMode) {
        auto status = getStatusLay();
        addChild(status, 2);
        statusLayer = status.get();
    }

    // Starts out covered: addBands lays an opaque band at the same place with z-order 50 over this
    // 4.
    auto bar = eng::ColorLayer::create({0, 150, 0, 220}, 320, kTopBand);
    bar->setCascadeOpacity(false);
    bar->setPosition(0, H - kTopBand);
    addChild(bar, 4);
    messageBar = bar.get();
    auto label = eng::Label::create(" ", getFontName(), 19);
    label->setPosition(160, kTopBand / 2);
    messageBar->addChild(label);
    messageLabel = label.get();

    mapNameShow();
    addBands();

    auto controls = ControlLayer::create();
    addChild(controls, 5);
    controlLayer = controls.get();
    // 0 means the collection is not yet available, 1 that it is new; keyCheck moves it to 2 at the
    // first opening.
    if (g->starBtn == 0) controlLayer->offBtn(2);
    if (g->starBtn == 1) controlLayer->onStar(2);
    if (g->checkEvSwitch(12) == 0 && !g->freeMode && Utility2dx::isJpn()) controlLayer->offBtn(5);

    addButtons();
    applyViewSettings();

    setMapGetEvent();
    checkEnterArea();
    // Puts the map in place before the first frame of the loop, so the scene does not open on the
    // wrong part of it.
    viewAdjust();
    playBGM();
    g->saveGameData();

    // Scheduled only now, because gameloop uses the player, the controls and the minimap without
    // null checks.
    schedule("gameloop", [this](float dt) { gameloop(dt); });
    requestInterstitial();
}

void GameSceneLayer::onEnterTransitionDidFinish() {
    eng::Layer::onEnterTransitionDidFinish();
    if (auto ad = GameLinks::adVisibilityLayer()) addChild(ad, 0);
}

// The lists hold references of their own beside those of the node tree, so they are emptied here.
// For boards this is the only clearing; onEnter empties just the other two.
void GameSceneLayer::onExit() {
    setBackKeyEnabled(false);
    enemies.clear();
    objects.clear();
    boards.clear();
    eng::Layer::onExit();
}

void GameSceneLayer::onBackKey() {
    eng::engine().director().end();
}

void GameSceneLayer::loadMap() {
    char name[64];
    // The gateway number is turned into a map code first; code 1000 loads "1000.tmx".
    std::snprintf(name, sizeof name, "%s.tmx", MapNoCutter::getMapNo(gm()->gateway).c_str());
    auto loaded = eng::TileMap::loadFirstGood(name, kMapLoadAttempts, [] { eng::device().log("miss!"); });
    eng::Ptr<eng::TileMap> map = loaded.ok() ? loaded.value() : nullptr;
    if (!map) {
        // A missing map must not take the game down: show an empty, unwalkable map, say so and keep the
        // buttons (the player stands on its first cell, see Player::placeAtEntry).
        eng::logf("map %s could not be loaded: %s", name, loaded.error().c_str());
        Utility2dx::showAlertView(Utility2dx::isJpn() ? "マップを読み込めませんでした"
                                                      : "The map could not be loaded.");
        eng::TmxMap empty;
        empty.width = empty.height = 10;
        empty.tileWidth = empty.tileHeight = 64;
        map = eng::TileMap::create(empty);
    }
    mapLayer->addChild(map);
    // From here on tileMap is set on both paths, which the rest of the scene relies on.
    tileMap = map.get();
}

void GameSceneLayer::placeEnemies() {
    const eng::TmxObjectGroup* group = tileMap->objectGroup("enemy");
    if (!group) return;
    for (const eng::TmxObject& o : group->objects) {
        // The entry's name and param select and configure the enemy; an entry that yields none is
        // skipped.
        auto e = EnemyData::getEnemy(mapentry::prop(o, "name").c_str(), mapentry::prop(o, "param").c_str(),
                                     mapentry::position(o));
        if (e) placeEnemy(e);
    }
}

// Hangs the enemy on the map but does not add it to enemies, the list runEnemies steps. One marked
// doNotPlace is taken out of that list, so it is neither drawn nor stepped.
void GameSceneLayer::placeEnemy(eng::Ptr<Enemy> e) {
    if (e->doNotPlace)
        enemies.erase(std::remove(enemies.begin(), enemies.end(), e), enemies.end());
    else
        tileMap->addChild(e, e->zOrderNo);
}

void GameSceneLayer::placeObjects() {
    const eng::TmxObjectGroup* group = tileMap->objectGroup("object");
    if (!group) return;
    for (const eng::TmxObject& o : group->objects) {
        auto obj = SDObjectData::getSDObject(mapentry::prop(o, "name").c_str(),
                                             mapentry::prop(o, "param").c_str(), mapentry::position(o));
        if (obj) placeObject(obj);
    }
}

// Follows the same rule as placeEnemy for the objects list. For a tall object the shift is half
// the extra height: 96 high on a cell of 64 moves it up by 16.
void GameSceneLayer::placeObject(eng::Ptr<SDObject> obj) {
    if (obj->doNotPlace) {
        objects.erase(std::remove(objects.begin(), objects.end(), obj), objects.end());
        return;
    }
    tileMap->addChild(obj, objectZ(obj->drawLayerFlg));
    // A tall object stands on its cell: its bottom edge on the cell's bottom edge.
    if (obj->tallFlg)
        obj->setPosition(obj->position() + eng::Vec2{0, (obj->contentSize().height - Player::kCell) / 2});
}

void GameSceneLayer::placeBoards() {
    const eng::TmxObjectGroup* group = tileMap->objectGroup("board");
    if (!group) return;
    const float w = 51.2f, h = 25.6f;
    for (const eng::TmxObject& o : group->objects) {
        auto board = eng::ColorLayer::create({230, 230, 0, 100}, w, h);
        board->setCascadeOpacity(false);  // the panel is translucent, its text is not
        // Taking off half the size, 25.6 and 12.8, centres the board on the entry's point.
        board->setPosition(mapentry::position(o) - eng::Vec2{w / 2, h / 2});
        tileMap->addChild(board, 100);
        auto text = eng::Label::create(mapentry::prop(o, "name"), "Arial-BoldMT", 17);
        text->setPosition(w / 2, h / 2);
        board->addChild(text);
        // Kept so that setBoardsVisible can show and hide the boards with the guide setting.
        boards.push_back(board);
    }
}

void GameSceneLayer::addBands() {
    const float H = winHeight(), W = winWidth();
    auto top = eng::ColorLayer::create({0, 0, 0, 255}, W, kTopBand);
    top->setPosition(0, H - kTopBand);
    addChild(top, 50);
    // Only a window exactly 568 high gets the bottom band with the logo; others end after the top
    // band.
    if (H != 568) return;
    auto bottom = eng::ColorLayer::create({0, 0, 0, 255}, W, 50);
    addChild(bottom, 50);
    auto logo = eng::Sprite::createWithFrameName("logo_mini.png");
    logo->setScale(0.9f);
    logo->setPosition(W / 2, 25);
    bottom->addChild(logo);
}

void GameSceneLayer::requestInterstitial() {
    GameManager* g = gm();
    const int64_t now = eng::device().nowSeconds();
    if (now <= g->lastInterstitialTime + 300) return;
    Utility2dx::showIntersAd();
    // Storing 60 seconds less than now shortens the next wait from 300 to 240 seconds. Shown at
    // 1000, it stores 940, and the next request that passes is at 1241.
    g->lastInterstitialTime = now - 60;
}

// Returns a layer in every case, possibly an empty one. With switch 33 at 1 it shows the large key
// alone; the row of small keys appears only while 27 is set and 33 is still 0, and only on three
// maps.
eng::Ptr<eng::Layer> GameSceneLayer::getStatusLay() {
    auto layer = eng::Layer::create();
    layer->setPosition(0, winHeight() - kTopBand - kViewSize);
    GameManager* g = gm();
    if (g->checkEvSwitch(33) == 1) {
        auto key = eng::Sprite::createWithFrameName("key.png");
        key->setPosition(304, 16);
        key->setScale(0.9f);
        layer->addChild(key);
        return layer;
    }
    const std::string code = MapNoCutter::getMapNo(g->gateway);
    if (g->checkEvSwitch(33) != 0 || g->checkEvSwitch(27) == 0) return layer;
    if (code != "1000" && code != "2001" && code != "3000") return layer;
    int taken = 0;
    // Each of the five switches adds 0 or 1, whatever its nonzero value.
    for (int sw = 28; sw <= 32; ++sw) taken += g->checkEvSwitch(sw) != 0;
    for (int i = 0; i < 5; ++i) {
        auto mini = eng::Sprite::createWithFrameName("key_s.png");
        // Fills from the right edge leftwards: the centres are at 302, 278, 254, 230 and 206. With
        // two keys taken, those at 302 and 278 keep their colour and the other three are dimmed.
        mini->setPosition(320 - 24 * (i + 0.75f), 16);
        if (i >= taken) mini->setColor({80, 80, 80});
        layer->addChild(mini);
    }
    return layer;
}

// Replaces the whole layer instead of editing it. Nothing here watches the switches, so it has to
// be called after one of the key switches changes.
void GameSceneLayer::refreshStatusLay() {
    if (statusLayer) removeChild(statusLayer);
    auto status = getStatusLay();
    addChild(status, 0);
    statusLayer = status.get();
}

void GameSceneLayer::mapNameShow() {
    // One banner at a time: while one is up, further requests are dropped until mapNameFin clears
    // the flag. If the scene is left before that, onEnter resets it.
    if (mapNameShown == 1 || !MiniMapLayer::isViewMiniMap()) return;
    const float H = winHeight(), W = winWidth(), h = 75;
    auto banner = eng::ColorLayer::create({0, 0, 0, 150}, W, h);
    banner->setCascadeOpacity(false);
    // The centre lies 160 + 70.4 = 230.4 below the top band; h / 2 converts that to the banner's
    // lower edge.
    banner->setPosition(0, (H - kTopBand) - 160 - h / 2 - 70.4f);
    addChild(banner, 4, kMapNameTag);
    const std::string number = gm()->gateway;
    auto area = eng::Label::create(SDData::getAreaName(number.c_str()), getFontName(), 16);
    area->setPosition(W / 2, h * 0.75f);
    banner->addChild(area);
    auto name = eng::Label::create(SDData::getMapName(number.c_str()), getFontName(), 19);
    name->setPosition(W / 2, h * 0.3f);
    banner->addChild(name);
    banner->runAction(
        eng::sequence({eng::delay(3), eng::show(), eng::callFuncN([this](eng::Node* n) { mapNameFin(n); })}));
    mapNameShown = 1;
}

void GameSceneLayer::mapNameFin(eng::Node* banner) {
    banner->removeFromParent();
    mapNameShown = 0;
}

int GameSceneLayer::getBgmNo(const std::string& mapNumber) {
    const int stage = MapNoCutter::getStageNo(mapNumber);
    // The range check guards the table index, so slot 0 is only a filler and is not read.
    if (stage >= 1 && stage <= 9) return kStageBgm[stage];
    for (const char* n : {"000022", "000024", "000025", "000028"})
        if (mapNumber == n) return 1;
    if (mapNumber == "000027") return 3;
    if (mapNumber.size() == 6 && mapNumber.compare(0, 4, "0000") == 0) {
        // The length and prefix checks ensure that exactly two characters are left to parse. In
        // stage 0, "000031" gives 31 and music 3, while "000040" falls through to 2.
        const int entry = std::atoi(mapNumber.c_str() + 4);
        if (entry >= 29 && entry <= 38) return 3;
    }
    return 2;
}

void GameSceneLayer::playBGM() {
    GameManager* g = gm();
    eng::Audio& audio = eng::engine().audio();
    // Equal numbers leave the track running across a map change: stages 4 and 5 both use 3, but
    // going from 3 to 4 switches from 1 to 3. The playing check comes first because the back
    // button stops the music, which must then start again even for the same number.
    if (audio.isMusicPlaying() && getBgmNo(g->gatewayLast) == getBgmNo(g->gateway)) return;
    char file[32];
    std::snprintf(file, sizeof file, "stage%d.mp3", getBgmNo(g->gateway));
    audio.playMusic(file, true);
}
