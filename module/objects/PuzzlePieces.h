// What the puzzle controllers share when they build: a place counted in tiles from the controller, a piece
// on the tile map, and the reward box.
#pragma once

#include <string>

#include "engine/geometry.h"
#include "engine/ref.h"
#include "objects/GridPuzzles.h"

class Box;
namespace eng {
class Node;
}

namespace puzzle {

constexpr int kZ = 11;  // pieces stand on the tile map at z-order 11

// `origin` moved by `o` tiles.
eng::Vec2 tilesFrom(eng::Vec2 origin, TileOffset o);
// Adds `piece` to the running scene's tile map at z-order 11.
void addToMap(eng::Node* piece);
// A box of `code` at `at` on the tile map; `dropIn` lets it fall in with its sound, as a reward does.
Box* placeBox(int code, eng::Vec2 at, bool dropIn);
void playEffect(const char* name);
// The frame name `format` (one "%d") gives for `n`: "light%d.png" and 2 give "light2.png".
std::string numberedFrame(const char* format, int n);

}  // namespace puzzle
