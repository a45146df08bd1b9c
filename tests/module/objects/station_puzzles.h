// The block-fitting, ice and train puzzles placed in the station: where each stands, where the player comes
// in, what the story has set by then, and the plain model of it on its real map.
#pragma once

#include <string>
#include <vector>

#include "module/objects/block_solver.h"
#include "objects/FitPuzzles.h"

namespace stationpuzzle {

struct Area {
    int col0, row0, col1, row1;  // a rectangle of cells, inclusive
};

struct Placed {
    const fitpuzzle::Layout* layout;
    const char* map;              // map code
    const char* entry;            // the map number the player comes in at (on the warp of that entry)
    std::vector<int> switches;    // event switches the story has set by then (the opening's 0 always)
    std::vector<int> tickets;     // ticket slots held by then
    std::vector<Area> blockArea;  // where the search lets blocks go (none: anywhere)
    int shortestPushes;           // the length of the shortest solution
};

inline const std::vector<Placed> kPlaced = {
    {&fitpuzzle::kDoubleBlock, "2001", "200101", {}, {}, {}, 6},
    {&fitpuzzle::kFitBlock, "3000", "300050", {}, {}, {{15, 20, 23, 26}}, 19},
    {&fitpuzzle::kIceBlock, "2000", "200003", {}, {0}, {}, 3},  // the dark-blue ticket of 2001's gate
    {&fitpuzzle::kIceBlock7000, "7000", "700023", {}, {}, {}, 5},
    {&fitpuzzle::kHachiBlock, "9000", "900030", {52, 53, 54, 55}, {}, {}, 4},  // the tower's light switches
};

inline const Placed& placed(const std::string& type) {
    for (const Placed& p : kPlaced)
        if (type == p.layout->typeName) return p;
    return kPlaced.front();
}

inline std::string mapFile(const char* code) {
    return std::string(ZARVA_TEST_DIR) + "/../content/map-2x/" + code + ".tmx";
}

inline blocksolver::Puzzle model(const Placed& placed) {
    blocksolver::Cell entry{0, 0};
    for (const blocksolver::Warp& w : blocksolver::warps(mapFile(placed.map)))
        if (w.ret == std::stoi(std::string(placed.entry).substr(4))) entry = w.cell;
    blocksolver::Puzzle p = blocksolver::stationPuzzle(mapFile(placed.map), *placed.layout, entry);
    if (p.cols == 0 || placed.blockArea.empty()) return p;
    p.blockArea.assign(p.walk.size(), 0);
    for (const Area& a : placed.blockArea)
        for (int r = a.row0; r <= a.row1; ++r)
            for (int c = a.col0; c <= a.col1; ++c) p.blockArea[size_t(p.at(c, r))] = 1;
    return p;
}

}  // namespace stationpuzzle
