// The game with keys only (no tap in a script): the focus rests on each screen's main button, the arrows
// move it, confirm presses it as a finger would, and in the game scene the focus key turns the arrows from
// walking to the buttons.
#include <gtest/gtest.h>

#include "flows/game_save.h"
#include "flows/runner_util.h"

using flows::ScriptRun;

namespace {

// One step of the player: a tap of the key, then the rest of the 16-frame walk.
std::string steps(const char* dir, int n) {
    std::string s;
    for (int i = 0; i < n; ++i)
        s += std::string("key ") + dir + " on\nframes 1\nkey " + dir + " off\nframes 15\n";
    return s;
}

// A key pressed and let go before the next frame: the focus moves once.
std::string press(const char* dir) {
    return std::string("key ") + dir + " on\nkey " + dir + " off\n";
}

std::string focusName(const host::Json& d) {
    const host::Json* f = d.find("focus");
    const host::Json* n = f ? f->find("name") : nullptr;
    return n && n->isString() ? n->asString() : "";
}

bool hasLayer(const host::Json& d, const char* layer) {
    return flows::has(flows::strings(d, "layers"), layer);
}

}  // namespace

TEST(KeysFlow, FromTheSplashThroughTheTitleAndTheOpeningToTheFirstStairs) {
    ScriptRun run;
    const std::string maker = "file://" + std::string(ZARVA_BINARY_DIR) + "/content/maker/";
    const std::string script =
        // The house ad: its close button takes the focus once it shows.
        "frames 230\ndump ad.json\nkey confirm\nframes 2\ndump title.json\n"
        // The free-mode question: down to its button, then "no".
        + press("down") + "key confirm\nframes 2\ndump question.json\n" + press("right") +
        "key confirm\nframes 2\ndump answered.json\n"
        // The collection panel over the title, closed by its close button.
        + press("up") + press("right") + "key confirm\nframes 60\ndump collection.json\n" +
        "key confirm\nframes 60\ndump closed.json\n"
        // Start, and the story's pages turned by confirm alone.
        "key confirm\nframes 200\ndump story.json\n"
        "key confirm\nframes 130\nkey confirm\nframes 130\nkey confirm\nframes 130\ndump game.json\n" +
        // To the first message window, closed by confirm; then up and west onto the stairs.
        steps("left", 14) + steps("down", 5) + steps("right", 2) + "frames 30\ndump message.json\n" +
        "key confirm\nframes 60\nkey confirm\nframes 60\nkey confirm\nframes 60\nkey confirm\nframes 60\n"
        "dump walking.json\n" +
        steps("up", 5) + steps("left", 4) + "frames 190\ndump stairs.json\n";
    ASSERT_EQ(script.find("tap "), std::string::npos);
    ASSERT_EQ(run.run(script, {"--maker-server", maker}), 0) << run.err();

    const host::Json ad = run.dump("ad.json");
    EXPECT_TRUE(hasLayer(ad, "MyInterLayer"));
    EXPECT_EQ(focusName(ad), "my_inter_close.png");
    const host::Json title = run.dump("title.json");
    EXPECT_FALSE(hasLayer(title, "MyInterLayer"));
    EXPECT_EQ(focusName(title), "E_mbtn_start.png");
    EXPECT_EQ(title.find("focus")->find("shown")->asBool(), true);

    const host::Json question = run.dump("question.json");
    EXPECT_TRUE(hasLayer(question, "FreeCheckLayer"));
    EXPECT_EQ(focusName(question), "E_btn_yes.png");
    const host::Json answered = run.dump("answered.json");
    EXPECT_FALSE(hasLayer(answered, "FreeCheckLayer"));
    EXPECT_EQ(answered.find("scene")->asString(), "TitleSceneLayer");
    EXPECT_EQ(focusName(answered), "E_mbtn_start.png");  // back on Start when the question goes

    const host::Json collection = run.dump("collection.json");
    EXPECT_TRUE(hasLayer(collection, "CollectionLayer"));
    EXPECT_EQ(focusName(collection), "closeBtn.png");
    EXPECT_FALSE(hasLayer(run.dump("closed.json"), "CollectionLayer"));

    EXPECT_EQ(run.dump("story.json").find("scene")->asString(), "StartSceneLayer");
    const host::Json game = run.dump("game.json");
    EXPECT_EQ(game.find("scene")->asString(), "GameSceneLayer");
    EXPECT_EQ(game.find("focus")->find("mode")->asString(), "walk");

    const host::Json message = run.dump("message.json");
    EXPECT_TRUE(hasLayer(message, "EventMesLayer"));
    EXPECT_EQ(focusName(message), "EventMesLayer");
    const host::Json walking = run.dump("walking.json");
    EXPECT_FALSE(hasLayer(walking, "EventMesLayer"));
    EXPECT_EQ(walking.find("focus")->find("mode")->asString(), "walk");

    const host::Json stairs = run.dump("stairs.json");
    EXPECT_EQ(stairs.find("scene")->asString(), "GameSceneLayer");
    EXPECT_EQ(stairs.find("game")->find("map")->find("code")->asString(), "0000");
}

TEST(KeysFlow, TheFocusKeyReachesTheGameButtonsTheCollectionAndTheWorldMap) {
    ScriptRun run;
    flows::withSave(run, [](GameManager& g) {
        g.setEvSwitch(0, 1);  // the opening seen
        g.setEvSwitch(2, 2);  // the world map, the minimap and the guide had and used
        g.setEvSwitch(3, 2);
        g.setEvSwitch(4, 2);
        g.setEvSwitch(7, 1);
        g.starBtn = 2;  // the collection button open
        g.saveStarBtn();
        g.gateway = "300050";
        g.saveGameData();
    });
    const std::string script =
        "frames 130\nkey confirm\nframes 200\ndump game.json\n"
        // The arrows walk; the focus key turns them to the buttons, from the top left one.
        + steps("left", 1) + "dump walked.json\nkey focus\ndump buttons.json\n" +
        // Down the left side to the minimap's button, then along the panel's row to the collection button.
        press("down") + "dump down.json\n" + press("right") + press("right") + "dump panel.json\n" +
        "key confirm\nframes 90\ndump collection.json\n"
        // The first-time explanation over the panel goes with confirm, then the close button.
        "key confirm\nframes 2\ndump explained.json\nkey confirm\nframes 90\ndump closed.json\n" +
        press("left") +
        "dump world-button.json\nkey confirm\nframes 30\ndump mini.json\n"
        "key confirm\nframes 30\ndump world.json\nkey confirm\nframes 30\ndump back.json\n"
        // The focus key again: the arrows walk once more.
        "key focus\n" +
        steps("left", 1) + "dump walked-again.json\n";
    ASSERT_EQ(run.run(script), 0) << run.err();

    const host::Json game = run.dump("game.json");
    ASSERT_EQ(game.find("scene")->asString(), "GameSceneLayer");
    const double x0 = game.find("game")->find("player")->find("x")->asReal();
    EXPECT_EQ(run.dump("walked.json").find("game")->find("player")->find("x")->asReal(), x0 - 32);
    const host::Json buttons = run.dump("buttons.json");
    EXPECT_EQ(buttons.find("focus")->find("mode")->asString(), "buttons");
    EXPECT_EQ(focusName(buttons), "pause.png");
    const host::Json down = run.dump("down.json");
    EXPECT_EQ(focusName(down), "button1.png");
    EXPECT_LT(down.find("focus")->find("at")->items()[0].asReal(), 40);
    EXPECT_EQ(focusName(run.dump("panel.json")), "button2.png");

    const host::Json collection = run.dump("collection.json");
    EXPECT_TRUE(hasLayer(collection, "CollectionLayer"));
    EXPECT_TRUE(hasLayer(collection, "FirstMassageLayer"));
    EXPECT_EQ(focusName(collection), "FirstMassageLayer");
    const host::Json explained = run.dump("explained.json");
    EXPECT_FALSE(hasLayer(explained, "FirstMassageLayer"));
    EXPECT_EQ(focusName(explained), "closeBtn.png");
    const host::Json closed = run.dump("closed.json");
    EXPECT_FALSE(hasLayer(closed, "CollectionLayer"));
    EXPECT_EQ(focusName(closed), "button2.png");  // back on the button that opened it

    const host::Json worldButton = run.dump("world-button.json");
    EXPECT_EQ(focusName(worldButton), "button1.png");
    EXPECT_GT(worldButton.find("focus")->find("at")->items()[0].asReal(), 100);  // the panel's
    const host::Json mini = run.dump("mini.json");
    EXPECT_TRUE(hasLayer(mini, "WorldMapLayer"));
    EXPECT_EQ(focusName(mini), "WorldMapLayer");
    EXPECT_TRUE(hasLayer(run.dump("world.json"), "WorldMapLayer"));
    EXPECT_FALSE(hasLayer(run.dump("back.json"), "WorldMapLayer"));

    const host::Json again = run.dump("walked-again.json");
    EXPECT_EQ(again.find("focus")->find("mode")->asString(), "walk");
    EXPECT_EQ(again.find("game")->find("player")->find("x")->asReal(), x0 - 64);
}

// A key pressed and let go before a frame ran steps the player once, as a tap on the pad does.
TEST(KeysFlow, AKeyTappedWithinOneFrameStepsOnce) {
    ScriptRun run;
    flows::withSave(run, [](GameManager& g) {
        g.setEvSwitch(0, 1);
        g.setEvSwitch(7, 1);
        g.gateway = "300050";
        g.saveGameData();
    });
    ASSERT_EQ(run.run("frames 130\nkey confirm\nframes 200\ndump before.json\n"
                      "key left on\nkey left off\nframes 30\ndump after.json\n"),
              0)
        << run.err();
    const double x0 = run.dump("before.json").find("game")->find("player")->find("x")->asReal();
    EXPECT_EQ(run.dump("after.json").find("game")->find("player")->find("x")->asReal(), x0 - 32);
}
