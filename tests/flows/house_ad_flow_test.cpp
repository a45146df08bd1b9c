// The house ad through the headless runner: off without a maker's server; with one, the requests go out
// for real and the same script against the same server gives the same dump, the ad is tapped and closed;
// what a killed write of its files left is removed at the next start.
#include <gtest/gtest.h>

#include "engine/plist.h"
#include "flows/runner_util.h"
#include "route_server.h"

using flows::ScriptRun;

namespace {

// Centres in design points: the ad in its window, and the window's close button.
constexpr const char* kAd = "tap 160 284\n";
constexpr const char* kClose = "tap 270 455\n";

std::string readFile(const std::string& p) {
    return flows::readText(p);
}

}  // namespace

TEST(HouseAdFlow, OffWithoutAServerAndTheSameDumpTwiceWithOne) {
    {
        ScriptRun run;
        ASSERT_EQ(run.run("frames 120\ndump off.json\n"), 0) << run.err();
        const host::Json d = run.dump("off.json");
        EXPECT_FALSE(flows::has(flows::strings(d, "layers"), "MyInterLayer"));
        EXPECT_TRUE(flows::has(flows::strings(d, "log"), "error miss get setting"));
    }
    testing_http::RouteServer server;
    const std::string picture =
        readFile(std::string(ZARVA_BINARY_DIR) + "/content/maker/appsetting/myinter/ferry_e.png");
    ASSERT_FALSE(picture.empty());
    server.set("/appsetting/myinter/e_android_normal.plist",
               {200, eng::serializePlist(eng::PArray{eng::PDict{{"id", "com.morvale.lanternferry"},
                                                                {"percent", 10},
                                                                {"image_url", "/ferry.png"},
                                                                {"jump_url", "/apps/ferry.html"}}})});
    server.set("/ferry.png", {200, picture, 0, "", 150});  // a slow server: the frames do not notice
    const std::string script = std::string("frames 80\ndump loading.json\nframes 100\ndump shown.json\n") +
                               kAd + "frames 100\n" + kClose + "frames 10\ndump closed.json\n";
    std::vector<std::string> dumps;
    for (int i = 0; i < 2; ++i) {
        ScriptRun run;
        ASSERT_EQ(run.run(script, {"--maker-server", server.base()}), 0) << run.err();
        const host::Json shown = run.dump("shown.json");
        EXPECT_TRUE(flows::has(flows::strings(shown, "layers"), "MyInterLayer"));
        const host::Json closed = run.dump("closed.json");
        EXPECT_FALSE(flows::has(flows::strings(closed, "layers"), "MyInterLayer"));
        const auto& sent = closed.find("host")->items();
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.back().find("title")->asString(), "jumpUrl");
        EXPECT_EQ(sent.back().find("message")->asString(), server.base() + "/apps/ferry.html");
        dumps.push_back(run.dump("loading.json").write() + shown.write() + closed.write());
    }
    EXPECT_EQ(dumps[0], dumps[1]);
    EXPECT_EQ(server.hits("/ferry.png"), 2);
}

TEST(HouseAdFlow, TemporaryFilesOfAKilledAdWriteAreGoneAtTheNextStart) {
    ScriptRun run;
    const char* stale[] = {".adsetting.plist.tmp-a1B2c3", ".myinter.png.tmp-Zz9yY8"};
    for (const char* name : stale) std::ofstream(run.dataDir() / name) << "half a file";
    std::ofstream(run.dataDir() / ".myinter.png.tmp-toolong1") << "not one of ours";
    ASSERT_EQ(
        run.run("frames 2\nexpect log ~ house ad: removed 2 temporary file(s) of an interrupted write\n"), 0)
        << run.err();
    for (const char* name : stale) EXPECT_FALSE(std::filesystem::exists(run.dataDir() / name)) << name;
    EXPECT_TRUE(std::filesystem::exists(run.dataDir() / ".myinter.png.tmp-toolong1"));
}
