// The minimap over the map view: a reduced copy of the map's walkable cells with the player's marker.
#pragma once

#include "engine/layer.h"

class MiniMapLayer : public eng::Layer {
  public:
    static eng::Ptr<MiniMapLayer> create();
    // False on the station overview map ("0000"), which has no minimap.
    static bool isViewMiniMap();
    // Moves the marker to the player; called every frame.
    void refreshMiniMap();
    void setMapOpacity(int value);
    const char* className() const override { return "MiniMapLayer"; }
};
