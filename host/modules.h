// The desktop's shared modules, loaded when first used: the window (zarva-window.so: SDL's video, drawing
// and sound) and HTTP (zarva-http.so: libcurl), so that a run that needs neither loads none of their
// libraries.
#pragma once

#include <memory>
#include <string>

#include "host/game_entries.h"
#include "host/options.h"

namespace eng {
class HttpBackend;
}

namespace host {

// The address of `symbol` in "zarva-NAME.so", loaded once (beside the executable in a build tree, else in
// the installed tree's module folder); null with `why` set when the module or the symbol cannot be had.
void* moduleSymbol(const std::string& name, const char* symbol, std::string& why);

// Plays in the window until it is closed; the process exit code. Without the window module: one line on
// standard error, exit code 1.
int runWindow(const Options& options, const NativeEntries& entries);

// libcurl's HTTP, loaded at the first request. Without the HTTP module every request fails at once, with
// one log line the first time.
std::unique_ptr<eng::HttpBackend> lazyNetwork();

// The modules' entry points.
using WindowRun = int (*)(const Options* options, const NativeEntries* entries);
using MakeHttp = eng::HttpBackend* (*)();
inline constexpr const char* kWindowRun = "zarva_window_run";
inline constexpr const char* kMakeHttp = "zarva_make_http";

}  // namespace host
