// Shipped maps: furniture and wall fittings stand only where the player cannot walk, so what they see is
// where they may go.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/tmx.h"

namespace fs = std::filesystem;

namespace {

const std::string kMaps = std::string(ZARVA_BINARY_DIR) + "/content/map-2x";

TEST(MapDressing, EveryObjectTileStandsOnABlockedCell) {
    int maps = 0;
    for (const auto& e : fs::directory_iterator(kMaps)) {
        if (e.path().extension() != ".tmx" || e.path().stem() == "worldmap") continue;
        auto map = eng::loadTmx(e.path().string());
        ASSERT_TRUE(map) << map.error();
        const eng::TmxLayer* walk = map->layer("collision");
        const eng::TmxLayer* deco = map->layer("object");
        ASSERT_TRUE(walk && deco) << e.path();
        ++maps;
        for (int row = 0; row < map->height; ++row)
            for (int col = 0; col < map->width; ++col) {
                if (deco->gid(col, row) == 0) continue;
                EXPECT_EQ(walk->gid(col, row), 0u) << e.path().filename() << ": something tall at (" << col
                                                   << ", " << row << ") on a walkable cell";
            }
    }
    EXPECT_GT(maps, 0) << "no maps under " << kMaps;
}

}  // namespace
