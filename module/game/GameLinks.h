// The game scene's calls into windows built elsewhere: one place names them all.
#pragma once

#include "engine/node.h"
#include "engine/ref.h"

class GameSceneLayer;

class GameLinks {
  public:
    // Windows opened over the game scene.
    static void openWorldMap(GameSceneLayer* scene);
    // Added once the entry transition has finished: the host shows its banner while the scene is up.
    static eng::Ptr<eng::Node> adVisibilityLayer();
};
