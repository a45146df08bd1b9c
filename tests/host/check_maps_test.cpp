// Map checker: the shipped maps pass, and each kind of broken map is caught and named.
#include "host/check_maps.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "enemies/EnemyData.h"
#include "engine/data_util.h"
#include "objects/SDObjectData.h"

namespace {

namespace fs = std::filesystem;

// The built resource root: the committed maps beside the tilesets the build draws.
const std::string kShipped = std::string(ZARVA_BINARY_DIR) + "/content";
// Ends in a slash, unlike kShipped, because replace() appends the bare fixture name straight to
// it.
const std::string kFixtures = std::string(ZARVA_TEST_DIR) + "/host/fixtures/check_maps/";

// One run of the checker: its return value beside everything it printed, so that a test can hold
// both the count and the wording against what it expects and show the whole text when it fails.
struct Report {
    // The return value of checkMaps: 0 for sound maps. Notes in the text, such as the one about
    // the skipped name check, do not count here.
    int faults;
    std::string out;
};

// Runs the checker on a single root. Without `names` it takes the overload that skips the name
// check and says so in the output; with `names` it takes the one that expects a list of roots, so
// the root is wrapped in a list of one. The pointer is only read during the call, so a local
// vocabulary is fine.
Report check(const std::string& root, const MapVocabulary* names = nullptr) {
    std::ostringstream out;
    int n = names ? checkMaps(std::vector<std::string>{root}, out, *names) : checkMaps(root, out);
    return {n, out.str()};
}

// A copy of the shipped maps in which one map file is replaced or edited.
class BrokenCopy {
  public:
    // The tests damage this copy, so the shipped maps stay as they are for the other tests. Only
    // map-2x is copied, and only its top level: copy_file takes regular files, so a subfolder in
    // there would make it throw and fail the test.
    BrokenCopy() {
        // copy_file does not create missing folders, so the target folder has to exist before the
        // loop.
        fs::create_directories(dir_.file("map-2x"));
        for (const auto& e : fs::directory_iterator(kShipped + "/map-2x"))
            fs::copy_file(e.path(), dir_.file("map-2x/" + e.path().filename().string()));
    }
    // A reference, so it must not be used after this copy is gone.
    const std::string& root() const { return dir_.path(); }
    // Replaces the first occurrence of `from` in a map; fails the test when the map does not hold it.
    void edit(const std::string& map, const std::string& from, const std::string& to) {
        // Reads the copy, not the shipped map, so several edits of one map add up.
        std::string path = dir_.file("map-2x/" + map), text = testutil::readText(path);
        size_t at = text.find(from);
        // Stops a case whose search text no longer matches the map from running on as if it were
        // damaged, and keeps replace() below from throwing on npos. ASSERT_NE leaves only this
        // function: the calling test is marked as failed but still goes on to its own checks.
        ASSERT_NE(at, std::string::npos) << map << " does not contain " << from;
        // `to` may be shorter, longer or empty. The "unreadable map" case passes "" to cut out the
        // closing </map> tag.
        dir_.write("map-2x/" + map, text.replace(at, from.size(), to));
    }
    // Overwrites the whole map without looking at what it held. `map` has to name a shipped map,
    // or the fixture would stand beside the others as an extra one.
    void replace(const std::string& map, const std::string& fixture) {
        dir_.write("map-2x/" + map, testutil::readText(kFixtures + fixture));
    }

  private:
    testutil::TempDir dir_;
};

// The baseline for the broken cases: since the untouched maps give no fault, whatever is reported
// on a damaged copy stems from the damage.
TEST(CheckMaps, ShippedMapsAreSound) {
    Report r = check(kShipped);
    EXPECT_EQ(r.faults, 0) << r.out;
    // No vocabulary was passed, so the checker must admit that it left the names out, yet still
    // return 0.
    EXPECT_NE(r.out.find("names not checked"), std::string::npos) << "the skipped name check is said once";
}

// One row of the table below: a single change to one map and what the checker has to say about it.
struct Case {
    // Also becomes the test's name, so it must stay unique once everything but letters and digits
    // is turned into '_'.
    const char* what;
    const char* map;
    const char* from;  // text to replace in the map ("" = replace the whole file by the fixture in `to`)
    const char* to;
    std::vector<const char*> expected;  // every line the checker must print
};

// Holds no state; it only ties the test body to the table of cases. Each case makes its own
// BrokenCopy, so no damage carries over to the next.
class CheckMapsBroken : public ::testing::TestWithParam<Case> {};

TEST_P(CheckMapsBroken, FaultIsNamed) {
    const Case& c = GetParam();
    BrokenCopy copy;
    // Looks at the first character, so `from` may be empty but not null. In "bare map" it is
    // empty, and `to` names the fixture bare.tmx that overwrites 1004.tmx; in the other cases it
    // is text to search for.
    if (*c.from)
        copy.edit(c.map, c.from, c.to);
    else
        copy.replace(c.map, c.to);
    // No vocabulary here, so object names are not held against the factories. The faults about
    // classes and params are found without it.
    Report r = check(copy.root());
    // A lower bound, because one change can cause more faults than its case lists. "bare map"
    // lists seven lines, so at least seven faults are required.
    EXPECT_GE(r.faults, int(c.expected.size()));
    // Looks for each text anywhere in the output, so a case may give just the start of a line, as
    // "tileset image missing" does. EXPECT lets one run name all the missing lines.
    for (const char* line : c.expected)
        EXPECT_NE(r.out.find(line), std::string::npos) << "missing: " << line << "\n" << r.out;
}

// To work out a row: cells are 64 pixels wide, and a tile object's y is its lower edge, so the
// sword moved to x 1920, y 448 stands at column 30, row 7 - 1 = 6. Offsets of pieces count y
// upwards: piece (0, -4) of the tbox_swt at (28, 4) lands on (28, 8). A warp target is the map
// number and a two-digit entry, so "100006" is entry 6 of map 1000. A star's key is built alike:
// param 2 on map 3000 gives 300002.
INSTANTIATE_TEST_SUITE_P(
    Faults, CheckMapsBroken,
    ::testing::Values(
        Case{"bare map",
             "1004.tmx",
             "",
             "bare.tmx",
             {"1004.tmx: tiles are 32 x 32 pixels, not 64 x 64",
              "1004.tmx: tile layer \"collision\" is missing", "1004.tmx: tile layer \"object\" is missing",
              "1004.tmx: object group \"event\" is missing", "maps: crystal 2 is on no map",
              "1000.tmx: a warp goes to \"100406\", but map 1004 has no entry 6",
              "1004.tmx: layer \"tile\": 1 tile(s) outside every tileset"}},
        Case{"unreadable map",
             "2003.tmx",
             "</map>",
             "",
             {"2003.tmx: cannot be loaded",
              "2001.tmx: a warp goes to \"200305\", but map 2003 does not exist"}},
        Case{"warp to a map that does not exist",
             "1004.tmx",
             "value=\"100006\"",
             "value=\"120006\"",
             {"1004.tmx: a warp goes to \"120006\", but map 1200 does not exist",
              "1000.tmx: entry 6 is reached by no warp, gate or start"}},
        Case{"arrival boxed in by other stairs",  // the footbridge stairs of 1000 as they once stood
             "1000.tmx",
             "x=\"2176\" y=\"768\"",
             "x=\"2176\" y=\"704\"",
             {"1000.tmx: entry 11 at (35, 11): a player arriving there can step off only onto other stairs",
              "1000.tmx: warp 11 at (35, 11) is reached in the story only by passing through other stairs "
              "first"}},
        Case{"gate whose ticket the story gives too late",
             "3000.tmx",
             "value=\"green_y\"",
             "value=\"gray_y\"",
             {"4000.tmx: story step \"ticket 2: B1 west\": (11, 4) cannot be reached; the player can be on "
              "0000, "
              "1000"}},
        Case{"no way back up after a one-way drop",  // B3's link to its south side as it once stood, after
                                                     // the crack
             "6001.tmx",
             "value=\"gray_y\"",
             "value=\"red2_y\"",
             {"6002.tmx: story step \"sword 2: the stairs up the tower\": (30, 0) cannot be reached; the "
              "player "
              "can be on 5000, 6000, 6001, 7000, 7002, 8000, 8001"}},
        Case{"slime the sword of its step cannot cut",
             "4000.tmx",
             "name=\"g_sraim\"",
             "name=\"r_sraim\"",
             {"4000.tmx: story step \"sword 1: past the green slime\": (38, 4) cannot be reached"}},
        Case{
            "stairs into a dead end behind a closed gate",  // the tower's side of 3001's gate, as it once was
            "9001.tmx",
            "value=\"red2_y\"",
            "value=\"walkway\"",
            {"3001.tmx: entry 5 at (35, 10): a player arriving there in the story cannot step off"}},
        Case{"warp to a missing entry",
             "1004.tmx",
             "value=\"100006\"",
             "value=\"100007\"",
             {"1004.tmx: a warp goes to \"100007\", but map 1000 has no entry 7"}},
        Case{"go that is no map number",
             "1004.tmx",
             "value=\"100006\"",
             "value=\"1000-6\"",
             {"1004.tmx: warp 6: \"go\" \"1000-6\" is neither \"0\" nor a six-digit map number"}},
        Case{"entry written with a leading zero",
             "1004.tmx",
             "name=\"return\" value=\"6\"",
             "name=\"return\" value=\"06\"",
             {"1004.tmx: warp at (7, 10): \"return\" \"06\" is no entry number"}},
        Case{"start point lost",
             "3000.tmx",
             "name=\"return\" value=\"50\"",
             "name=\"return\" value=\"51\"",
             {"3000.tmx: \"300050\" needs an entry point",
              "3000.tmx: entry 51 is reached by no warp, gate or start"}},
        Case{"gate point lost",
             "1002.tmx",
             "name=\"return\" value=\"98\"",
             "name=\"return\" value=\"95\"",
             {"1002.tmx: \"100298\" needs an entry point",
              "1002.tmx: entry 95 is reached by no warp, gate or start"}},
        Case{"two warps with one entry number",
             "1001.tmx",
             "name=\"return\" value=\"97\"",
             "name=\"return\" value=\"99\"",
             {"1001.tmx: entry 99 is the \"return\" of more than one warp",
              "1001.tmx: \"100197\" needs an entry point"}},
        Case{"star doubled and missing",
             "3000.tmx",
             "name=\"param\" value=\"2\"",
             "name=\"param\" value=\"1\"",
             {"3000.tmx: star 300001 stands 2 times", "3000.tmx: star 300002 is on no map"}},
        Case{"star of another map",
             "3000.tmx",
             "name=\"param\" value=\"2\"",
             "name=\"param\" value=\"7\"",
             {"3000.tmx: star 300007 is no star key of the game", "3000.tmx: star 300002 is on no map"}},
        Case{"map without an entry point",
             "1004.tmx",
             "name=\"warp\"",
             "name=\"wrap\"",
             {"1004.tmx: crystal 2 at (12, 3) cannot be reached on foot from any entry point",
              "1000.tmx: a warp goes to \"100406\", but map 1004 has no entry 6"}},
        Case{"drop missing",
             "2003.tmx",
             "name=\"drop\"",
             "name=\"decoration\"",
             {"2003.tmx: drop 200301 is on no map"}},
        Case{"tile outside the tileset",
             "1004.tmx",
             "<data encoding=\"csv\">\n0,",
             "<data encoding=\"csv\">\n999,",
             {"1004.tmx: layer \"collision\": 1 tile(s) outside every tileset, first at (0, 0)"}},
        Case{"puzzle piece off the walkable cells",
             "2000.tmx",
             "name=\"iceBlockCont\" type=\"iceBlockCont\" x=\"576\"",
             "name=\"iceBlockCont\" type=\"iceBlockCont\" x=\"1536\"",
             {"2000.tmx: iceBlockCont at (24, 12): its piece at (5, 0) lands off the walkable cells"}},
        Case{"map cut off",
             "1000.tmx",
             "value=\"100406\"",
             "value=\"0\"",
             {"1004.tmx: cannot be reached from \"300050\" through warps",
              "1004.tmx: entry 6 is reached by no warp"}},
        Case{"two objects on one cell",
             "8001.tmx",
             "x=\"1984\" y=\"384\"",  // the sword, a tile object: y is its lower edge
             "x=\"1920\" y=\"448\"",
             {"8001.tmx: p_ticket at (30, 6) and r_sword at (30, 6) claim the same cell"}},
        Case{"a dropped box on an object",
             "1001.tmx",
             "x=\"1600\" y=\"704\"",
             "x=\"1792\" y=\"576\"",
             {"1001.tmx: toge_1001 at (28, 8) and the piece (0, -4) of tbox_swt at (28, 4) claim the same "
              "cell"}},
        // Map makers' slips in Tiled: the class picked from the project's list, "param" typed by hand.
        Case{"class unknown to the game",
             "1004.tmx",
             "name=\"debri3f\" type=\"debri3f\"",
             "name=\"debri3f\" type=\"rubble\"",
             {"1004.tmx: debri3f at (10, 5): its class \"rubble\" is unknown to the game"}},
        Case{"class of another kind",
             "1004.tmx",
             "name=\"crystal\" type=\"crystal\"",
             "name=\"crystal\" type=\"star\"",
             {"1004.tmx: crystal at (12, 3): its class \"star\" differs from its name (the game goes by the "
              "name)"}},
        Case{"param that is no number",
             "1004.tmx",
             "name=\"param\" value=\"2\"",
             "name=\"param\" value=\"two\"",
             {"1004.tmx: crystal at (12, 3): \"param\" \"two\" is no whole number"}},
        Case{"param out of range",
             "1004.tmx",
             "name=\"param\" value=\"2\"",
             "name=\"param\" value=\"7\"",
             {"1004.tmx: crystal at (12, 3): \"param\" \"7\" is outside 0..4"}},
        Case{"param the game does not know",
             "2001.tmx",
             "name=\"param\" value=\"2000\"",
             "name=\"param\" value=\"2002\"",
             {"2001.tmx: key at (9, 3): \"param\" \"2002\" is none of 2000, 2001, 4000"}},
        Case{"object outside the map",
             "1004.tmx",
             "x=\"640\" y=\"384\"",
             "x=\"1600\" y=\"384\"",
             {"1004.tmx: debri3f at (25, 5) lies outside the map (16 x 12 cells)"}},
        Case{"flagger that sets nothing",
             "4000.tmx",
             "name=\"param\" value=\"5000\"",
             "name=\"param\" value=\"4999\"",
             {"4000.tmx: flagger at (42, 28): \"param\" \"4999\" is none of 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, "
              "11, 12, 1000, 5000"}},
        Case{"tileset image missing",
             "1004.tmx",
             "source=\"station.png\"",
             "source=\"stations.png\"",
             {"1004.tmx: tileset \"station\": its image"}},
        Case{"world map without an area",
             "worldmap.tmx",
             "name=\"b5\"",
             "name=\"b6\"",
             {"worldmap.tmx: area layer \"b5\" is missing"}}),
    [](const ::testing::TestParamInfo<Case>& info) {
        // A copy, so the table's text stays as it is. GoogleTest refuses spaces and punctuation in
        // these names as well as duplicates: "go that is no map number" becomes
        // "go_that_is_no_map_number".
        std::string name = info.param.what;
        for (char& ch : name)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST(CheckMaps, NamesAreCheckedWhenTheFactoriesListThem) {
    // The game's own type names, as the shipped maps place more of them.
    MapVocabulary names{SDObjectData::getNames(), EnemyData::getNames()};
    // The shipped maps come first: no fault here means that the two lists cover the names those
    // maps place, so the faults below come from the misspellings.
    Report sound = check(kShipped, &names);
    EXPECT_EQ(sound.faults, 0) << sound.out;
    // Without this, a checker that ignored the vocabulary would also pass the line above.
    EXPECT_EQ(sound.out.find("names not checked"), std::string::npos);

    // One copy takes both misspellings, an object's and an enemy's, since each kind has its own
    // list and its own wording in the report.
    BrokenCopy copy;
    // Name and type change together so that they still agree; otherwise the class would also be
    // reported as differing from the name.
    copy.edit("2003.tmx", "name=\"drop\" type=\"drop\"", "name=\"dorp\" type=\"dorp\"");
    copy.edit("7002.tmx", "name=\"b_sraim\" type=\"b_sraim\"", "name=\"b_slime\" type=\"b_slime\"");
    // The fault count is left unchecked here, because renaming the drop also loses it from its
    // map. The next test counts that same pair exactly.
    Report r = check(copy.root(), &names);
    EXPECT_NE(r.out.find("2003.tmx: object \"dorp\" at (20, 4) is unknown to the factory"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("7002.tmx: enemy \"b_slime\" at (21, 13) is unknown to the factory"),
              std::string::npos)
        << r.out;
}

// Checks a list of roots in which the first one holds nothing but a single map, without tilesets
// or neighbouring maps of its own.
TEST(CheckMaps, ResourcesAreCheckedLaidOverTheShippedMaps) {
    // A player's folder holding one changed map: the rest comes from the shipped content, as in the game.
    testutil::TempDir mine;
    fs::create_directories(mine.file("map-2x"));
    std::string text = testutil::readText(kShipped + "/map-2x/2003.tmx");
    const std::string drop = "name=\"drop\" type=\"drop\"";
    // The shipped map has to contain this text: if find() gave npos, replace() would throw and end
    // the test.
    text.replace(text.find(drop), drop.size(), "name=\"dorp\" type=\"dorp\"");
    mine.write("map-2x/2003.tmx", text);
    const MapVocabulary names{SDObjectData::getNames(), EnemyData::getNames()};
    std::ostringstream out;
    // The order of the roots matters: the player's folder stands first, so its 2003.tmx is taken
    // over the shipped one. The exact count also shows that the other maps were found in the
    // second root, as missing ones would add faults such as warps to maps that do not exist.
    EXPECT_EQ(checkMaps({mine.path(), kShipped}, out, names), 2) << out.str();  // the name, and its lost drop
    // The misspelling exists only in the player's copy, so this line proves that the copy was the
    // one read.
    EXPECT_NE(out.str().find("2003.tmx: object \"dorp\""), std::string::npos) << out.str();
    // The copy's tileset images are not beside it: found by name in the shipped root, as textures are.
    EXPECT_EQ(out.str().find("is missing"), std::string::npos) << out.str();
}

}  // namespace
