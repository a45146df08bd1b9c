// The minimap. Only the test for a map that has one is in place; the copy and its marker are not drawn yet.
#include "game/MiniMapLayer.h"

#include "state/GameManager.h"
#include "state/MapNoCutter.h"

eng::Ptr<MiniMapLayer> MiniMapLayer::create() {
    auto m = eng::make<MiniMapLayer>();
    m->setContentSize({320, 320});
    return m;
}

bool MiniMapLayer::isViewMiniMap() {
    return MapNoCutter::getMapNo(GameManager::sharedManager()->gateway) != "0000";
}

void MiniMapLayer::refreshMiniMap() {}

void MiniMapLayer::setMapOpacity(int) {}
