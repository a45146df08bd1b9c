// Map checker: finds the faults in the packaged maps that would otherwise only show up in play.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// The type names the object and enemy factories accept. The maps are checked against them only when the
// caller has them; without them the checker says so once and skips that check.
struct MapVocabulary {
    std::vector<std::string> objects;
    std::vector<std::string> enemies;
};

// Checks every map of <resourceRoot>/map-2x and the world map; prints one line per fault to out and returns
// how many it found (0 = the maps are sound).
int checkMaps(const std::string& resourceRoot, std::ostream& out);
// The same for resource roots laid over each other as the game searches them: each map file from the
// first root that has it (`--resources DIR` over the shipped content).
int checkMaps(const std::vector<std::string>& roots, std::ostream& out, const MapVocabulary& names);
