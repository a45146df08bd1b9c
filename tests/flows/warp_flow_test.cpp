// Walking the real station through its warps: from the first floor to the overview and on to the floor
// below, each warp through the warp screen, with the music each map asks for.
#include <gtest/gtest.h>

#include <map>

#include "flows/game_save.h"
#include "flows/runner_util.h"
#include "flows/station_walk.h"
#include "state/GameManager.h"

using flows::ScriptRun;
using namespace flows::walking;

namespace {

// A saved story standing on `mapNumber`, the opening and the mall's camera tour already seen, the green
// ticket of the gate before the stairs down held.
void saveAt(const ScriptRun& run, const std::string& mapNumber) {
    flows::withSave(run, [&](GameManager& g) {
        g.setEvSwitch(0, 1);
        g.setEvSwitch(7, 1);
        g.setEvSwitch(10, 1);
        g.setTicket(2);
        g.gateway = mapNumber;
        g.saveGameData();
    });
}

}  // namespace

TEST(WarpFlow, FromTheFirstFloorOverTheOverviewAndBackThenToTheFloorBelow) {
    const eng::TmxMap first = loadMap("3000"), overview = loadMap("0000"), below = loadMap("4000");
    const Cell start = warpCell(first, "return", "50"), toOverview = warpCell(first, "go", "000022");
    const Cell back = warpCell(first, "return", "22"), toBelow = warpCell(first, "go", "400003");
    const Cell onOverview = warpCell(overview, "return", "22"), downstairs = warpCell(below, "return", "3");
    const std::vector<std::string> belowWalk = route(first, back, toBelow);
    ASSERT_FALSE(belowWalk.empty());

    ScriptRun run;
    saveAt(run, "300050");
    auto at = [](const char* code, Cell c) {
        return "expect scene == GameSceneLayer\nexpect game.map.code == \"" + std::string(code) +
               "\"\nexpect game.player.x == " + std::to_string(c.col * 32 + 16) +
               "\nexpect game.player.y == " + std::to_string(c.row * 32 + 16) + "\n";
    };
    // The overview's arrival point is its warp back: stepping off and on again takes it.
    const std::string script =
        "frames 120\n" + flows::kTapStart + "frames 200\n" + at("3000", start) +
        "expect music.file == stage1.mp3\n" + walk(route(first, start, toOverview)) +
        "frames 36\nexpect scene == WarpSceneLayer\nframes 160\n" + at("0000", onOverview) +
        "expect music.file == stage1.mp3\n" +
        walk(route(overview, onOverview, offCell(overview, onOverview))) +
        walk(route(overview, offCell(overview, onOverview), onOverview)) + "frames 200\n" + at("3000", back) +
        walk(belowWalk) + "frames 200\n" + at("4000", downstairs) +
        "expect music.file == stage3.mp3\nexpect music.playing == true\ndump below.json\n";
    ASSERT_EQ(run.run(script), 0) << run.err();
    const host::Json dump = run.dump("below.json");
    EXPECT_EQ(dump.find("game")->find("waitCount")->asInt(), 0);
    // Facing the way the player stepped onto the warp.
    const std::map<std::string, int> facing = {{"up", 2}, {"down", 1}, {"left", 3}, {"right", 4}};
    EXPECT_EQ(dump.find("game")->find("player")->find("direction")->asInt(), facing.at(belowWalk.back()));

    // The save the last map wrote: the way back leads to the first floor's warp, not to the overview.
    flows::withSave(run, [](GameManager& g) {
        EXPECT_EQ(g.gateway, "400003");
        EXPECT_EQ(g.gatewayLast, "300022");
    });
}
