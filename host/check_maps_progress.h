// Map checker: walks the story's steps over every map and reports the step the player cannot reach.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/tmx.h"

// Walks mapstory::steps() from "300050" over `maps` (map code -> map) and calls fault(map code, what) once
// for each step whose cell cannot be reached, each arrival the story brings the player to with no step off,
// and each warp the player can come to only by passing through other stairs.
void checkProgress(const std::map<std::string, eng::TmxMap>& maps,
                   const std::function<void(const std::string&, const std::string&)>& fault);
