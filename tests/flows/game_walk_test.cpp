// Walking on a small map through the real game: title, continue, the keyboard's right key, the game dump.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "flows/game_save.h"
#include "flows/runner_util.h"
#include "state/GameManager.h"

using flows::ScriptRun;

namespace {

// A saved game standing on entry 1 of the fixture map 9900 (10 x 10), the story opening already seen.
void saveAtFixtureMap(const ScriptRun& run) {
    flows::withSave(run, [](GameManager& g) {
        g.setEvSwitch(0, 1);
        g.gateway = "990001";
        g.direct = 1;
        g.saveGameData();
    });
}

const std::string kFixtures = std::string(ZARVA_TEST_DIR) + "/module/game/fixtures";

}  // namespace

TEST(GameWalk, TheRightKeyWalksOneCellAndTheWallStopsTheNext) {
    ScriptRun run;
    saveAtFixtureMap(run);
    const std::string script =
        "frames 120\n"
        "expect scene == TitleSceneLayer\n" +
        flows::kTapStart +
        "frames 200\n"
        "expect scene == GameSceneLayer\n"
        "expect game.map.code == \"9900\"\n"
        "expect game.player.x == 48\n"
        "key right on\n"
        "frames 8\n"
        "dump mid.json\n"
        "frames 40\n"
        "key right off\n"
        "frames 2\n"
        "dump end.json\n";
    ASSERT_EQ(run.run(script, {"--resources", kFixtures}), 0) << run.err();

    const host::Json mid = run.dump("mid.json");
    const host::Json* p = mid.find("game")->find("player");
    EXPECT_EQ(p->find("x")->asReal(), 64);  // 8 frames at 2 points
    EXPECT_EQ(p->find("moveState")->asInt(), 1);
    EXPECT_EQ(p->find("stepFrames")->asInt(), 8);

    // One cell on, then the wall at (3, 1): the player faces right and stays.
    const host::Json end = run.dump("end.json");
    const host::Json* e = end.find("game")->find("player");
    EXPECT_EQ(e->find("x")->asReal(), 80);
    EXPECT_EQ(e->find("y")->asReal(), 48);
    EXPECT_EQ(e->find("direction")->asInt(), 4);
    EXPECT_EQ(e->find("moveState")->asInt(), 0);
    const host::Json* camera = end.find("game")->find("camera");
    EXPECT_EQ(camera->find("x")->asReal(), 0);  // a 10 x 10 map never scrolls
    EXPECT_EQ(camera->find("y")->asReal(), 0);
}
