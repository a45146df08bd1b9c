// The kinds maps may hold: the table names what the factories build, and the Tiled project and the map
// makers' page say what the table says.
#include "host/map_kinds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "enemies/EnemyData.h"
#include "engine/data_util.h"
#include "engine/engine.h"
#include "engine/tmx.h"
#include "host/check_maps.h"
#include "objects/SDObjectData.h"

namespace {

std::set<std::string> namesOf(mapkinds::Group g) {
    std::set<std::string> out;
    for (const mapkinds::Kind& k : mapkinds::kinds())
        if (k.group == g) out.insert(k.name);
    return out;
}

TEST(MapKinds, TheTableNamesWhatTheFactoriesBuild) {
    const std::vector<std::string> objects = SDObjectData::getNames(), enemies = EnemyData::getNames();
    std::set<std::string> made(objects.begin(), objects.end());
    made.insert("gate");  // the factory makes a gate of a name it does not know, by "param"
    EXPECT_EQ(namesOf(mapkinds::Group::object), made);
    EXPECT_EQ(namesOf(mapkinds::Group::enemy), std::set<std::string>(enemies.begin(), enemies.end()));
    EXPECT_EQ(mapkinds::kinds().size(),
              made.size() + enemies.size() + namesOf(mapkinds::Group::event).size() + 1);
}

TEST(MapKinds, ValuesAreJudgedByTheirProperty) {
    const mapkinds::Kind* crystal = mapkinds::find(mapkinds::Group::object, "crystal");
    const mapkinds::Kind* guide = mapkinds::find(mapkinds::Group::object, "guide_x");
    ASSERT_TRUE(crystal && guide);
    const mapkinds::Property &number = crystal->properties.at(0), &mirror = guide->properties.at(0);
    struct Case {
        const mapkinds::Property& p;
        const char* value;
        bool present;
        const char* why;
    } cases[] = {
        {number, "4", true, ""},
        {number, "5", true, "\"param\" \"5\" is outside 0..4"},
        {number, "-1", true, "\"param\" \"-1\" is outside 0..4"},
        {number, "2x", true, "\"param\" \"2x\" is no whole number"},
        {number, "", true, "\"param\" \"\" is no whole number"},
        {number, "99999999999", true, "\"param\" \"99999999999\" is no whole number"},
        {number, "", false, "has no \"param\""},
        {mirror, "", false, ""},  // optional: the game reads 0
        {mirror, "1", true, ""},
        {mirror, "2", true, "\"param\" \"2\" is none of 0, 1"},
    };
    for (const Case& c : cases) EXPECT_EQ(mapkinds::fault(c.p, c.value, c.present), c.why) << c.value;
}

// An object placed from a template as Tiled saves it (the template named, the map's own values over it, the
// template's tileset left out of the map) is the object the generator writes, and the maps stay sound.
TEST(MapKinds, AnObjectPlacedFromItsTemplateIsTheSameObject) {
    namespace fs = std::filesystem;
    const std::string shipped = std::string(ZARVA_BINARY_DIR) + "/content";
    testutil::TempDir mine;
    fs::create_directories(mine.file("map-2x"));
    fs::copy(shipped + "/tiled", mine.file("tiled"), fs::copy_options::recursive);
    std::string text = testutil::readText(shipped + "/map-2x/1004.tmx");
    // The crystal's opening tag, as the generator writes it, becomes the template's instance.
    const size_t at = text.find("<object id=\"2\" name=\"crystal\"");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, text.find('>', at) + 1 - at,
                 "<object id=\"2\" template=\"../tiled/templates/crystal.tx\" x=\"768\" y=\"256\">");
    mine.write("map-2x/1004.tmx", text);
    eng::resetEngine();
    eng::engine().files.setRoots({mine.path(), shipped});  // as the game searches them

    eng::Result<eng::TmxMap> a = eng::loadTmx(shipped + "/map-2x/1004.tmx"),
                             b = eng::loadTmx(mine.file("map-2x/1004.tmx"));
    ASSERT_TRUE(a && b) << a.error() << b.error();
    // The same dictionaries but for the picture's number: the map does not name the template's tileset.
    auto withoutGid = [](const std::vector<eng::TmxObject>& objects) {
        std::vector<std::map<std::string, std::string>> out;
        for (const eng::TmxObject& o : objects) {
            out.emplace_back(o.begin(), o.end());
            out.back().erase("gid");
        }
        return out;
    };
    EXPECT_EQ(withoutGid(a->group("object")->objects), withoutGid(b->group("object")->objects));
    std::ostringstream out;
    const MapVocabulary names{SDObjectData::getNames(), EnemyData::getNames()};
    EXPECT_EQ(checkMaps({mine.path(), shipped}, out, names), 0) << out.str();
    eng::resetEngine();
}

TEST(MapKinds, TheTiledProjectAndThePageAreWhatTheTableGives) {
    testutil::RunResult r =
        testutil::run("/usr/bin/python3 " + std::string(ZARVA_TEST_DIR) +
                      "/../tools/maps/tiled_project.py --check --zarva " + std::string(ZARVA_BINARY_DIR) +
                      "/zarva --sheet " + std::string(ZARVA_BINARY_DIR) + "/content/resource-iphone-2x 2>&1");
    EXPECT_EQ(r.status, 0) << r.out;
}

}  // namespace
