// Tile maps from a small TMX: layers as children in file order, visibility, opacity, sizes and flipped tiles.
#include "engine/tilemap.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <tuple>

#include "core_util.h"
#include "data_util.h"
#include "engine/image.h"

namespace {

using namespace eng;
using testutil::EngineTest;

const std::string kMap = std::string(ZARVA_TEST_DIR) + "/engine/fixtures/tilemap/small.tmx";

class TileMaps : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine().director().setContentScaleFactor(2);
        // The tileset picture is not beside the map: the search paths must find it by name.
        Image img;
        img.width = 128;
        img.height = 64;
        img.rgba.assign(128 * 64 * 4, 200);
        ASSERT_TRUE(savePng(img, dir.file("tiles.png")));
        files().setRoots({dir.path()});
    }
    testutil::TempDir dir;
};

TEST_F(TileMaps, LayersSizesAndObjects) {
    auto r = TileMap::load(kMap);
    ASSERT_TRUE(r.ok()) << r.error();
    Ptr<TileMap> m = *r;
    EXPECT_EQ(m->cols(), 3);
    EXPECT_EQ(m->rows(), 2);
    EXPECT_EQ(m->tileSize(), (Size{32, 32}));
    EXPECT_EQ(m->contentSize(), (Size{96, 64}));
    ASSERT_EQ(m->children().size(), 2u);
    TileLayer* floor = m->layer("floor");
    TileLayer* shade = m->layer("shade");
    ASSERT_TRUE(floor && shade);
    EXPECT_EQ(m->layer("none"), nullptr);
    EXPECT_EQ(floor->zOrder(), 0);
    EXPECT_EQ(shade->zOrder(), 1);
    EXPECT_TRUE(floor->isVisible());
    EXPECT_FALSE(shade->isVisible());
    EXPECT_EQ(shade->opacity(), 128);
    EXPECT_EQ(floor->contentSize(), (Size{96, 64}));
    EXPECT_EQ(floor->gidAt(1, 1), 1u);  // flip bits dropped
    EXPECT_EQ(floor->gidAt(2, 0), 0u);
    EXPECT_EQ(floor->gidAt(5, 5), 0u);
    ASSERT_NE(m->objectGroup("object"), nullptr);
    EXPECT_EQ(m->objectGroup("object")->objects.at(0).at("type"), "treasureBox");
}

TEST_F(TileMaps, DrawsEveryTileWithItsFlips) {
    auto r = TileMap::load(kMap);
    ASSERT_TRUE(r.ok()) << r.error();
    Ptr<TileMap> m = *r;
    m->layer("shade")->setVisible(true);
    scene->addChild(m);
    testutil::RecordingBackend b;
    engine().director().render(b);
    // Per tile: the window pixel of its bottom-left corner and the texture point drawn there.
    std::set<std::tuple<int, int, int, int>> got;
    for (const auto& d : b.draws) {
        ASSERT_NE(d.texture, nullptr);
        const Vertex& v = d.vertices[0];
        got.insert({static_cast<int>(v.x), static_cast<int>(v.y), static_cast<int>(v.u * 128),
                    static_cast<int>(v.v * 64)});
    }
    // Map rows count from the top; the map's bottom row sits on the window's bottom (pixel 1136).
    std::set<std::tuple<int, int, int, int>> want = {
        {0, 1072, 0, 64},     // floor (0,0): tile 1 as is
        {64, 1072, 64, 64},   // floor (1,0): tile 2
        {64, 1136, 64, 64},   // floor (1,1): tile 1 flipped horizontally: its right edge on the left
        {128, 1136, 64, 0},   // floor (2,1): tile 2 flipped vertically: its top edge at the bottom
        {0, 1072, 64, 0},     // shade (0,0): tile 1 flipped on the diagonal: bottom left shows top right
        {128, 1136, 64, 64},  // shade (2,1): tile 2 with every flip, a turn over the other diagonal
    };
    EXPECT_EQ(got, want);
    EXPECT_EQ(b.draws.size(), 6u);
}

TEST_F(TileMaps, DrawsOnlyWhatTheDesignAreaShows) {
    // 40 × 40 cells of 32 points, far larger than the 320 × 568 design area.
    TmxMap map;
    map.width = map.height = 40;
    map.tileWidth = map.tileHeight = 64;
    TmxTileset ts;
    ts.tileWidth = ts.tileHeight = 64;
    ts.columns = 2;
    ts.tileCount = 2;
    ts.image = dir.file("tiles.png");
    map.tilesets.push_back(ts);
    TmxLayer layer;
    layer.name = "floor";
    layer.width = layer.height = 40;
    layer.gids.assign(1600, 1);
    map.layers.push_back(layer);
    struct Case {
        Vec2 position;
        size_t atLeast,
            atMost;  // quads drawn: every visible cell, at most with partly shown ones and a border
    } cases[] = {
        {{0, 0}, 10 * 18, 13 * 21},
        {{-300, -500}, 10 * 18, 13 * 21},
        {{-5000, 0}, 0, 0},
    };
    for (const Case& c : cases) {
        auto m = TileMap::create(map);
        m->setPosition(c.position);
        scene->addChild(m);
        testutil::RecordingBackend b;
        engine().director().render(b);
        EXPECT_GE(b.draws.size(), c.atLeast) << c.position.x;
        EXPECT_LE(b.draws.size(), c.atMost) << c.position.x;
        m->removeFromParent();
    }
}

TEST_F(TileMaps, GidsPastTheirTilesetDrawNothingAndOverflowNothing) {
    // The largest numbers a loaded map may hold: a gid near 2^29, the widest spacing and margin.
    TmxMap map;
    map.width = map.height = 2;
    map.tileWidth = map.tileHeight = 64;
    TmxTileset ts;
    ts.tileWidth = ts.tileHeight = ts.spacing = ts.margin = kMaxImageSide;
    ts.columns = 1;
    ts.image = dir.file("tiles.png");
    map.tilesets.push_back(ts);
    TmxTileset counted = ts;
    counted.firstGid = 1000;
    counted.tileCount = 4;
    map.tilesets.push_back(counted);
    TmxTileset open = ts;  // no tile count: the huge gid falls in here
    open.firstGid = 2000;
    map.tilesets.push_back(open);
    TmxLayer layer;
    layer.name = "floor";
    layer.width = layer.height = 2;
    layer.gids = {kGidMask, 999, 1003, 1004 | kFlipH};  // 1004 lies past the counted tileset's 4 tiles
    map.layers.push_back(layer);
    auto m = TileMap::create(map);
    scene->addChild(m);
    testutil::RecordingBackend b;
    engine().director().render(b);
    EXPECT_EQ(b.draws.size(), 3u);
}

TEST_F(TileMaps, ABrokenMapIsTriedOnceAndGivesWayToTheNextCopy) {
    std::filesystem::create_directories(dir.file("mine"));
    std::filesystem::create_directories(dir.file("shipped"));
    dir.write("mine/m.tmx", "<map");  // a parse error: no retry can mend it
    std::filesystem::copy_file(kMap, dir.file("shipped/m.tmx"));
    struct Case {
        std::vector<std::string> roots;
        bool ok;
        int misses;        // failed tries reported
        const char* said;  // part of the error or of the one log line
    } cases[] = {
        {{dir.file("mine"), dir.file("shipped"), dir.path()}, true, 1, "shipped/m.tmx used instead"},
        {{dir.file("mine"), dir.path()}, false, 1, "mine/m.tmx: bad XML"},
        {{dir.path()}, false, 31, "m.tmx: map file not found"},  // missing: it may yet arrive
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        files().setRoots(c.roots);
        int misses = 0;
        size_t logged = device().recentLog().size();
        auto r = TileMap::loadFirstGood("m.tmx", 31, [&] { ++misses; });
        EXPECT_EQ(r.ok(), c.ok);
        EXPECT_EQ(misses, c.misses);
        auto log = device().recentLog();
        const std::string said = r.ok() ? log.back() : r.error();
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        EXPECT_EQ(log.size(), logged + (r.ok() ? 1 : 0));
    }
}

TEST_F(TileMaps, MissingFileNamesItself) {
    auto r = TileMap::load("nowhere.tmx");
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error().find("nowhere.tmx"), std::string::npos);
}

}  // namespace
