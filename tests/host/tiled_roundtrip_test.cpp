// Every shipped map opened and saved again by the installed Tiled (its command line, headless) is the same
// map to the game: what the loader reads, what the checker says, the picture, and the whole game played over
// it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>

#include "enemies/EnemyData.h"
#include "engine/data_util.h"
#include "engine/engine.h"
#include "engine/tmx.h"
#include "host/check_maps.h"
#include "host/render_map.h"
#include "objects/SDObjectData.h"

namespace {

namespace fs = std::filesystem;

const std::string kShipped = std::string(ZARVA_BINARY_DIR) + "/content";
const std::string kZarva = std::string(ZARVA_BINARY_DIR) + "/zarva";

std::string tiledVersion() {
    testutil::RunResult r = testutil::run("QT_QPA_PLATFORM=offscreen tiled --version 2>/dev/null");
    std::smatch m;
    return r.status == 0 && std::regex_search(r.out, m, std::regex(R"(Tiled (\S+))")) ? m[1].str() : "";
}

// What the game reads of a map, in a form that compares: tilesets by name, layers' cells, every object.
void expectSameMap(const eng::TmxMap& a, const eng::TmxMap& b) {
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
    EXPECT_EQ(a.tileWidth, b.tileWidth);
    EXPECT_EQ(a.properties, b.properties);
    ASSERT_EQ(a.tilesets.size(), b.tilesets.size());
    for (size_t i = 0; i < a.tilesets.size(); ++i) {
        const eng::TmxTileset &x = a.tilesets[i], &y = b.tilesets[i];
        EXPECT_EQ(x.name, y.name);
        EXPECT_EQ(x.firstGid, y.firstGid) << x.name;
        EXPECT_EQ(fs::path(x.image).filename(), fs::path(y.image).filename()) << x.name;
        EXPECT_EQ(x.columns, y.columns) << x.name;
    }
    ASSERT_EQ(a.layers.size(), b.layers.size());
    for (size_t i = 0; i < a.layers.size(); ++i) {
        EXPECT_EQ(a.layers[i].name, b.layers[i].name);
        EXPECT_EQ(a.layers[i].visible, b.layers[i].visible) << a.layers[i].name;
        EXPECT_EQ(a.layers[i].opacity, b.layers[i].opacity) << a.layers[i].name;
        EXPECT_EQ(a.layers[i].gids, b.layers[i].gids) << a.layers[i].name;
    }
    ASSERT_EQ(a.groups.size(), b.groups.size());
    for (size_t i = 0; i < a.groups.size(); ++i) {
        EXPECT_EQ(a.groups[i].name, b.groups[i].name);
        EXPECT_EQ(a.groups[i].objects, b.groups[i].objects) << a.groups[i].name;
    }
}

// A whole game over the maps of `resources`: its exit status and what it printed, the save's folder named
// "DATA".
testutil::RunResult play(const std::string& replay, const std::string& resources) {
    testutil::TempDir data;
    testutil::RunResult r =
        testutil::run("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + kZarva + " --headless --script " +
                      std::string(ZARVA_TEST_DIR) + "/../replays/" + replay + " --data-dir " + data.path() +
                      (resources.empty() ? "" : " --resources " + resources) + " 2>&1");
    for (size_t at; (at = r.out.find(data.path())) != std::string::npos;)
        r.out.replace(at, data.path().size(), "DATA");
    return r;
}

TEST(TiledRoundTrip, MapsSavedAgainByTiledAreTheSameToTheGame) {
    const std::string version = tiledVersion();
    if (version.empty())
        GTEST_SKIP() << "Tiled is not installed (Debian package tiled; scripts/setup installs it)";

    // The re-saved maps with the tileset pictures beside them, as a resource root of their own.
    testutil::TempDir resaved;
    fs::create_directories(resaved.file("map-2x"));
    std::vector<std::string> maps;
    for (const auto& e : fs::directory_iterator(kShipped + "/map-2x")) {
        const std::string file = e.path().filename().string();
        if (e.path().extension() == ".png") fs::copy_file(e.path(), resaved.file("map-2x/" + file));
        if (e.path().extension() == ".tmx") maps.push_back(file);
    }
    std::sort(maps.begin(), maps.end());
    ASSERT_GE(maps.size(), 28u) << "the shipped maps are missing from " << kShipped;
    // Tiled writes paths relative to where it saves, so it reads each map from beside the pictures too.
    for (const std::string& file : maps) {
        const std::string in = resaved.file("map-2x/in-" + file);
        fs::copy_file(kShipped + "/map-2x/" + file, in);
        testutil::RunResult r = testutil::run("QT_QPA_PLATFORM=offscreen tiled --export-map '" + in + "' '" +
                                              resaved.file("map-2x/" + file) + "' 2>&1");
        ASSERT_EQ(r.status, 0) << file << ": " << r.out;
        fs::remove(in);
    }

    eng::resetEngine();
    eng::device().setQuiet(true);
    for (const std::string& file : maps) {
        SCOPED_TRACE(file);
        const std::string original = kShipped + "/map-2x/" + file, again = resaved.file("map-2x/" + file);
        // The maps claim the Tiled that wrote them: that Tiled writes them again byte for byte.
        const std::string text = testutil::readText(original);
        if (text.find("tiledversion=\"" + version + "\"") != std::string::npos) {
            EXPECT_EQ(testutil::readText(again), text) << "Tiled " << version << " writes it otherwise";
        }
        eng::Result<eng::TmxMap> a = eng::loadTmx(original), b = eng::loadTmx(again);
        ASSERT_TRUE(a && b) << a.error() << b.error();
        expectSameMap(*a, *b);
        eng::Result<eng::Image> pa = host::renderMap(original), pb = host::renderMap(again);
        ASSERT_TRUE(pa && pb) << pa.error() << pb.error();
        EXPECT_TRUE(pa->width == pb->width && pa->rgba == pb->rgba) << "the pictures differ";
    }
    eng::resetEngine();

    const MapVocabulary names{SDObjectData::getNames(), EnemyData::getNames()};
    std::ostringstream before, after;
    EXPECT_EQ(checkMaps({kShipped}, before, names), checkMaps({resaved.path()}, after, names));
    EXPECT_EQ(before.str(), after.str());

    // The whole collection played over the re-saved maps, every check of the replay on the way.
    const testutil::RunResult shipped = play("complete.txt", ""), over = play("complete.txt", resaved.path());
    EXPECT_EQ(over.status, 0) << over.out;
    EXPECT_EQ(over.out, shipped.out);
}

}  // namespace
