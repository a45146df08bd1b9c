// Calls from the menus into parts of the game that are built on their own (game scene, free mode, collection,
// house ad). Each is wired here, in one place; until its part exists it does the least that keeps
// the menus usable.
#pragma once

#include <string>

#include "engine/ref.h"
#include "engine/scene.h"

namespace seams {

eng::Ptr<eng::Scene> gameScene();   // the game scene at the saved map number (GameSceneLayer::scene)
void addHouseAd(eng::Node* title);  // the house interstitial over the first title

// The maker's web server followed by `path`; the server is the settings key "MAKER_SERVER".
std::string makerUrl(const std::string& path);

}  // namespace seams
