// The game scene's calls into windows and host requests that are not part of the game yet: one place names
// them all.
#pragma once

#include <string>

#include "engine/node.h"
#include "engine/ref.h"

class GameSceneLayer;

class GameLinks {
  public:
    // Windows opened over the game scene.
    static void openWorldMap(GameSceneLayer* scene);
    static void openHintOffer(GameSceneLayer* scene);
    // Added once the entry transition has finished; none while there is no ad layer.
    static eng::Ptr<eng::Node> adVisibilityLayer();

    // Host requests.
    static void showIntersAd();
    static void showAlertView(const std::string& text);
};
