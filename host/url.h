// Opening addresses in the user's browser: only http(s), started with an argument vector, never a shell.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace host {

// True for http:// or https:// with a host and nothing but URL characters (no spaces, controls or quotes).
bool isOpenableUrl(const std::string& url);
// True for a file:// page of the maker's content shipped with the game (the default maker's server),
// with URL characters only and no "..": the one kind of file the host opens.
bool isShippedMakerPage(const std::string& url);

// Starts argv[0] (looked up in PATH) with these arguments, output to /dev/null; the child's pid or -1.
pid_t spawnProcess(const std::vector<std::string>& argv);

// Starts a detached program and reaps it when it ends; false (and one log line) when it could not start.
bool spawnDetached(const std::vector<std::string>& argv);

}  // namespace host
