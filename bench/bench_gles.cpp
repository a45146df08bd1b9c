// Drawing a frame of the busiest station map (4000, the mall with its mice, reached by the story replay)
// with the GL ES backend on Mesa's llvmpipe beside the software rasteriser, each frame read back.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/app.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/gles/headless_gles.h"
#include "engine/soft_render.h"
#include "host/game_entries.h"
#include "host/runner.h"
#include "state/GameManager.h"

namespace {

// The story replay up to where it stands in the mall with five mice about.
std::string intoTheMall() {
    std::ifstream in(std::string(ZARVA_SOURCE_CONTENT) + "/../replays/story-en.txt");
    std::string out, line;
    for (int i = 0; i < 5700 && std::getline(in, line); ++i) out += line + "\n";
    return out + "expect game.map.code == \"4000\"\n";
}

void busiestFrame(benchmark::State& state, bool gl) {
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);  // llvmpipe, as the tests draw
    eng::setAppDelegate(nullptr);
    eng::resetEngine();
    eng::device().setQuiet(true);
    GameManager::resetForTests();
    const auto dir =
        std::filesystem::temp_directory_path() / ("zarva-bench-gles-" + std::to_string(getpid()));
    host::Options o;
    o.headless = true;
    o.dataDir = (dir / "data").string();
    std::ostringstream err;
    {
        host::Runner runner(o, host::gameEntries(), err);
        auto script = host::parseScript(intoTheMall());
        if (!script || runner.run(*script) != 0) {
            state.SkipWithError("the replay did not reach the mall");
            return;
        }
        std::unique_ptr<eng::RenderBackend> backend;
        if (gl)
            backend = eng::HeadlessGles::make();
        else
            backend = std::make_unique<eng::SoftRenderBackend>(640, 1136);
        if (!backend) {
            state.SkipWithError("no GL ES context can be made here");
            return;
        }
        eng::Director& d = eng::engine().director();
        eng::Image frame;
        for (auto _ : state) {
            d.render(*backend);
            backend->readPixels(frame);  // for GL the wait for the frame to be done, too
            benchmark::DoNotOptimize(frame.rgba.data());
        }
    }
    eng::setAppDelegate(nullptr);
    eng::resetEngine();
    GameManager::resetForTests();
    std::filesystem::remove_all(dir);
}

void BM_BusiestMapFrameSoft(benchmark::State& state) {
    busiestFrame(state, false);
}
BENCHMARK(BM_BusiestMapFrameSoft)->Unit(benchmark::kMillisecond);

void BM_BusiestMapFrameGles(benchmark::State& state) {
    busiestFrame(state, true);
}
BENCHMARK(BM_BusiestMapFrameGles)->Unit(benchmark::kMillisecond);

}  // namespace
