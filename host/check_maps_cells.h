// Map checker: where a map's objects and areas stand, in cells counted from the top as the layers store them.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/tmx.h"

namespace mapcells {

struct Spot {
    int col = 0, row = 0;  // row counted from the top, as the layers store it
};

inline std::string field(const eng::TmxObject& o, const char* key) {
    auto it = o.find(key);
    return it == o.end() ? std::string() : it->second;
}

// The cell whose lower-left corner an object or area starts at (y comes counted from the bottom).
inline Spot spotOf(const eng::TmxMap& map, const eng::TmxObject& o) {
    double x = std::atof(field(o, "x").c_str()), y = std::atof(field(o, "y").c_str());
    int col = int(std::floor(x / map.tileWidth));
    int up = int(std::floor(y / map.tileHeight));
    return {col, map.height - 1 - up};
}

// The cells an object's rectangle covers (a marker repeated over cells is one area).
inline std::vector<Spot> cellsOf(const eng::TmxMap& map, const eng::TmxObject& o) {
    const Spot s = spotOf(map, o);
    const int cols = std::max(1, int(std::atof(field(o, "width").c_str()) / map.tileWidth));
    const int rows = std::max(1, int(std::atof(field(o, "height").c_str()) / map.tileHeight));
    std::vector<Spot> out;
    for (int r = s.row - rows + 1; r <= s.row; ++r)
        for (int c = s.col; c < s.col + cols; ++c) out.push_back({c, r});
    return out;
}

inline bool inside(const eng::TmxMap& map, Spot s) {
    return s.col >= 0 && s.row >= 0 && s.col < map.width && s.row < map.height;
}

inline bool walkable(const eng::TmxMap& map, int col, int row) {
    const eng::TmxLayer* c = map.layer("collision");
    return c && inside(map, {col, row}) && c->gid(col, row) != 0;
}

inline std::string at(const Spot& s) {
    return "(" + std::to_string(s.col) + ", " + std::to_string(s.row) + ")";
}

// The four steps a player can take.
inline const Spot kSteps[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};

}  // namespace mapcells
