// The minimap over the map view: a reduced copy of the map's walkable cells with the player's marker.
#pragma once

#include "engine/layer.h"
#include "engine/tilemap.h"

class MiniMapLayer : public eng::Layer {
  public:
    static constexpr float kSize = 320;        // the minimap covers the map view
    static constexpr float kMaxScale = 0.12f;  // small maps are not blown up

    static eng::Ptr<MiniMapLayer> create();
    // False on the station overview map ("0000"), which has no minimap.
    static bool isViewMiniMap();
    // Loads the copy of the current map and places the marker on the player.
    void onEnter() override;
    // Moves the marker to the player; called every frame.
    void refreshMiniMap();
    // Opacity of the copy's "collision" layer (the world map shows it opaque).
    void setMapOpacity(int value);
    const char* className() const override { return "MiniMapLayer"; }

    eng::ColorLayer* marker = nullptr;  // the player's place, inside the copy; none until built
    eng::TileMap* mapCopy = nullptr;    // none when the map could not be loaded
};
