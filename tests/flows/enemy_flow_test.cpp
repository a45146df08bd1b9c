// Enemies through the real game on the station's own maps: the ghost of the north side of B3 catches the
// player, who is carried off and starts the map again from where it came in, nothing of the progress lost.
#include <gtest/gtest.h>

#include "flows/game_save.h"
#include "flows/runner_util.h"
#include "flows/station_walk.h"
#include "state/GameManager.h"

using flows::ScriptRun;
namespace walking = flows::walking;

// Both tests prepare a save at a map entry, go through the title and walk the player by scripted
// keys. The first computes its route to the ghost from the map file, dumps the catch and then the
// restarted map, and finally reads the save again. The second plays a fixed list of steps and
// succeeds by arriving on the next map. Progress is written before the run and checked after it,
// because the game itself runs in another process.
TEST(EnemyFlow, TheGhostOfB3CatchesThePlayerAndTheMapStartsAgain) {
    ScriptRun run;
    flows::withSave(run, [](GameManager& g) {
        g.setEvSwitch(0, 1);
        g.setEvSwitch(16, 1);
        g.setTicket(4);
        g.gateway = "600019";
        g.saveGameData();
    });
    const eng::TmxMap map = walking::loadMap("6000");
    // The gateway joins a four-digit map code and a two-digit entry: "600019" is map 6000, entry
    // 19. The same entry is looked up here to know where the player must reappear.
    const walking::Cell entry = walking::warpCell(map, "return", "19");
    walking::Cell ghost{};
    for (const eng::TmxObject& o : map.group("enemy")->objects)
        if (walking::field(o, "name") == "ghost") ghost = walking::cellsOf(o).front();
    std::vector<std::string> keys = walking::route(map, entry, ghost);
    // An empty route has no last key, so back() and pop_back() below depend on this check.
    ASSERT_FALSE(keys.empty());
    // The last step is played by hand: the key is held for 8 frames, about half a cell at 2 points
    // a frame, so the dump falls inside the catch and not after it.
    const std::string last = keys.back();
    keys.pop_back();
    const std::string script = "frames 120\n" + flows::kTapStart +
                               "frames 200\n"
                               "expect game.map.code == \"6000\"\n"
                               "expect game.enemies[0].class == \"Ghost\"\n" +
                               walking::walk(keys) + "key " + last + " on\nframes 8\nkey " + last +
                               " off\n"
                               "dump caught.json\n"
                               "shot caught.png\n"
                               "frames 60\n"
                               "shot carried.png\n"
                               "frames 200\n"
                               "dump again.json\n";
    ASSERT_EQ(run.run(script), 0) << run.err();

    const host::Json caught = run.dump("caught.json");
    const host::Json* game = caught.find("game");
    // The dump has a game part only while a game scene runs, and the lines below read through this
    // pointer.
    ASSERT_NE(game, nullptr);
    // State 3 is neither standing (0) nor walking (1), and the wait count of 999 shows that the
    // game is holding the player.
    EXPECT_EQ(game->find("player")->find("moveState")->asInt(), 3);
    EXPECT_EQ(game->find("waitCount")->asInt(), 999);
    const host::Json* enemy = &game->find("enemies")->items().at(0);
    EXPECT_EQ(enemy->find("class")->asString(), "Ghost");
    EXPECT_EQ(enemy->find("collision")->asInt(), 0);  // catching

    const host::Json again = run.dump("again.json");
    EXPECT_EQ(again.find("scene")->asString(), "GameSceneLayer");
    const host::Json* player = again.find("game")->find("player");
    // Positions are cell centres on a 32-point grid: column 1 gives 1 * 32 + 16 = 48.
    EXPECT_EQ(player->find("x")->asReal(), entry.col * 32 + 16);
    EXPECT_EQ(player->find("y")->asReal(), entry.row * 32 + 16);
    EXPECT_EQ(player->find("moveState")->asInt(), 0);
    // Still one enemy: starting the map again must not add a second ghost to the first.
    EXPECT_EQ(again.find("game")->find("enemies")->size(), 1u);
    // These are the values saved before the run, so being caught has changed neither the place nor
    // the switch nor the ticket.
    flows::withSave(run, [](GameManager& g) {
        EXPECT_EQ(g.gateway, "600019");
        EXPECT_EQ(g.checkEvSwitch(16), 1);
        EXPECT_EQ(g.checkTicket(4), 1);
    });
}

TEST(EnemyFlow, TheEastSideOfB1IsCrossedPastItsStepCopyingGhosts) {
    ScriptRun run;
    flows::withSave(run, [](GameManager& g) {
        g.setEvSwitch(0, 1);
        // Map 4001, entry 8. The key list is valid from this entry only, and since the ghosts
        // answer the player's steps, changing one key also shifts where they stand for the later
        // ones.
        g.gateway = "400108";
        g.saveGameData();
    });
    // From the west stairs to the stairs down to 5001, the two ghosts kept off the cells next to the player.
    const std::vector<std::string> keys = {
        "right", "down",  "down",  "down",  "down",  "down",  "right", "right", "right", "right", "right",
        "right", "right", "right", "right", "right", "up",    "up",    "right", "up",    "right", "up",
        "right", "right", "down",  "down",  "down",  "down",  "down",  "down",  "down",  "down",  "down",
        "down",  "right", "down",  "down",  "down",  "down",  "down",  "down",  "right", "right", "right",
        "right", "right", "right", "right", "right", "right", "right", "right", "right", "right", "right",
        "right", "right", "right", "right", "right", "right", "right", "right", "right"};
    const std::string script = "frames 120\n" + flows::kTapStart +
                               "frames 200\n"
                               "expect game.map.code == \"4001\"\n"
                               "expect game.enemies[0].class == \"RogueGhost\"\n"
                               "expect game.enemies[1].class == \"RogueGhostRev\"\n" +
                               walking::walk(keys) +
                               "frames 200\n"
                               "dump below.json\n";
    ASSERT_EQ(run.run(script), 0) << run.err();
    const host::Json below = run.dump("below.json");
    // Without a game part the test stops here and names the scene it found instead.
    ASSERT_NE(below.find("game"), nullptr) << below.find("scene")->asString();
    // Reaching 5001 also proves that no ghost caught the player, as a catch would have started
    // 4001 again.
    EXPECT_EQ(below.find("game")->find("map")->find("code")->asString(), "5001");
}
