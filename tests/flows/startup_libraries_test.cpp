// What a run loads: the window's and HTTP's libraries (SDL, its sound and display libraries, libcurl) only
// when a window opens or a request is made, so the runner, the map check and map pictures start without
// them. Read from the dynamic loader's own report (LD_DEBUG=libs).
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>

#include "flows/runner_util.h"

using flows::ScriptRun;

namespace {

const std::regex kWindowOrNetwork(
    "calling init: [^\\n]*(libSDL2|libasound|libpulse|libX11|libwayland|libcurl|"
    "libgnutls|zarva-window\\.so|zarva-http\\.so)[^\\n]*");

// The libraries of those the loader started for this run (its stderr, LD_DEBUG set around the run).
std::vector<std::string> windowOrNetworkLibraries(const std::string& err) {
    std::vector<std::string> found;
    for (std::sregex_iterator it(err.begin(), err.end(), kWindowOrNetwork), end; it != end; ++it)
        found.push_back(it->str());
    return found;
}

}  // namespace

TEST(StartupLibraries, OnlyAWindowOrARequestLoadsTheirLibraries) {
    const std::string maps = std::string(ZARVA_BINARY_DIR) + "/content/map-2x";
    const std::string maker = "file://" + std::string(ZARVA_BINARY_DIR) + "/content/maker/";
    const struct Case {
        const char* what;
        std::string script;
        std::vector<std::string> args;
        const char* loads;  // "" for none of them
    } cases[] = {
        {"--version", "", {"--version"}, ""},
        {"--check-maps", "", {"--check-maps"}, ""},
        {"--render-map", "", {"--render-map", maps + "/1000.tmx", "--out", "map.png"}, ""},
        {"a headless game", "frames 200\n", {}, ""},
        {"a headless game asking the maker's server",
         "frames 200\n",
         {"--maker-server", maker},
         "zarva-http.so"},
    };
    setenv("LD_DEBUG", "libs", 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptRun run;
        EXPECT_EQ(run.run(c.script, c.args), 0)
            << run.err().substr(run.err().size() - std::min<size_t>(run.err().size(), 2000));
        const auto loaded = windowOrNetworkLibraries(run.err());
        if (*c.loads == 0) {
            EXPECT_TRUE(loaded.empty()) << loaded.front();
        } else {
            EXPECT_TRUE(std::any_of(loaded.begin(), loaded.end(),
                                    [&](const std::string& l) { return l.find(c.loads) != l.npos; }))
                << c.loads << " was not loaded";
            for (const std::string& l : loaded) EXPECT_EQ(l.find("SDL2"), l.npos) << l;
        }
    }
    unsetenv("LD_DEBUG");
}
