// The command line of zarva: what it accepts, its help text, and the one-line errors for bad input.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/result.h"
#include "host/start_map.h"

namespace host {

struct Options {
    std::string dataDir;    // writable directory; empty = the engine's default
    std::string lang;       // "ja" or "en"; empty = from the locale
    std::string resources;  // an extra resource root searched before the shipped content
    // The maker's server for this run (http(s):// or file:///); empty = the setting or the shipped files.
    // Headless runs use the network only when it is given.
    std::string makerServer;
    bool fullscreen = false;
    bool integerScale = false;  // draw at whole pixels per design point
    int scale = 0;              // window size as a multiple of the design size; 0 = remembered or 640 × 1136
    bool mute = false;
    // --renderer: "soft" (our rasteriser), "gl" (GL ES 2); empty = the window's SDL renderer, headless soft.
    std::string renderer;
    bool videoFails = false;  // --host-video fail: every rewarded video fails to play
    std::string record;       // write the window session as a runner script
    bool headless = false;
    std::string script;
    std::optional<uint64_t> seed;
    std::optional<double> clock;  // fixed wall clock, seconds
    bool checkMaps = false;
    bool mapKinds = false;                // --map-kinds: print what maps may place, as JSON, and exit
    std::string renderMap;                // --render-map: the map to draw into renderOut, then exit
    std::string renderOut;                // --out
    std::vector<std::string> hideLayers;  // --hide-layer, repeatable: layers --render-map leaves out
    std::optional<MapStart> startMap;     // --start-map CODE[:ENTRY], with --free's rules
    bool freeRules = false;               // --free
    bool help = false;
    bool version = false;  // --version: print ZARVA_VERSION and exit
};

// argv without the program name. The error is one line naming the option and what is wrong.
eng::Result<Options> parseOptions(const std::vector<std::string>& args);

std::string helpText();

}  // namespace host
