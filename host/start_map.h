// --start-map: a map maker's or tester's start on one map and entry, with the progress of a save played on a
// scratch copy of it.
#pragma once

#include <string>

#include "engine/result.h"

namespace host {

struct MapStart {
    std::string code;   // the map code, four digits (its file is CODE.tmx)
    std::string entry;  // two digits; empty: the map's first warp entry
    bool free = false;  // free-mode rules (--free)
};

// "CODE[:ENTRY]". The error says what is wrong with the text.
eng::Result<MapStart> parseMapStart(const std::string& text);

// Puts the running game on the map at its entry (a warp's return number, or in free mode also a star's):
// "" when it did, else one line saying why not (no such map, no such entry, the entries it has).
std::string startOnMap(const MapStart& start);

// A fresh temporary folder holding copies of the files directly inside `from` (none when it does not
// exist); its path, or the error.
eng::Result<std::string> scratchCopy(const std::string& from);

}  // namespace host
