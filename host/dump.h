// The state dump of the headless runner: fixed engine sections plus sections the game registers by name.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "host/host_channel.h"
#include "host/json.h"

namespace host {

using DumpSection = std::function<Json()>;

// Adds a top-level section, written after the fixed ones in the order registered. A name already taken
// (or a fixed section's) is refused with one log line.
bool registerDumpSection(const std::string& name, DumpSection fn);
void unregisterDumpSection(const std::string& name);

// Registers the game's own sections (progress state, the game scene); one line each, in dump_sections.cpp.
// The first dump of the process calls it.
void registerGameDumpSections();

// frame, scene, transition, layers, texts, host, sounds, music, log, focus (the keyboard focus, as the
// caller's Focus dumps it), then the registered sections.
Json makeDump(const std::vector<HostCommand>& hostCommands, Json focus = {});

}  // namespace host
