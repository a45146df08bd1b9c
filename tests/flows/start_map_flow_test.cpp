// zarva --start-map: the game starts on the map and entry asked for, with the save's progress, on a scratch
// copy of the save; a map or entry that does not exist is refused with one line and exit code 2.
#include <gtest/gtest.h>

#include "flows/game_save.h"
#include "flows/runner_util.h"

using flows::ScriptRun;

TEST(StartMap, StartsOnTheEntryWithTheSavesProgressAndLeavesTheSaveAlone) {
    ScriptRun run;
    flows::withSave(run, [](GameManager& g) {
        g.setEvSwitch(0, 1);
        g.setEvSwitch(9, 1);
        g.gateway = "000010";
        g.saveGameData();
    });
    const std::string before = flows::readText(run.dataDir() / "savedata.udy");
    ASSERT_EQ(run.run("frames 30\ndump d.json\n", {"--start-map", "3000:22"}), 0) << run.err();
    const host::Json d = run.dump("d.json");
    EXPECT_EQ(d.find("scene")->asString(), "GameSceneLayer");
    EXPECT_EQ(d.find("game")->find("map")->find("code")->asString(), "3000");
    EXPECT_EQ(d.find("state")->find("gateway")->asString(), "300022");
    EXPECT_EQ(d.find("state")->find("eventSwitches")->items()[9].asInt(), 1);  // the save's progress
    EXPECT_EQ(d.find("state")->find("freeMode")->asInt(), 0);
    EXPECT_EQ(flows::readText(run.dataDir() / "savedata.udy"), before);

    // Free-mode rules, and the map's first entry when none is given.
    ASSERT_EQ(run.run("frames 30\ndump f.json\n", {"--start-map", "3000", "--free"}), 0) << run.err();
    const host::Json f = run.dump("f.json");
    EXPECT_EQ(f.find("state")->find("gateway")->asString(), "300022");
    EXPECT_EQ(f.find("state")->find("freeMode")->asInt(), 1);
    EXPECT_EQ(flows::readText(run.dataDir() / "savedata.udy"), before);
}

TEST(StartMap, AMapOrEntryThatDoesNotExistIsRefusedWithExitCode2) {
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    const Case cases[] = {
        {{"--start-map", "9999"}, "there is no map 9999"},
        {{"--start-map", "3000:77"}, "map 3000 has no entry 77 (its entries: 22, 50, 99)"},
        {{"--start-map", "30"}, "needs a map code of four digits"},
        {{"--start-map", "3000:5"}, "needs an entry of two digits"},
        {{"--free"}, "--free works only with --start-map"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        ScriptRun run;
        EXPECT_EQ(run.run("frames 1\n", c.args), 2);
        EXPECT_NE(run.err().find(c.says), std::string::npos) << run.err();
    }
}
