// Host: headless game frames of the real first map, one game-loop frame of the busiest station map beside
// the same map emptied, and writing a whole dump as JSON.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "engine/app.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/tmx.h"
#include "game/GameSceneLayer.h"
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

// The station map with the most objects and enemies: its code, its file and the entries of its warps.
struct Busiest {
    std::string code, file;
    std::vector<std::string> entries;  // two-digit entry numbers
};

Busiest busiestMap() {
    Busiest best;
    size_t most = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(ZARVA_SOURCE_CONTENT) + "/map-2x")) {
        const std::string code = entry.path().stem().string();
        auto map = eng::loadTmx(entry.path().string());
        const eng::TmxObjectGroup* events = map ? map->group("event") : nullptr;
        if (code.size() != 4 || !events) continue;
        size_t n = 0;
        for (const char* group : {"object", "enemy"})
            if (const eng::TmxObjectGroup* g = map->group(group)) n += g->objects.size();
        if (n <= most) continue;
        Busiest b{code, entry.path().string(), {}};
        for (const eng::TmxObject& o : events->objects) {
            auto r = o.find("return");
            if (o.at("name") == "warp" && r != o.end() && !r->second.empty() && r->second.size() <= 2)
                b.entries.push_back(std::string(2 - r->second.size(), '0') + r->second);
        }
        if (!b.entries.empty()) most = n, best = b;
    }
    return best;
}

constexpr int kTimedFrames = 600;
constexpr int kQuietMark = 0x5eed;  // the tag of a scene that has been watched

// Opens the map at `mapNo` and lets 240 frames pass (on stage, the map's name gone); then whether the
// player stands for another 600 frames without being caught (a catch builds the scene anew).
bool openQuietly(host::Runner& runner, const std::string& mapNo) {
    GameManager* gm = GameManager::sharedManager();
    gm->gateway = mapNo;
    eng::engine().director().replaceScene(GameSceneLayer::scene());
    runner.frames(240);
    if (!gm->gameScene) return false;
    gm->gameScene->setTag(kQuietMark);
    runner.frames(kTimedFrames);
    return gm->gameScene && gm->gameScene->tag() == kQuietMark;
}

// One frame of the game loop (no drawing) with the player standing at the map's first entry. `furnished`
// false: the same map with its object and enemy groups emptied, so the difference is what they cost.
void gameLoopFrame(benchmark::State& state, bool furnished) {
    eng::setAppDelegate(nullptr);
    eng::resetEngine();
    eng::device().setQuiet(true);
    GameManager::resetForTests();
    const auto dir =
        std::filesystem::temp_directory_path() / ("zarva-bench-loop-" + std::to_string(getpid()));
    const Busiest busiest = busiestMap();
    if (busiest.code.empty()) {
        state.SkipWithError("no station map found");
        return;
    }
    host::Options o;
    o.headless = true;
    o.dataDir = (dir / "data").string();
    std::ostringstream err;
    {
        host::Runner runner(o, host::gameEntries(), err);
        auto start = host::parseScript("frames 1\n");
        if (!start || runner.run(*start) != 0) {
            state.SkipWithError("the game did not start");
            return;
        }
        if (!furnished) {
            // A resource root of its own, searched first, holding the emptied copy.
            std::ifstream in(busiest.file);
            std::string text((std::istreambuf_iterator<char>(in)), {});
            static const std::regex groups(
                "(<objectgroup[^>]*name=\"(object|enemy)\"[^>]*>)[\\s\\S]*?</objectgroup>");
            std::filesystem::create_directories(dir / "root" / "map-2x");
            std::ofstream(dir / "root" / "map-2x" / (busiest.code + ".tmx"))
                << std::regex_replace(text, groups, "$1</objectgroup>");
            std::vector<std::string> roots = eng::files().roots();
            roots.insert(roots.begin(), (dir / "root").string());
            eng::files().setRoots(roots);
        }
        // The first entry where nothing catches the player standing still, so the frames are frames of play.
        std::string mapNo;
        for (const std::string& e : busiest.entries) {
            if (openQuietly(runner, busiest.code + e)) {
                mapNo = busiest.code + e;
                break;
            }
        }
        if (mapNo.empty()) {
            state.SkipWithError("no entry of the map where the player is safe");
            return;
        }
        // Each iteration opens the map afresh and times up to 600 frames of it, one by one; a catch ends
        // the iteration before its frame, since it builds a scene rather than playing one.
        GameManager* gm = GameManager::sharedManager();
        int64_t caught = 0, played = 0;
        double seconds = 0;
        size_t objects = 0, enemies = 0;
        for (auto _ : state) {
            openQuietly(runner, mapNo);
            const GameSceneLayer* scene = gm->gameScene;
            objects = scene->objects.size(), enemies = scene->enemies.size();
            double spent = 0;
            for (int i = 0; i < kTimedFrames; ++i) {
                const auto t0 = std::chrono::steady_clock::now();
                runner.frames(1);
                const auto t1 = std::chrono::steady_clock::now();
                if (gm->gameScene != scene || scene->tag() != kQuietMark) {
                    ++caught;
                    break;
                }
                spent += std::chrono::duration<double>(t1 - t0).count();
                ++played;
            }
            state.SetIterationTime(spent);
            seconds += spent;
        }
        state.counters["caught"] = double(caught);
        state.counters["us/frame"] = played ? seconds / double(played) * 1e6 : 0;
        state.SetLabel(mapNo + ": " + std::to_string(objects) + " objects, " + std::to_string(enemies) +
                       " enemies");
    }
    eng::setAppDelegate(nullptr);
    eng::resetEngine();
    GameManager::resetForTests();
    std::filesystem::remove_all(dir);
}

void BM_GameLoopBusiestMap(benchmark::State& state) {
    gameLoopFrame(state, true);
}
BENCHMARK(BM_GameLoopBusiestMap)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

void BM_GameLoopEmptiedMap(benchmark::State& state) {
    gameLoopFrame(state, false);
}
BENCHMARK(BM_GameLoopEmptiedMap)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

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
