// Cell events through the real game: a chain of slides, and a flagger lying under a warp.
#include <gtest/gtest.h>

#include "flows/game_save.h"
#include "flows/runner_util.h"
#include "state/GameManager.h"

using flows::ScriptRun;

namespace {

const std::string kEvents = std::string(ZARVA_TEST_DIR) + "/module/game/fixtures/events";

// A saved game at `mapNumber` of the event fixtures, the opening seen, then Start and into the game.
int startAt(ScriptRun& run, const char* mapNumber, const std::string& then) {
    flows::withSave(run, [&](GameManager& g) {
        g.setEvSwitch(0, 1);
        g.gateway = mapNumber;
        g.saveGameData();
    });
    const std::string script =
        "frames 120\n" + flows::kTapStart + "frames 200\nexpect scene == GameSceneLayer\n" + then;
    return run.run(script, {"--resources", kEvents});
}

}  // namespace

TEST(TileEventsFlow, OneStepOntoASlideGlidesThroughTheWholeChain) {
    ScriptRun run;
    // One held frame starts the step; the slides carry on with no key: a step, seven slides of 8 frames.
    ASSERT_EQ(startAt(run, "993201",
                      "expect game.player.x == 48\nexpect game.player.y == 176\n"
                      "key right on\nframes 1\nkey right off\nframes 15\n"
                      "expect game.player.x == 80\n"
                      "frames 55\n"
                      "expect game.player.moveState == 1\n"
                      "frames 1\n"
                      "expect game.player.moveState == 0\n"
                      "expect game.player.x == 80\nexpect game.player.y == 144\n"
                      "expect game.player.direction == 4\n"
                      "frames 30\n"
                      "expect game.player.x == 80\nexpect game.player.y == 144\n"),
              0)
        << run.err();
}

TEST(TileEventsFlow, AFlaggerUnderAWarpIsSetBeforeTheWarpLeaves) {
    ScriptRun run;
    ASSERT_EQ(startAt(run, "993001",
                      "expect state.eventSwitches[58] == 0\n"
                      "key right on\nframes 20\nkey right off\nframes 20\n"
                      "expect state.eventSwitches[58] == 1\n"
                      "expect state.gateway == \"993102\"\n"
                      "frames 200\n"
                      "expect game.map.code == \"9931\"\n"
                      "expect game.player.x == 208\nexpect game.player.y == 176\n"),
              0)
        << run.err();
}
