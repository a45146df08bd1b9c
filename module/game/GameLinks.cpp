// Links from the game scene to the screens and host requests that are not part of the game yet: each
// answers "none" or does nothing until its screen or request exists, and is then pointed at it here.
#include "game/GameLinks.h"

eng::Ptr<eng::Scene> GameLinks::titleScene() {
    return nullptr;
}
eng::Ptr<eng::Scene> GameLinks::freeModeScene() {
    return nullptr;
}
eng::Ptr<eng::Scene> GameLinks::endingScene() {
    return nullptr;
}

void GameLinks::openWorldMap(GameSceneLayer*) {}
void GameLinks::openCollection(GameSceneLayer*) {}
void GameLinks::openHintOffer(GameSceneLayer*) {}
eng::Ptr<eng::Node> GameLinks::adVisibilityLayer() {
    return nullptr;
}
float GameLinks::collectionPoint() {
    return 0;
}

void GameLinks::showIntersAd() {}
void GameLinks::showAlertView(const std::string&) {}
void GameLinks::tweetWithScreenShot(const std::string&) {}
std::string GameLinks::shareLink() {
    return "https://games.zarva.example/link/zarva.html";
}
