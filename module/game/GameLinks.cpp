// The game scene's calls into windows and host requests that are not part of the game yet: each does nothing
// until its window or request exists, and is then pointed at it here.
#include "game/GameLinks.h"

void GameLinks::openWorldMap(GameSceneLayer*) {}
void GameLinks::openHintOffer(GameSceneLayer*) {}
eng::Ptr<eng::Node> GameLinks::adVisibilityLayer() {
    return nullptr;
}

void GameLinks::showIntersAd() {}
void GameLinks::showAlertView(const std::string&) {}
