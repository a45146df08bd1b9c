// The ending through the real game: ten queued steps, the ending key, the story, the title, the start; and
// the save made as the ending starts.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>

#include "engine/app.h"
#include "engine/engine.h"
#include "flows/runner_util.h"
#include "game/GameSceneLayer.h"
#include "game/Player.h"
#include "host/game_entries.h"
#include "host/runner.h"
#include "state/GameManager.h"

namespace fs = std::filesystem;

namespace {

// Saves a game, lets an in-process runner load it, queues the ending walk directly on the player
// and follows the story until a new game starts. The manager and the engine are shared by the
// whole process, so fresh() clears them before the save, between save and runner, and at the end.
// The middle call makes the runner start from what is on disk and not from what is left in memory.
// The runner lives in an inner block so that it is gone before the last clearing.
void fresh() {
    eng::setAppDelegate(nullptr);
    GameManager::resetForTests();
    eng::resetEngine();
    eng::device().setQuiet(true);
}

// The queue is game state no script reaches: it stands for the statue's scripted walk.
void queueTheEndingWalk() {
    // There is a scene only while the game screen is up, so the script that enters the game must
    // have run first.
    GameSceneLayer* scene = GameManager::sharedManager()->gameScene;
    ASSERT_NE(scene, nullptr);
    // Each 4 is one step to the right. The ending key goes in last, so it is reached after all ten
    // steps.
    for (int i = 0; i < 10; ++i) scene->player->setKeyReserv(4);
    scene->player->setKeyReserv(Player::kEndingKey);
}

class EndingFlow : public ::testing::Test {
  protected:
    // A saved game on the 40 x 30 fixture map, the opening seen, facing right; the runner on its data folder.
    void SetUp() override {
        fs::remove_all(dir_);
        fresh();
        eng::files().setWritableDir((dir_ / "data").string());
        GameManager* g = GameManager::sharedManager();
        g->setEvSwitch(0, 1);
        g->setEvSwitch(41, 3);
        g->gateway = "990201";
        g->gatewayLast = "300050";
        g->direct = 4;
        g->saveGameData();
        fresh();
        o_.headless = true;
        o_.dataDir = (dir_ / "data").string();
        o_.resources = std::string(ZARVA_TEST_DIR) + "/module/game/fixtures";
        o_.lang = "en";
        runner_ = std::make_unique<host::Runner>(o_, host::gameEntries(), err_);
    }
    void TearDown() override {
        runner_.reset();
        fresh();
        fs::remove_all(dir_);
    }
    int play(const std::string& text) {
        auto cmds = host::parseScript(text);
        EXPECT_TRUE(cmds) << cmds.error();
        return cmds ? runner_->run(*cmds) : -1;
    }
    // The title's Start into the saved game.
    void startTheGame() {
        ASSERT_EQ(play("frames 120\n" + flows::kTapStart +
                       "frames 200\n"
                       "expect scene == GameSceneLayer\n"
                       "expect state.gateway == \"990201\"\n"
                       "expect state.direct == 4\n"
                       "expect state.eventSwitches.length == 100\n"
                       "expect state.tickets.length == 7\n"
                       "expect state.stars.400010 == 0\n"
                       "expect state.drops.700001 == 0\n"),
                  0)
            << err_.str();
    }

    const fs::path dir_ = fs::temp_directory_path() / ("zarva-ending-" + std::to_string(getpid()));
    host::Options o_;
    std::ostringstream err_;
    std::unique_ptr<host::Runner> runner_;
};

}  // namespace

TEST_F(EndingFlow, TheQueuedEndingKeyLeadsThroughTheStoryToTheTitleAndTheStartPosition) {
    startTheGame();
    const double x0 = runner_->dump().find("game")->find("player")->find("x")->asReal();
    queueTheEndingWalk();
    runner_->frames(160);
    const host::Json walked = runner_->dump();
    EXPECT_EQ(walked.find("game")->find("player")->find("x")->asReal(), x0 + 320) << walked.write();
    EXPECT_EQ(walked.find("scene")->asString(), "GameSceneLayer");

    // The ending key on the next idle frame, the 2 s fade, the first sentence's 1 s fade in.
    const std::string story =
        "frames 1\n"
        "expect transition == true\n"
        "frames 200\n"
        "expect scene == EndingSceneLayer\n"
        "expect texts ~ You got Holy Dog Statue !\n"
        "tap 160 284\n"
        "frames 150\n"
        "expect texts ~ Does not finish yet.\n"
        "tap 160 284\n"
        "frames 150\n"
        "expect texts ~ for the next legend...\n"
        "tap 160 284\n"
        "frames 260\n"
        "expect texts ~ THE END\n"
        "tap 160 284\n"
        "frames 330\n"
        "expect scene == TitleSceneLayer\n"
        "expect state.gateway == \"300050\"\n"
        "expect state.gatewayLast == \"000000\"\n"
        "expect state.direct == 1\n"
        "expect state.enterAtStar == 0\n"
        "expect state.eventSwitches[0] == 1\n"
        "expect state.eventSwitches[41] == 3\n"
        // Start goes straight into the game, at the station's start.
        + flows::kTapStart +
        "frames 200\n"
        "expect scene == GameSceneLayer\n"
        "expect game.map.code == \"3000\"\n"
        "expect game.player.direction == 1\n";
    EXPECT_EQ(play(story), 0) << err_.str();
}

TEST_F(EndingFlow, TheStatueIsSavedWhenTheEndingStartsSoAnAppClosedOnItsTextKeepsIt) {
    startTheGame();
    GameManager::sharedManager()->setEvSwitch(6, 1);  // the statue, taken on this map
    queueTheEndingWalk();
    ASSERT_EQ(play("frames 400\nexpect scene == EndingSceneLayer\n"), 0) << err_.str();
    runner_.reset();  // the process is gone on the ending's first sentence
    fresh();
    eng::files().setWritableDir((dir_ / "data").string());
    GameManager* g = GameManager::sharedManager();
    EXPECT_EQ(g->checkEvSwitch(6), 1);
    EXPECT_EQ(g->checkEvSwitch(41), 3);
    EXPECT_EQ(g->gateway, "300050");
    EXPECT_EQ(g->gatewayLast, "000000");
    EXPECT_EQ(g->direct, 1);
}
