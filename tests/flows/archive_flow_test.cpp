// The game played from the packed resources (zarva-content.zip read in place) against the same game from the
// resource folder: the story replay ends in the same dump.
#include <gtest/gtest.h>

#include <filesystem>

#include "flows/runner_util.h"

namespace fs = std::filesystem;

namespace {

// The story replay played by an installed copy of zarva whose own tree is empty, so `resources` is the only
// place anything comes from; its final dump.
std::string storyDumpFrom(const std::string& resources) {
    flows::ScriptRun run;
    const fs::path bin = run.dir() / "games", share = run.dir() / "share/games/zarva-dungeon";
    fs::create_directories(bin);
    fs::create_directories(share / "map-2x");  // what marks the tree as an installed game's
    fs::copy_file(ZARVA_EXE, bin / "zarva");
    run.setExecutable((bin / "zarva").string());
    const std::string story = flows::readText(fs::path(ZARVA_TEST_DIR) / "../replays/story-en.txt");
    EXPECT_EQ(run.run(story + "dump final.json\n", {"--resources", resources}), 0) << run.err();
    return flows::readText(run.dir() / "final.json");
}

TEST(Archive, StoryReplayFromThePackedResourcesEndsInTheSameDump) {
    const std::string fromZip = storyDumpFrom(ZARVA_BINARY_DIR "/zarva-content.zip");
    const std::string fromFolder = storyDumpFrom(ZARVA_BINARY_DIR "/content");
    ASSERT_FALSE(fromFolder.empty());
    EXPECT_EQ(fromZip, fromFolder);
}

}  // namespace
