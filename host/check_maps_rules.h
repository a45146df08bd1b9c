// The fixed facts the map checker holds the maps to: map codes, keys, start points and puzzle footprints.
#pragma once

#include <string>
#include <vector>

namespace maprules {

struct Cell {
    int dx, dy;  // tiles from the object, +y up
};

// Cells a map object builds pieces on, at fixed offsets from its own cell; all must be walkable.
struct Footprint {
    const char* name;  // object type name as in the map files
    std::vector<Cell> cells;
};

const std::vector<std::string>& mapCodes();     // every map the game names, "0000" to "9003"
const std::vector<std::string>& starKeys();     // map code + two-digit star number
const std::vector<std::string>& dropKeys();     // map code + two-digit drop number
const std::vector<std::string>& gateKeys();     // map numbers where free mode starts at a ticket gate
const std::vector<std::string>& codeEntries();  // map numbers reached by the game's code, not by a warp
const std::vector<std::string>& worldLayers();  // the world map's area layers
const std::vector<int>& placedCrystals();
const std::vector<std::string>& gateVariants();  // "param" values that make any object entry a ticket gate //
                                                 // crystals that stand on maps (one comes out of a statue)
const std::vector<Footprint>& footprints();

// Maps an object type leads to without a warp (the crack drops the player into B2).
struct CodeLink {
    const char* object;
    const char* mapNumber;
};
const std::vector<CodeLink>& codeLinks();

}  // namespace maprules
