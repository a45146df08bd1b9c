// The first floor's tutorial texts on the real map: Japanese only, once each, halting the game until a tap.
#include <gtest/gtest.h>

#include "flows/game_save.h"
#include "flows/runner_util.h"

using flows::ScriptRun;

TEST(TutorialFlow, TheHintTextStopsThePlayerOnceInJapaneseAndNeverInEnglish) {
    const std::string text = "迷ってしまったら\n広告を見てヒントを得よう";
    // Four cells down from the start lies the hint tutorial's area; then up and back onto it.
    std::string down, upAndBack;
    for (int i = 0; i < 4; ++i) down += "key down on\nframes 1\nkey down off\nframes 17\n";
    upAndBack =
        "key up on\nframes 1\nkey up off\nframes 17\nkey down on\nframes 1\nkey down off\nframes 17\n";
    for (const char* lang : {"ja", "en"}) {
        SCOPED_TRACE(lang);
        const bool ja = std::string(lang) == "ja";
        ScriptRun run;
        flows::withSave(run, [](GameManager& g) {
            g.setEvSwitch(0, 1);
            g.setEvSwitch(7, 1);  // the opening event seen
            g.saveGameData();
        });
        const std::string script = "frames 130\n" + flows::kTapStart + "frames 150\n" + down +
                                   "frames 40\ndump shown.json\n" + "tap 160 300\nframes 60\n" + upAndBack +
                                   "frames 40\ndump again.json\n";
        ASSERT_EQ(run.run(script, {"--lang", lang}), 0) << run.err();

        const host::Json shown = run.dump("shown.json");
        EXPECT_EQ(flows::has(flows::strings(shown, "texts"), text), ja);
        EXPECT_EQ(shown.find("game")->find("waitCount")->asInt(), ja ? 999 : 0);
        EXPECT_EQ(shown.find("game")->find("player")->find("y")->asReal(), 368);

        // Closed by the tap; stepping onto the area again shows nothing, and the game runs on.
        const host::Json again = run.dump("again.json");
        EXPECT_FALSE(flows::has(flows::strings(again, "texts"), text));
        EXPECT_EQ(again.find("game")->find("waitCount")->asInt(), 0);
        EXPECT_EQ(again.find("game")->find("player")->find("y")->asReal(), 368);
        int stars = 0;
        for (const std::string& s : flows::strings(again, "sounds")) stars += s == "star.wav";
        EXPECT_EQ(stars, ja ? 2 : 0);  // the text's own, then the hint button's pulse
    }
}
