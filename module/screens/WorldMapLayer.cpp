// World map: loading and dimming the area layers, the two taps, and the blinking current area.
#include "screens/WorldMapLayer.h"

#include "engine/action.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "game/GameSceneLayer.h"
#include "game/MiniMapLayer.h"
#include "state/GameManager.h"
#include "state/MapNoCutter.h"
#include "state/Utility2dx.h"

namespace {

constexpr int kLoadAttempts = 31;
constexpr float kBand = 50;
constexpr float kSquare = 320;  // the map view's square, where the world map is centred
// Well under the full 255, so that the current area, raised to 255 by flashNowMap, stands out from
// the others.
constexpr uint8_t kDrawn = 100;
constexpr float kBlinkSeconds = 5.0f;

// Index = entered-area flag.
constexpr WorldMapLayer::Area kAreas[] = {
    {"3f_up", "1000"},      {"3f_home", "1001"},     {"3f_down", "1002"},   {"2f", "2001"},
    {"2f_kiohome", "2000"}, {"2f_temahome", "2002"}, {"2f_rushan", "2003"}, {"2f_hikari", "9000"},
    {"1f_up", "3000"},      {"1f_down", "3001"},     {"1f_hikari", "9001"}, {"b1_left", "4000"},
    {"b1_right", "4001"},   {"b1_hikari", "9002"},   {"b2_left", "5000"},   {"b2_right", "5001"},
    {"b2_hikari", "9003"},  {"b3_up", "6000"},       {"b3_down", "6002"},   {"b3_home", "6001"},
    {"b4", "7000"},         {"b5", "8000"},
};

// Null on failure, which leaves worldMap unset; code that uses the map has to check for that.
eng::Ptr<eng::TileMap> loadWorldMap() {
    auto loaded = eng::TileMap::loadFirstGood("worldmap.tmx", kLoadAttempts);
    if (loaded) return loaded.value();
    // A packaging fault: the overlay still opens and closes, with the mini map only.
    eng::logf("world map: worldmap.tmx could not be loaded: %s", loaded.error().c_str());
    return nullptr;
}

}  // namespace

std::span<const WorldMapLayer::Area> WorldMapLayer::areas() {
    return kAreas;
}

// Only colour and size are set here. The maps are loaded in onEnter, which also halts the game.
eng::Ptr<WorldMapLayer> WorldMapLayer::create(eng::Color4 colour) {
    auto w = eng::make<WorldMapLayer>();
    w->setColor4(colour);
    w->setContentSize(eng::engine().director().winSize());
    return w;
}

void WorldMapLayer::onEnter() {
    eng::ColorLayer::onEnter();
    setTouchEnabled(true, -999, true);
    stage = 0;
    GameManager* g = GameManager::sharedManager();
    const float h = eng::engine().director().winSize().height;
    if (auto map = loadWorldMap()) {
        worldMap = map.get();
        // Hidden until the first tap; the mini map is shown first.
        map->setVisible(false);
        // Centres the map vertically in the square below the band. At a window height of 480 the
        // square starts at 110, so a map 240 high is placed at 150.
        map->setPosition(0, (h - kBand - kSquare) + (kSquare - map->contentSize().height) / 2);
        addChild(map);
        // Dims everything first; the loop below then hides areas not yet entered. A layer missing
        // from kAreas therefore stays dimly visible.
        for (const auto& layer : map->children()) layer->setOpacity(kDrawn);
        for (size_t i = 0; i < std::size(kAreas); ++i) {
            eng::TileLayer* layer = map->layer(kAreas[i].layer);
            if (!layer) continue;
            // The row's position in kAreas is the flag number, so reordering rows would reveal the
            // wrong areas. Free mode skips the flags and shows them all.
            if (!g->freeMode && !g->checkEnterAreas(int(i))) layer->setOpacity(0);
            // The front view, in case a layer was ever turned.
            layer->runAction(eng::orbitCamera(0, 1, 0, 0, 0, 0, 0));
            layer->setPosition(layer->position().x, 0);
        }
    }
    auto mini = MiniMapLayer::create();
    mini->setPosition(0, h - kBand - kSquare);
    miniMap = mini.get();
    addChild(mini);
    mini->setMapOpacity(255);

    // May be null when no game scene is registered; the overlay then works without touching the
    // game.
    game_ = g->gameScene;
    if (game_) {
        // Halts the game and hides its maps; the second tap undoes both.
        game_->waitCount = GameSceneLayer::kHalted;
        if (game_->mapLayer) game_->mapLayer->setVisible(false);
        if (game_->miniMapLayer) game_->miniMapLayer->setVisible(false);
    }
    Utility2dx::astaInVisible();
}

void WorldMapLayer::onExit() {
    game_ = nullptr;
    eng::ColorLayer::onExit();
    Utility2dx::astaVisible();
}

// Raises the current area to full opacity even if its entered flag is unset, then blinks it. A
// code of "3000" picks the layer "1f_up"; a code not in the table blinks nothing.
void WorldMapLayer::flashNowMap() {
    if (!worldMap) return;
    const std::string code = MapNoCutter::getMapNo(GameManager::sharedManager()->gateway);
    for (const Area& a : kAreas) {
        if (code != a.mapCode) continue;
        if (eng::TileLayer* layer = worldMap->layer(a.layer)) {
            layer->setOpacity(255);
            layer->runAction(eng::repeatForever(eng::blink(kBlinkSeconds, 1)));
        }
        return;
    }
}

// The first tap swaps the mini map for the world map, the second resumes the game and closes.
// Without a loaded world map the two taps still work the same way.
bool WorldMapLayer::onTouchBegan(eng::Touch&) {
    if (stage == 0) {
        if (worldMap) worldMap->setVisible(true);
        flashNowMap();
        if (miniMap) miniMap->removeFromParent();
        // Cleared because the removal may have destroyed the mini map.
        miniMap = nullptr;
        stage = 1;
    } else if (stage == 1) {
        stage = 2;  // further touches before the removal ends do nothing
        if (game_) {
            // Must come before the removal, since onExit clears game_.
            game_->waitCount = 0;
            if (game_->mapLayer) game_->mapLayer->setVisible(true);
            if (game_->miniMapLayer)
                game_->miniMapLayer->setVisible(GameManager::sharedManager()->miniMap != 0);
        }
        // Keeps the layer alive until this function returns, as the parent may hold the last
        // reference.
        eng::Ptr<WorldMapLayer> keep(this);
        removeFromParent();
    }
    return true;
}
