// Free mode through the headless runner: a floor played from a ticket gate and from a checked-in exit, back
// to the selection and out to the title, with the save file and the settings byte for byte as before.
#include <gtest/gtest.h>

#include <map>

#include "flows/game_save.h"
#include "flows/runner_util.h"

using flows::ScriptRun;

namespace {

// Every file of the data folder and its bytes.
std::map<std::string, std::string> files(const std::filesystem::path& dir) {
    std::map<std::string, std::string> all;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
        if (e.is_regular_file())
            all[std::filesystem::relative(e.path(), dir).string()] = flows::readText(e.path());
    return all;
}

// Centres in design points: the title's free-mode button, the floor 1F on the selection, the first and
// third places of its list, the game's pause button, the selection's close button.
constexpr const char* kFreeMode = "tap 160 96\n";
constexpr const char* kFloor1F = "tap 60 380.4\n";
constexpr const char* kFirstPlace = "tap 60 438\n";
constexpr const char* kThirdPlace = "tap 60 367.6\n";
constexpr const char* kPause = "tap 19 499.5\n";
constexpr const char* kClose = "tap 302 496.4\n";
constexpr const char* kWalk =
    "key right on\nframes 40\nkey right off\nkey up on\nframes 40\nkey up off\nframes 30\n";

}  // namespace

TEST(FreeModeFlow, AGateAndAnExitArePlayedAndTheSaveStaysAsItWas) {
    ScriptRun run;
    flows::withSave(run, [](GameManager& g) {
        g.setEvSwitch(0, 1);  // the opening was seen
        g.setEvSwitch(1, 3);  // the free-mode question was asked three times: the button leads straight on
        g.stars["300101"] = "1";
        g.gateway = "400130";
        g.direct = 3;
        g.saveGameData();
        g.saveCollectionData();
        g.saveSettingData();  // a map entry leaves the settings file alone: this one must stay too
    });
    const auto before = files(run.dataDir());
    ASSERT_TRUE(before.count("savedata.udy") && before.count("settings.plist"));

    std::string script = "frames 130\n";
    script += std::string(kFreeMode) + "frames 150\nexpect scene == FreeSceneLayer\n";
    script += std::string(kFloor1F) + "frames 2\n" + kFirstPlace + "frames 200\n";
    script += "expect scene == GameSceneLayer\ndump gate.json\n" + std::string(kWalk);
    script +=
        std::string(kPause) + "frames 150\nexpect scene == FreeSceneLayer\nexpect state.freeMode == 0\n";
    script += std::string(kFloor1F) + "frames 2\n" + kThirdPlace + "frames 200\n";
    script += "expect scene == GameSceneLayer\ndump exit.json\n" + std::string(kWalk);
    script += std::string(kPause) + "frames 150\n" + kClose + "frames 150\n";
    script += "expect scene == TitleSceneLayer\ndump title.json\n";
    ASSERT_EQ(run.run(script), 0) << run.err();

    struct Visit {
        const char* dump;
        const char* gateway;
        int atStar;
    };
    for (const Visit& v : {Visit{"gate.json", "300099", 0}, Visit{"exit.json", "300101", 1}}) {
        SCOPED_TRACE(v.dump);
        const host::Json state = *run.dump(v.dump).find("state");
        EXPECT_EQ(state.find("gateway")->asString(), v.gateway);
        EXPECT_EQ(state.find("freeMode")->asInt(), 1);
        EXPECT_EQ(state.find("enterAtStar")->asInt(), v.atStar);
        EXPECT_EQ(state.find("direct")->asInt(), 1);
    }
    const host::Json title = *run.dump("title.json").find("state");
    EXPECT_EQ(title.find("gateway")->asString(), "400130") << "the saved place is back";
    EXPECT_EQ(title.find("direct")->asInt(), 3);
    EXPECT_EQ(files(run.dataDir()), before);
}
