// The title's free-mode button: the question on the first three presses of a save, No closes it, and the
// fourth press goes straight on to the free-mode screen, in both languages.
#include <gtest/gtest.h>

#include "flows/runner_util.h"

using flows::ScriptRun;

namespace {

// Centres in design points, from the layout and the sheet's picture sizes.
constexpr const char* kFreeMode = "tap 160 96\n";
constexpr const char* kNo = "tap 230 234\n";

}  // namespace

TEST(FreeModeQuestion, AskedThreeTimesThenStraightToFreeMode) {
    struct Case {
        const char* lang;
        std::vector<std::string> question;
    };
    const Case cases[] = {
        {"en", {"FREE MODE", "Can walk freely", " "}},
        {"ja", {"フリーモード", "ザルヴァ駅を自由に探索できます", "(ネタバレにもなるので注意)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        ScriptRun run;
        std::string script = "frames 130\n";
        for (int i = 1; i <= 3; ++i)
            script += std::string(kFreeMode) + "frames 2\ndump asked" + std::to_string(i) + ".json\n" + kNo +
                      "frames 2\ndump closed" + std::to_string(i) + ".json\n";
        script += std::string(kFreeMode) + "frames 150\nexpect scene == FreeSceneLayer\n";
        ASSERT_EQ(run.run(script, {"--lang", c.lang}), 0) << run.err();
        for (int i = 1; i <= 3; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(flows::strings(run.dump("asked" + std::to_string(i) + ".json"), "texts"), c.question);
            const host::Json closed = run.dump("closed" + std::to_string(i) + ".json");
            EXPECT_EQ(closed.find("scene")->asString(), "TitleSceneLayer");
            EXPECT_TRUE(flows::strings(closed, "texts").empty());
        }
    }
}
