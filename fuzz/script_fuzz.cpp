// Fuzz target: the runner's script reader, and a script that reads, if short, played against the real
// game headless (its dumps and shots go to the scratch folder).
#include <cstdint>
#include <sstream>
#include <string>

#include "engine/app.h"
#include "engine/engine.h"
#include "fuzz_files.h"
#include "host/game_entries.h"
#include "host/runner.h"
#include "host/script.h"
#include "state/GameManager.h"

namespace {

constexpr long kMaxFrames = 600;  // a run longer than ten game seconds is only read

bool shortEnough(const std::vector<host::ScriptCommand>& commands) {
    long frames = 0;
    for (const auto& c : commands) {
        if (c.kind == host::ScriptCommand::Kind::Frames) frames += c.count;
        if (c.count < 0 || frames > kMaxFrames) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto commands = host::parseScript(std::string(reinterpret_cast<const char*>(data), size));
    if (!commands || !shortEnough(*commands)) return 0;
    const std::string& dir = fuzz::scratch();
    for (auto& c : *commands) {
        if (c.kind == host::ScriptCommand::Kind::Dump || c.kind == host::ScriptCommand::Kind::Shot)
            c.text = dir + "/out";
    }
    GameManager::resetForTests();
    eng::resetEngine();
    eng::device().setQuiet(true);
    host::Options options;
    options.headless = true;
    options.dataDir = dir + "/data";
    options.script = "fuzz.txt";
    std::ostringstream err;
    {
        host::Runner runner(options, host::gameEntries(), err);
        runner.run(*commands);
    }
    eng::setAppDelegate(nullptr);
    GameManager::resetForTests();
    eng::resetEngine();
    return 0;
}
