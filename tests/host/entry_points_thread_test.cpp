// The game's native entry points called from host threads while the main thread runs frames (run under TSan).
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <sstream>
#include <thread>
#include <vector>

#include "engine/app.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "host/game_entries.h"
#include "host/runner.h"
#include "platform/NativeEntry.h"
#include "state/GameManager.h"

TEST(EntryPointsThread, AnswersFromOtherThreadsWhileFramesRun) {
    eng::resetEngine();
    eng::device().setQuiet(true);
    GameManager::resetForTests();
    const auto dir = std::filesystem::temp_directory_path() / ("zarva-threads-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    host::Options o;
    o.headless = true;
    o.dataDir = dir.string();
    std::ostringstream err;
    {
        host::Runner runner(o, host::gameEntries(), err);
        auto toTitle = host::parseScript("frames 150\n");
        ASSERT_EQ(runner.run(*toTitle), 0) << err.str();
        // The host only ever answers a game that has long been running: the state exists by then.
        GameManager::sharedManager();

        std::atomic<bool> stop{false};
        std::vector<std::thread> hosts;
        hosts.emplace_back([&] {
            while (!stop) takeReword();
        });
        hosts.emplace_back([&] {
            for (int i = 0; !stop; ++i) setMovieError(i & 1);
        });
        hosts.emplace_back([&] {
            for (int i = 0; !stop; ++i) checkAppInstall(i & 1);
        });
        hosts.emplace_back([&] {
            // The review answer also writes the settings store, as the main thread's saves do.
            for (int i = 0; i < 50; ++i) jniSetReviewCnt(i % 3);
        });
        runner.frames(240);
        stop = true;
        for (auto& t : hosts) t.join();
        EXPECT_EQ(GameManager::sharedManager()->reviewStatus.load(), 1000);  // the last answer, 49 % 3 = 1
        EXPECT_EQ(eng::engine().director().frame(), 390u);
    }
    eng::setAppDelegate(nullptr);
    eng::resetEngine();
    GameManager::resetForTests();
    std::filesystem::remove_all(dir);
}
