// Engine set-up shared by the window and the headless runner: resource roots, data folder, language, clocks.
#pragma once

#include <string>
#include <vector>

#include "host/options.h"

namespace host {

// Resource roots in search order: --resources, then the generated content, then the committed content.
std::vector<std::string> resourceRoots(const Options& o);

// Applies the options to the current engine context. `headless` runs default to English, seed 1 and a fixed
// clock so that a script gives the same dump every time.
void configureEngine(const Options& o, bool headless);

// Requests go out for real in the window; in headless runs and recorded window sessions (which replay
// headless) only to a maker's server given on the command line, so a run never depends on the network by
// surprise.
bool networkOn(const Options& o, bool headless);
// In those runs every answer lands on the frame after its request: call before each frame. Each request's
// own deadline bounds the wait (the house ad's: 7 s).
void awaitAnswers(const Options& o, bool headless);

constexpr double kHeadlessClock = 1767225600;  // 2026-01-01 00:00 UTC, the fixed clock of headless runs

}  // namespace host
