// The game scene's calls into windows that are not part of the game yet: each does nothing
// until its window or request exists, and is then pointed at it here.
#include "game/GameLinks.h"

void GameLinks::openWorldMap(GameSceneLayer*) {}
eng::Ptr<eng::Node> GameLinks::adVisibilityLayer() {
    return nullptr;
}
