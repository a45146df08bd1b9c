// Map sources: the generator puts objects on the cells the game computes from them, and refuses bad sources.
#include <gtest/gtest.h>

#include "engine/data_util.h"
#include "engine/tmx.h"

namespace {

const std::string kTool = std::string(ZARVA_TEST_DIR) + "/../tools/maps/build_maps.py";
const std::string kSources = std::string(ZARVA_TEST_DIR) + "/host/fixtures/map_sources/";

testutil::RunResult generate(const std::string& src, const std::string& out) {
    return testutil::run("/usr/bin/python3 " + kTool + " --src " + src + " --out " + out + " 2>&1");
}

const eng::TmxObject* named(const eng::TmxMap& map, const std::string& group, const std::string& name) {
    for (const eng::TmxObject& o : map.group(group)->objects)
        if (o.at("name") == name) return &o;
    return nullptr;
}

TEST(MapSources, ObjectsLandOnTheirCells) {
    testutil::TempDir out;
    ASSERT_EQ(generate(kSources + "good", out.path()).status, 0);
    auto map = eng::loadTmx(out.file("1234.tmx"));
    ASSERT_TRUE(map) << map.error();
    EXPECT_EQ(map->tileWidth, 64);
    // The star stands in column 3 of the second row from the top: the game centres it at (x / 2 + 16, y / 2 +
    // 16).
    const eng::TmxObject* star = named(*map, "object", "star");
    ASSERT_TRUE(star);
    EXPECT_EQ(std::stod(star->at("x")) / 2 + 16, 3 * 32 + 16);
    EXPECT_EQ(std::stod(star->at("y")) / 2 + 16, 2 * 32 + 16);  // two rows up from the bottom of four
    EXPECT_EQ(star->at("param"), "1");
    const eng::TmxObject* warp = named(*map, "event", "warp");
    ASSERT_TRUE(warp);
    EXPECT_EQ(warp->at("go"), "123401");
    EXPECT_EQ(warp->at("return"), "1");
    const eng::TmxObject* message = named(*map, "event", "message");
    ASSERT_TRUE(message);
    EXPECT_EQ(message->at("width"), "128");
    EXPECT_EQ(message->at("param"), "100099");
    const eng::TmxLayer* walk = map->layer("collision");
    ASSERT_TRUE(walk);
    EXPECT_NE(walk->gid(1, 1), 0u) << "the stairs under the warp are walkable";
    EXPECT_EQ(walk->gid(0, 1), 0u) << "walls are not";
}

TEST(MapSources, BadSourceIsRefusedWithItsName) {
    testutil::TempDir out;
    testutil::RunResult r = generate(kSources + "bent", out.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("1234.txt: marker 'd' does not form a rectangle"), std::string::npos) << r.out;
}

}  // namespace
