// Scripted events through the runner: the opening event of a new game from the title (Japanese only), the
// mall's one-time camera tour with keys, buttons, the back key and the app's background during it, and the
// spawners' fixed rhythm, the same frame for frame on every run.
#include <gtest/gtest.h>

#include "flows/puzzles_flow.h"
#include "state/SDData.h"

using flows::ScriptRun;
using namespace flows::puzzles;

namespace {

constexpr const char* kHintBtn = "tap 259 99\n";
constexpr const char* kNo = "tap 230 256\n";
// One press held for a single frame starts a step, and the 30 frames in all outlast the 16 frames
// it takes, so a free player ends exactly one cell, 32 points, further right.
const std::string kWalkRight = "key right on\nframes 1\nkey right off\nframes 29\n";

// The dump must come from the game scene, because the lookups are dereferenced without a check.
double playerX(const host::Json& dump) {
    return game(dump).find("player")->find("x")->asReal();
}

}  // namespace

TEST(ScriptedEventsFlow, ANewGamesOpeningEventRunsInJapaneseOnlyAndHandsTheGameBack) {
    // The expected text is looked up in the test's own process, so its device language is Japanese
    // just for this call and then English again. The runs are separate processes and take theirs
    // from --lang.
    eng::device().setLanguage("ja");
    const std::string text = SDData::getTextData(0);
    eng::device().setLanguage("en");
    for (const char* lang : {"ja", "en"}) {
        SCOPED_TRACE(lang);
        const bool ja = std::string(lang) == "ja";
        ScriptRun run;
        std::string script = "frames 100\n" + flows::kTapStart + "frames 200\n";
        // One tap per sentence of the story, seven in Japanese and three in English; the last one
        // leads into the game.
        for (int page = 0; page < (ja ? 7 : 3); ++page) script += "tap 160 300\nframes 130\n";  // the story
        // The same walk is tried twice, once while the Japanese text is up and once after the tap
        // that closes it. In English there is nothing to close, so both walks succeed.
        script += "expect scene == GameSceneLayer\nframes 400\ndump shown.json\n" + kWalkRight +
                  "dump held.json\ntap 160 300\nframes 60\ndump closed.json\n" + kWalkRight +
                  "dump walked.json\n";
        ASSERT_EQ(run.run(script, {"--lang", lang}), 0) << run.err();

        const host::Json shown = run.dump("shown.json");
        EXPECT_EQ(flows::has(flows::strings(shown, "texts"), text), ja);
        EXPECT_EQ(eventSwitch(shown, 7), ja ? 1 : 0);
        EXPECT_EQ(game(shown).find("touchLock")->asInt(), 0);
        // A waitCount of 999 goes with the event holding the game, and 0 with the player being
        // free to move.
        EXPECT_EQ(game(shown).find("waitCount")->asInt(), ja ? 999 : 0);
        const double x = playerX(shown);
        EXPECT_EQ(playerX(run.dump("held.json")), ja ? x : x + 32) << "no key moves the player under it";
        const host::Json closed = run.dump("closed.json");
        EXPECT_EQ(game(closed).find("waitCount")->asInt(), 0);
        EXPECT_FALSE(flows::has(flows::strings(closed, "texts"), text));
        // Measured from the closed dump rather than the shown one, since the English player has
        // already walked one cell by then.
        EXPECT_EQ(playerX(run.dump("walked.json")), playerX(closed) + 32);
    }
}

TEST(ScriptedEventsFlow, TheMallsTourHoldsTheGameThroughKeysButtonsAndTheBackgroundThenHandsItBack) {
    ScriptRun run;
    withSave(run, [](GameManager& g) {
        for (int n : {0, 7, 12}) g.setEvSwitch(n, 1);  // 12: the hint button is had
        // The first four digits are the map code and the last two the entry, so this is map 4000
        // at entry 03. Switch 10 stays unset, which leaves the tour still to come.
        g.gateway = "400003";
        g.saveGameData();
    });
    // Holding the key for 60 frames would carry a free player over several cells, so an unchanged
    // x shows that the tour blocks input. The 900 frames after the return give the tour time to
    // finish.
    const std::string script = kIntoGame + "dump start.json\nkey right on\nframes 60\nkey right off\n" +
                               kHintBtn +
                               "frames 5\ndump held.json\napp background\nframes 120\ndump away.json\n"
                               "app foreground\nframes 900\ndump end.json\n" +
                               kNo + "frames 60\n" + kWalkRight + "dump walked.json\n";
    ASSERT_EQ(run.run(script, {"--lang", "ja"}), 0) << run.err();

    const host::Json start = run.dump("start.json");
    EXPECT_EQ(eventSwitch(start, 10), 1) << "recorded as the tour begins";
    EXPECT_EQ(game(start).find("waitCount")->asInt(), 999);
    EXPECT_EQ(game(start).find("viewAdjustStopped")->asInt(), 1);
    const host::Json held = run.dump("held.json");
    EXPECT_EQ(playerX(held), playerX(start));
    EXPECT_FALSE(flows::has(flows::strings(held, "layers"), "HintMessageLayer"))
        << "no window under the tour";
    // The camera's x is the negated scroll offset, so a smaller value means a view further east.
    EXPECT_LT(game(held).find("camera")->find("x")->asReal(), game(start).find("camera")->find("x")->asReal())
        << "on its way east";
    const host::Json away = run.dump("away.json");
    // The script asks for 120 frames while the app is away, yet the frame counter must not
    // advance.
    EXPECT_EQ(away.find("frame")->asInt(), held.find("frame")->asInt()) << "nothing runs in the background";
    const host::Json end = run.dump("end.json");
    EXPECT_EQ(game(end).find("viewAdjustStopped")->asInt(), 0);
    // Back where the camera holds the view for a player by the map's west edge.
    EXPECT_EQ(game(end).find("camera")->find("x")->asReal(), 0);
    EXPECT_EQ(playerX(run.dump("walked.json")), playerX(start) + 32) << "the game is the player's again";
}

TEST(ScriptedEventsFlow, TheBackKeyDuringTheTourQuitsAndTheTourIsNotShownAgain) {
    ScriptRun run;
    saveAt(run, "400003", {});
    // Clearing switch 10 makes the tour due on the first run.
    withSave(run, [](GameManager& g) {
        g.setEvSwitch(10, 0);
        g.saveGameData();
    });
    ASSERT_EQ(run.run(kIntoGame + "frames 100\nkey back\nframes 10\n"), 0) << run.err();
    // The same ScriptRun keeps its data folder, so this run starts from whatever the first one had
    // saved when the back key ended it.
    ASSERT_EQ(run.run(kIntoGame + "dump again.json\n"), 0) << run.err();
    const host::Json again = run.dump("again.json");
    EXPECT_EQ(game(again).find("waitCount")->asInt(), 0);
    EXPECT_EQ(game(again).find("viewAdjustStopped")->asInt(), 0);
    EXPECT_EQ(eventSwitch(again, 10), 1);
}

TEST(ScriptedEventsFlow, TheMallsSpawnersKeepTheirRhythmFrameForFrameOnEveryRun) {
    std::string dumps[2];
    // Each pass uses a new folder and a new process, so nothing carries over from one run to the
    // next.
    for (std::string& d : dumps) {
        ScriptRun run;
        saveAt(run, "400003", {});
        ASSERT_EQ(run.run(kIntoGame + "frames 600\ndump spawned.json\n"), 0) << run.err();
        // The raw text is kept for the comparison. The parsed copy guards it: two missing files
        // would both read as empty and compare equal, but dump() reports them as failures.
        d = flows::readText(run.dir() / "spawned.json");
        const host::Json dump = run.dump("spawned.json");
        ASSERT_NE(dump.find("game"), nullptr);
        ASSERT_TRUE(dump.find("game")->find("enemies")) << "the game scene is on";
        int mice = 0;
        for (const host::Json& e : dump.find("game")->find("enemies")->items())
            mice += e.find("class")->asString() == "Nezumi";
        EXPECT_GE(mice, 1);
    }
    EXPECT_EQ(dumps[0], dumps[1]);
}
