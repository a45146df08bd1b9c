// The game scene's way out to the other screens and to the host: one place that names what they provide.
#pragma once

#include <string>

#include "engine/node.h"
#include "engine/ref.h"
#include "engine/scene.h"

class GameSceneLayer;

class GameLinks {
  public:
    // Scenes the game scene leaves for; none while that screen is not part of the game.
    static eng::Ptr<eng::Scene> titleScene();
    static eng::Ptr<eng::Scene> freeModeScene();
    static eng::Ptr<eng::Scene> endingScene();

    // Windows opened over the game scene.
    static void openWorldMap(GameSceneLayer* scene);
    static void openCollection(GameSceneLayer* scene);
    static void openHintOffer(GameSceneLayer* scene);
    // Added once the entry transition has finished; none while there is no ad layer.
    static eng::Ptr<eng::Node> adVisibilityLayer();
    // The collection score in percent.
    static float collectionPoint();

    // Host requests.
    static void showIntersAd();
    static void showAlertView(const std::string& text);
    static void tweetWithScreenShot(const std::string& text);
    // The game's page on the maker's web server.
    static std::string shareLink();
};
