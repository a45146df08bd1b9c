// Test world for switches and puzzles: the game scene's test world with the pictures of the raisable blocks
// and the floor switches, and a few questions about what stands on the map.
#pragma once

#include <algorithm>
#include <string>

#include "engine/audio.h"
#include "module/game/game_env.h"

class PuzzleTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        for (const char* c : {"r", "b"})
            for (const char* s : {"up", "middle", "down"})
                addFrame(std::string("block_") + s + "_" + c + ".png", 64, 64);
        for (const char* f : {"switch_off.png", "switch_on.png"}) addFrame(f, 64, 64);
    }
    // Whether `o` is in the scene's `objects`.
    bool placed(const SDObject* o) const {
        return std::any_of(scene()->objects.begin(), scene()->objects.end(),
                           [&](const auto& p) { return p.get() == o; });
    }
    // How often `sound` has been played so far.
    static int played(const std::string& sound) {
        const auto& all = eng::engine().audio().effectsPlayed();
        return int(std::count(all.begin(), all.end(), sound));
    }
    void clearSwitches() {
        for (int i = 0; i < 100; ++i) gm()->setEvSwitch(i, 0);
    }
};
