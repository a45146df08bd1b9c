// Whole-map pictures drawn by the game's own tile renderer, one picture pixel per map pixel.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "engine/image.h"
#include "engine/result.h"
#include "host/options.h"

namespace host {

// Draws every visible tile layer of the map at `path` (a file, or a name under the current engine's
// resource roots) as the editor shows it: file order, layer opacity, tile flips, on a see-through
// background. Layers named in `hidden` are left out; object groups are never drawn. Uses the current
// engine context (its director's sizes are set to the map's); the error names the file and the cause.
eng::Result<eng::Image> renderMap(const std::string& path, const std::vector<std::string>& hidden = {});

// zarva --render-map MAP --out PNG [--hide-layer NAME]... [--resources DIR]: 0 when the picture is
// written, else 1 with one line on `err`.
int renderMapCommand(const Options& o, std::ostream& err);

}  // namespace host
