// The game scene as a player drives it: keys and pad taps walk alike, walls stop, the camera clamps at the
// map's edges, the map button toggles the minimap, home leads to the title and back, and the back key.
#include <gtest/gtest.h>

#include "flows/game_save.h"
#include "flows/runner_util.h"

using flows::ScriptRun;

namespace {

// Centres in design points, from the layout and the sheet's picture sizes.
constexpr const char* kHome = "tap 19 499\n";
constexpr const char* kMapBtn = "tap 22 220\n";

// A saved story at the first map's start, the opening and its event seen, the minimap function already used
// and the star on the way to the east wall checked in (so it does not stop the walk).
void savedStory(const ScriptRun& run) {
    flows::withSave(run, [](GameManager& g) {
        g.setEvSwitch(0, 1);
        g.setEvSwitch(7, 1);
        g.setEvSwitch(3, 2);
        g.gateway = "300050";
        g.setStar(1);
        g.saveGameData();
    });
}

int savedMiniMap(const ScriptRun& run) {
    int v = -1;
    flows::withSave(run, [&](GameManager& g) { v = g.miniMap; });
    return v;
}

}  // namespace

TEST(SceneButtons, PadTapsWalkLikeKeysIntoTheWallAndTheCameraClampsAtTheEdges) {
    // Right until a plant stops the player, then up to the top row (clear of the fit blocks in the north):
    // each step by a key or by a press on the pad's triangle.
    struct Step {
        const char* key;
        const char* pad;  // a point inside the pad's triangle for that direction
        int cells;
    };
    const Step steps[] = {{"right", "108 124", 20}, {"up", "64 170", 12}};
    std::string byKeys, byPad;
    for (const Step& s : steps)
        for (int i = 0; i < s.cells; ++i) {
            byKeys += std::string("key ") + s.key + " on\nframes 1\nkey " + s.key + " off\nframes 17\n";
            byPad += std::string("down ") + s.pad + "\nframes 1\nup " + s.pad + "\nframes 17\n";
        }
    const std::string start = "frames 130\n" + std::string(flows::kTapStart) + "frames 150\n";
    ScriptRun keys, pad;
    savedStory(keys);
    savedStory(pad);
    ASSERT_EQ(keys.run(start + byKeys + "dump d.json\n"), 0) << keys.err();
    ASSERT_EQ(pad.run(start + byPad + "dump d.json\n"), 0) << pad.err();
    const host::Json k = keys.dump("d.json"), p = pad.dump("d.json");
    const host::Json* game = k.find("game");
    ASSERT_TRUE(game);
    EXPECT_EQ(game->write(), p.find("game")->write());

    // The player ends on the top row beside the east wall; the view holds the map's top-right corner.
    const host::Json* player = game->find("player");
    EXPECT_EQ(player->find("x")->asReal(), 1008);
    EXPECT_EQ(player->find("y")->asReal(), 816);
    EXPECT_EQ(player->find("direction")->asInt(), 2);
    EXPECT_EQ(player->find("moveState")->asInt(), 0);
    EXPECT_EQ(game->find("camera")->find("x")->asReal(), -(1088 - 320));
    EXPECT_EQ(game->find("camera")->find("y")->asReal(), -(896 - 320));
}

TEST(SceneButtons, TheMapButtonTogglesTheMinimapAndHomeLeadsBackToTheSavedMap) {
    for (const char* lang : {"en", "ja"}) {
        SCOPED_TRACE(lang);
        ScriptRun run;
        savedStory(run);
        ASSERT_EQ(savedMiniMap(run), 0);
        // Walk off the entry, show the minimap, go home: the title, with the game's music stopped.
        const std::string away =
            std::string("frames 130\n") + flows::kTapStart +
            "frames 150\nkey left on\nframes 1\nkey left off\nframes 20\n"
            "expect game.player.x == 496\n" +
            kMapBtn + "frames 2\n" + kHome +
            "frames 200\nexpect scene == TitleSceneLayer\nexpect music.playing == false\n"
            "expect sounds ~ menu_down.wav\n";
        ASSERT_EQ(run.run(away, {"--lang", lang}), 0) << run.err();
        EXPECT_EQ(savedMiniMap(run), 1);

        // Continue: the saved map at its entry, facing down; the button hides the minimap again.
        const std::string back =
            std::string("frames 130\n") + flows::kTapStart +
            "frames 200\nexpect scene == GameSceneLayer\nexpect game.map.code == \"3000\"\n"
            "expect game.player.x == 528\nexpect game.player.y == 496\n"
            "expect game.player.direction == 1\nexpect music.file == stage1.mp3\n"
            "expect music.playing == true\n" +
            kMapBtn + "frames 2\n";
        ASSERT_EQ(run.run(back, {"--lang", lang}), 0) << run.err();
        EXPECT_EQ(savedMiniMap(run), 0);
    }
}

TEST(SceneButtons, TheBackKeyOnTheStoryTheWarpAndTheGame) {
    ScriptRun run;       // a new save: the story opening first
    std::string toWarp;  // west along the start's row onto the warp to the station overview
    for (int i = 0; i < 16; ++i) toWarp += "key left on\nframes 1\nkey left off\nframes 17\n";
    const std::string script =
        std::string("frames 130\n") + flows::kTapStart +
        "frames 200\nkey back\nframes 30\nexpect scene == StartSceneLayer\n"  // the story ignores it
        "tap 160 300\nframes 130\ntap 160 300\nframes 130\ntap 160 300\nframes 190\n"
        "expect scene == GameSceneLayer\n" +
        toWarp +
        "frames 36\nexpect scene == WarpSceneLayer\nexpect game == null\n"  // the warp ignores it too
        "key back\nframes 150\nexpect scene == GameSceneLayer\nexpect game.map.code == \"0000\"\n"
        "dump before.json\nkey back\nframes 30\ndump after.json\n";
    ASSERT_EQ(run.run(script), 0) << run.err();
    // In the game it ends the program: no frame runs after it.
    EXPECT_EQ(run.dump("after.json").find("frame")->asInt(), run.dump("before.json").find("frame")->asInt());
}
