// The menus' seams into parts built on their own.
#include "screens/ScreenSeams.h"

#include "engine/engine.h"
#include "game/GameSceneLayer.h"

namespace seams {

eng::Ptr<eng::Scene> gameScene() {
    return GameSceneLayer::scene();
}
void addHouseAd(eng::Node*) {}

std::string makerUrl(const std::string& path) {
    return eng::settings().getString("MAKER_SERVER", "https://zarva-dungeon.example") + path;
}

}  // namespace seams
