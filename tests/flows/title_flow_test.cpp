// The real game from its start: title, data-reset questions, the opening, the back key and a damaged save.
#include <gtest/gtest.h>

#include "flows/runner_util.h"

using flows::has;
using flows::ScriptRun;

namespace {

// Title button centres in design points, from the layout and the sheet's picture sizes.
constexpr const char* kReset = "195 227";
// Both reset questions are answered at these same points. The strings hold bare coordinates, so a
// script adds the "tap " and the newline itself, unlike with kTapStart.
constexpr const char* kYes = "90 234";
constexpr const char* kNo = "230 234";

std::vector<std::string> texts(const host::Json& dump) {
    return flows::strings(dump, "texts");
}

}  // namespace

TEST(TitleFlow, SplashTitleAndTheOpeningInBothLanguages) {
    struct Case {
        const char* lang;
        const char* first;
        int sentences;
    };
    // The number of sentences is also the number of taps needed to get through the opening.
    const Case cases[] = {
        {"en", "Labyrinth in Veltra\n \n\"Zarva Dungeon\"", 3},
        {"ja", "ヴェルトラの地下に存在する迷宮\n \nザルヴァダンジョン", 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        ScriptRun run;
        std::string script = "frames 100\nexpect scene == TitleSceneLayer\n" + flows::kTapStart +
                             "frames 200\nexpect scene == StartSceneLayer\ndump opening.json\n";
        // Starts at 1 to leave the last sentence on screen: English taps twice here and Japanese
        // six times. The scene checks around the final tap then fail if the opening is shorter or
        // longer than the table says.
        for (int i = 1; i < c.sentences; ++i) script += "tap 160 300\nframes 130\n";
        script +=
            "expect scene == StartSceneLayer\ntap 160 300\nframes 130\nexpect scene == GameSceneLayer\n";
        ASSERT_EQ(run.run(script, {"--lang", c.lang}), 0) << run.err();
        // Comparing the whole list also proves that no other text is on screen with the first
        // sentence.
        EXPECT_EQ(texts(run.dump("opening.json")), std::vector<std::string>{c.first});
    }
}

TEST(TitleFlow, DataResetQuestionsAndTheBackKey) {
    ScriptRun run;
    // Yes to the first question brings up the second, and No to that one returns to the title.
    // There the back key sends the host an ExitAd request and the title stays, whereas in the game
    // scene the same key ends the program.
    const std::string script = std::string("frames 100\ntap ") + kReset +
                               "\nframes 2\ndump first.json\ntap " + kYes +
                               "\nframes 2\ndump second.json\ntap " + kNo +
                               "\nframes 130\nexpect scene == TitleSceneLayer\nkey back\nframes 2\n"
                               "expect host[0].title == ExitAd\nexpect scene == TitleSceneLayer\n";
    ASSERT_EQ(run.run(script), 0) << run.err();
    EXPECT_TRUE(has(texts(run.dump("first.json")), "Data Reset OK ?"));
    std::vector<std::string> second = texts(run.dump("second.json"));
    EXPECT_TRUE(has(second, "CollectionData Reset ?"));
    // has() compares whole strings, so "CollectionData Reset ?" does not count as a match here.
    EXPECT_FALSE(has(second, "Data Reset"));
}

TEST(TitleFlow, ADamagedSaveIsSetAsideAndTheBackupTakesItsPlace) {
    ScriptRun run;
    // Answering Yes to both questions makes the game write its save, which leaves the backup that
    // the rest of the test depends on.
    ASSERT_EQ(run.run("frames 100\ntap " + std::string(kReset) + "\nframes 2\ntap " + kYes +
                      "\nframes 2\ntap " + kYes + "\nframes 200\n"),
              0)
        << run.err();
    ASSERT_TRUE(std::filesystem::exists(run.dataDir() / "savedata.udy.bak"));
    // Cuts the save off in the middle of a key. The temporary stream closes at the end of this
    // statement, so the damaged text is on disk before the next run starts.
    std::ofstream(run.dataDir() / "savedata.udy", std::ios::trunc) << "<plist version=\"1.0\"><dict><key>";

    ASSERT_EQ(run.run("frames 100\ndump d.json\n"), 0) << run.err();
    // The unreadable save is kept byte for byte under a new name instead of being overwritten.
    EXPECT_EQ(flows::readText(run.dataDir() / "savedata.udy.bad-1"), "<plist version=\"1.0\"><dict><key>");
    bool told = false;
    const host::Json dump = run.dump("d.json");  // kept alive: the loop walks into it
    // Both phrases have to appear in the same log line, so one message reports the move and the
    // backup together.
    for (const host::Json& line : dump.find("log")->items())
        told |= line.asString().find("moved to") != std::string::npos &&
                line.asString().find("loaded backup") != std::string::npos;
    EXPECT_TRUE(told) << run.err();
    // ... and the player sees it once on the title.
    int alerts = 0;
    // Each matching command adds one, so the total of 1 rules out a repeated alert as well as a
    // missing one.
    for (const host::Json& cmd : dump.find("host")->items())
        alerts +=
            cmd.find("title")->asString() == "alert" &&
            cmd.find("message")->asString() == "The save could not be read.\nThe previous save was loaded.";
    EXPECT_EQ(alerts, 1);
}

TEST(TitleFlow, OnceTheOpeningWasSeenStartGoesStraightIntoTheGame) {
    ScriptRun run;
    std::string opening = "frames 100\n" + flows::kTapStart + "frames 200\n";
    // Three taps are the English count; the run passes no --lang.
    for (int i = 0; i < 3; ++i) opening += "tap 160 300\nframes 130\n";
    ASSERT_EQ(run.run(opening + "expect scene == GameSceneLayer\n"), 0) << run.err();

    // A new start of the app: the opening's switch reached the save with the game scene's first save.
    ASSERT_EQ(run.run("frames 100\n" + flows::kTapStart + "frames 130\nexpect scene == GameSceneLayer\n"), 0)
        << run.err();
}
