// The example script of docs/scripting.md runs against the real game as written.
#include <gtest/gtest.h>

#include "flows/runner_util.h"

// Cuts the first fenced block after the Example heading out of the page and runs it, so the page
// must keep that heading and the dump and picture names checked here.
TEST(DocsExample, ScriptingPageExampleRuns) {
    const std::string page =
        flows::readText(std::filesystem::path(ZARVA_TEST_DIR) / ".." / "docs" / "scripting.md");
    const size_t section = page.find("## Example");
    ASSERT_NE(section, std::string::npos);
    const size_t open = page.find("```\n", section);
    ASSERT_NE(open, std::string::npos);
    // Starting 4 characters on skips the opening backticks and their newline.
    const size_t close = page.find("```", open + 4);
    ASSERT_NE(close, std::string::npos);
    flows::ScriptRun run;
    EXPECT_EQ(run.run(page.substr(open + 4, close - open - 4)), 0) << run.err();
    EXPECT_EQ(run.dump("story.json").find("scene")->asString(), "StartSceneLayer");
    EXPECT_TRUE(std::filesystem::exists(run.dir() / "story.png"));
}
