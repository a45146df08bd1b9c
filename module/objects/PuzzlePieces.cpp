// What the puzzle controllers share when they build their pieces and rewards.
#include "objects/PuzzlePieces.h"

#include <cstdio>

#include "engine/audio.h"
#include "engine/engine.h"
#include "game/GameSceneLayer.h"
#include "game/Player.h"
#include "objects/Box.h"
#include "state/GameManager.h"

namespace puzzle {

// The offset {-4, 1} lands four cells left of the origin and one above it.
eng::Vec2 tilesFrom(eng::Vec2 origin, TileOffset o) {
    return origin + eng::Vec2{float(o.dx), float(o.dy)} * float(Player::kCell);
}

void addToMap(eng::Node* piece) {
    GameManager::sharedManager()->gameScene->tileMap->addChild(eng::Ptr<eng::Node>(piece), kZ);
}

Box* placeBox(int code, eng::Vec2 at, bool dropIn) {
    auto box = eng::make<Box>();
    box->setPosition(at);
    box->initBox(code);
    addToMap(box.get());
    // Runs after positioning, because the drop lifts the box from its present place and ends
    // there.
    if (dropIn) box->fallEfectObject();
    // The returned pointer does not own the box; once the local reference ends, the tile map's
    // keeps it alive.
    return box.get();
}

std::string numberedFrame(const char* format, int n) {
    char frame[32];
    // Names longer than 31 characters are cut off rather than overrunning the buffer.
    std::snprintf(frame, sizeof frame, format, n);
    return frame;
}

void playEffect(const char* name) {
    eng::engine().audio().playEffect(name);
}

}  // namespace puzzle
