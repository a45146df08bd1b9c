// A window with no display and no sound device: one log line for each, and the game keeps running.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/engine.h"
#include "host/window.h"
#include "test_scene.h"

namespace fs = std::filesystem;

// Opens a window under SDL driver names that give neither screen nor sound, runs ten iterations on
// made-up times, and counts the matching lines in the engine's log.
TEST(WindowDevices, NoDisplayAndNoSoundEachLogOneLineAndTheGameRuns) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    const fs::path dir = fs::temp_directory_path() / ("zarva-devices-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    eng::resetEngine();
    eng::device().setQuiet(true);
    host::Options o;
    o.dataDir = dir.string();
    {
        host::Window w(o, testgame::entries());
        ASSERT_TRUE(w.open());
        for (int i = 0; i < 10; ++i) w.iterate(100 + i / 60.0);
        EXPECT_GT(w.steps(), 0u);
        int display = 0, audio = 0;
        for (const std::string& line : eng::device().recentLog()) {
            // rfind with position 0 matches only at the start of the line, and the bool adds 0 or
            // 1.
            display += line.rfind("display: no display", 0) == 0;
            audio += line.rfind("audio: no audio device", 0) == 0;
        }
        EXPECT_EQ(display, 1);
        EXPECT_EQ(audio, 1);
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The inner block has already destroyed the window, so the engine is reset and the folder
    // removed with nothing using them.
    eng::resetEngine();
    fs::remove_all(dir);
}
