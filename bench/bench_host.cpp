// Host: headless game frames of the real first map, and writing a whole dump as JSON.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>

#include "engine/app.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "host/dump.h"
#include "host/game_entries.h"
#include "host/runner.h"
#include "state/GameManager.h"

namespace {

// The game walked from the title into its first map, as a flow test would, then frames of play.
void BM_HeadlessGameFrames(benchmark::State& state) {
    eng::setAppDelegate(nullptr);
    eng::resetEngine();
    eng::device().setQuiet(true);
    GameManager::resetForTests();
    const auto dir = std::filesystem::temp_directory_path() / ("zarva-bench-" + std::to_string(getpid()));
    host::Options o;
    o.headless = true;
    o.dataDir = dir.string();
    std::ostringstream err;
    {
        host::Runner runner(o, host::gameEntries(), err);
        auto intro = host::parseScript(
            "frames 150\ntap 160 153\nframes 200\n"
            "tap 160 284\nframes 90\ntap 160 284\nframes 90\ntap 160 284\nframes 90\n"
            "tap 160 284\nframes 90\ntap 160 284\nframes 300\nkey right on\n");
        if (!intro || runner.run(*intro) != 0) {
            state.SkipWithError("the game did not start");
            return;
        }
        for (auto _ : state) runner.frames(60);
        state.SetItemsProcessed(state.iterations() * 60);
        state.counters["frames/s"] =
            benchmark::Counter(double(state.iterations() * 60), benchmark::Counter::kIsRate);
        state.SetLabel(runner.dump().find("scene")->asString());
    }
    eng::setAppDelegate(nullptr);
    eng::resetEngine();
    GameManager::resetForTests();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_HeadlessGameFrames)->Unit(benchmark::kMillisecond);

// A dump of a busy log and host list, built and written as text (what every dump and expect does).
void BM_DumpWrite(benchmark::State& state) {
    eng::resetEngine();
    eng::device().setQuiet(true);
    for (int i = 0; i < 200; ++i)
        eng::device().log("line " + std::to_string(i) + " \"quoted\" \xe6\x97\xa5\xe6\x9c\xac");
    std::vector<host::HostCommand> sent(50,
                                        host::HostCommand{"screenShot", "/data/screenshot.jpg@shared text"});
    for (auto _ : state) benchmark::DoNotOptimize(host::makeDump(sent).write());
    eng::resetEngine();
}
BENCHMARK(BM_DumpWrite)->Unit(benchmark::kMicrosecond);

}  // namespace
