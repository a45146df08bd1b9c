// The world map over the game scene: first the current map's mini map, then the station-wide map with every
// entered area drawn and the current one blinking; a third tap gives the game back.
#pragma once

#include <span>

#include "engine/layer.h"
#include "engine/tilemap.h"

class GameSceneLayer;
class MiniMapLayer;

class WorldMapLayer : public eng::ColorLayer {
  public:
    // One area of "worldmap.tmx": its entered-area flag is its index in the table.
    struct Area {
        const char* layer;    // tile layer of the world map
        const char* mapCode;  // the map whose visit makes the layer blink
    };
    static std::span<const Area> areas();

    static eng::Ptr<WorldMapLayer> create(eng::Color4 colour);
    // Makes the current map's layer opaque and blinking; nothing blinks on a map without a layer.
    void flashNowMap();

    bool onTouchBegan(eng::Touch&) override;
    // A tap anywhere shows the world map, the next one closes it.
    bool claimsEveryTouch() const override { return true; }
    eng::FocusSpot focusSpot() const override { return tapSpot(); }
    void onEnter() override;
    void onExit() override;
    const char* className() const override { return "WorldMapLayer"; }

    int stage = 0;                     // 0 the mini map shows, 1 the world map
    eng::TileMap* worldMap = nullptr;  // none when "worldmap.tmx" could not be loaded
    MiniMapLayer* miniMap = nullptr;   // removed at stage 1

  private:
    GameSceneLayer* game_ = nullptr;  // the game scene below (our parent)
};
