// Game data tables in both languages, the key sets they share with the save, and the area lists.
#include <gtest/gtest.h>

#include <set>

#include "engine/engine.h"
#include "state/SDData.h"
#include "state/Utility2dx.h"

namespace {

// Gives each test a freshly reset engine. The tables are read in whatever language the device has
// at the moment of the call, so a test calls lang() before the lookups that depend on it.
class SDDataTest : public ::testing::Test {
  protected:
    void SetUp() override { eng::resetEngine(); }
    void lang(const char* l) { eng::device().setLanguage(l); }
};

}  // namespace

TEST_F(SDDataTest, NamesInBothLanguages) {
    // Each lookup made in English, then in Japanese.
    auto both = [&](auto fn) {
        // The order matters: the English result is stored before the switch, and the second fn()
        // call runs in Japanese. The device is left in Japanese afterwards.
        lang("en");
        std::string en = fn();
        lang("ja");
        return std::pair{en, fn()};
    };
    // Every lookup runs while this table is being built; the loop below only compares finished
    // strings. "400101" gives the name of area 4, "Zarva B1", then a space and the map's own name,
    // "East Side". Numbers without a name give empty strings, except that the joined form still
    // holds its space.
    const std::pair<std::pair<std::string, std::string>, std::pair<const char*, const char*>> cases[] = {
        {both([] { return SDData::getAreaAndMapName("400101"); }),
         {"Zarva B1 East Side", "ザルヴァ駅 地下1階 東側"}},
        {both([] { return SDData::getAreaAndMapName("000098"); }), {" ", " "}},
        {both([] { return SDData::getAreaName(0); }), {"", ""}},
        {both([] { return SDData::getAreaName(10); }), {"", ""}},
        {both([] { return SDData::getAreaName("4"); }), {"Zarva B1", "ザルヴァ駅 地下1階"}},
        {both([] { return SDData::getMapName("4"); }), {"", ""}},
        {both([] { return SDData::getMapName("900250"); }), {"B1", "地下 1階"}},
        {both([] { return SDData::getStarName("400150", 1); }), {"Bus Stop", "バス乗り場付近"}},
        {both([] { return SDData::getStarName("400150", 10); }), {"", ""}},
        {both([] { return SDData::getStarName("400050", 10); }), {"Consumer Finance", "消費者金融前"}},
        {both([] { return SDData::getStarName("900150", 1); }), {"Ground outlet", "地上出口"}},
        {both([] { return SDData::getTextData(0); }), {"", "聖なる犬像を探そう"}},
        {both([] { return SDData::getTextData(4); }), {"", ""}},
        {both([] { return SDData::getGateName("nope"); }), {"", ""}},
    };
    for (const auto& [got, want] : cases) {
        EXPECT_EQ(got.first, want.first);
        EXPECT_EQ(got.second, want.second);
    }
}

TEST_F(SDDataTest, StationContentRowsAreFilledAndFitTheMessageBar) {
    for (const char* l : {"en", "ja"}) {
        SCOPED_TRACE(l);
        lang(l);
        // The row counts are fixed and checked per language, so a row added to one language's
        // table alone fails here, and a row added to both needs the new count.
        EXPECT_EQ(SDData::getAreaNameDict().size(), 10u);
        EXPECT_EQ(SDData::getMapNameDict().size(), 23u);
        EXPECT_EQ(SDData::getGateNameDict().size(), 19u);
        EXPECT_EQ(SDData::getStarNameDict().size(), 33u);
        EXPECT_FALSE(SDData::getAreaName(9).empty());
        for (const auto& dict :
             {SDData::getMapNameDict(), SDData::getGateNameDict(), SDData::getStarNameDict()}) {
            for (const auto& [key, name] : dict) {
                SCOPED_TRACE(key);
                // Checks both directions: "0000" must have an empty name, and no other key may
                // have one.
                EXPECT_EQ(name.empty(), key == "0000");
                // 26 Latin letters, or about 16 full-width characters (three UTF-8 bytes each).
                EXPECT_LE(name.size(), std::string(l) == "en" ? 26u : 48u);
            }
        }
    }
}

TEST_F(SDDataTest, SaveDictionariesAndAreaStarListsShareOneKeySet) {
    for (const char* l : {"en", "ja"}) {
        lang(l);
        auto stars = SDData::getStarSaveDict();
        EXPECT_EQ(stars.size(), 33u);
        EXPECT_EQ(SDData::getDropSaveDict().size(), 14u);
        // A save dictionary starts with the string "0" under each key, not with an empty string.
        for (const auto& dict : {stars, SDData::getDropSaveDict()})
            for (const auto& [key, v] : dict) EXPECT_EQ(v, "0") << key;

        // A multiset keeps duplicates, so a star listed in two areas appears twice here and no
        // longer equals the name table, where each key occurs once. A plain set would hide that.
        std::multiset<std::string> listed;
        for (int area = 0; area <= 10; ++area)
            for (const std::string& k : SDData::getAreaStarNumbers(area)) listed.insert(k);
        std::multiset<std::string> all;
        for (const auto& [key, v] : SDData::getStarNameDict()) all.insert(key);
        EXPECT_EQ(listed, all) << "every star in exactly one area list";
        // Both sides hold 33 keys, so finding each saved star among the named ones means the two
        // key sets are the same.
        for (const auto& [key, v] : stars) EXPECT_EQ(all.count(key), 1u) << key;
    }
    EXPECT_TRUE(SDData::getAreaStarNumbers(7).empty());
    EXPECT_TRUE(SDData::getAreaStarNumbers(8).empty());
    // The order within an area list counts too: this star must be the third entry.
    EXPECT_EQ(SDData::getAreaStarNumbers(4)[2], "000003");
}

TEST_F(SDDataTest, EveryPlaceOfAFloorsFreeModeListHasANameOfItsOwn) {
    for (const char* l : {"en", "ja"}) {
        lang(l);
        const NameDict stars = SDData::getStarNameDict();
        for (int area = 0; area <= 10; ++area) {
            // Gates and stars of one floor go into the same multiset, so a gate sharing its name
            // with a star is caught as well as two equal gates.
            std::multiset<std::string> names;
            for (const FreeContainer& gate : SDData::getFreeContainersAtArea(area)) names.insert(gate.name);
            // at() throws for a star key that has no name, which fails the test instead of adding
            // an empty name.
            for (const std::string& key : SDData::getAreaStarNumbers(area)) names.insert(stars.at(key));
            for (const std::string& n : names)
                EXPECT_EQ(names.count(n), 1u) << l << " floor " << area << ": " << n;
        }
    }
}

TEST_F(SDDataTest, FreeModeGatesCarryTheirNameInTheCurrentLanguage) {
    const std::pair<int, size_t> counts[] = {{0, 0}, {1, 8}, {2, 3}, {3, 2}, {4, 0},
                                             {5, 4}, {6, 2}, {7, 0}, {9, 0}};
    for (auto [area, n] : counts) EXPECT_EQ(SDData::getFreeContainersAtArea(area).size(), n) << area;

    lang("en");
    // Each list holds the names as they were when it was built. Switching the language later does
    // not change them, so the English list can still be checked after the Japanese one is made.
    auto en = SDData::getFreeContainersAtArea(1);
    lang("ja");
    auto ja = SDData::getFreeContainersAtArea(1);
    EXPECT_EQ(en.back().mapNo, "000098");
    EXPECT_EQ(ja.back().mapNo, "000098");
    EXPECT_EQ(en.back().isStar, 0);
    EXPECT_EQ(ja.back().name, SDData::getGateName("000098"));
    // Back to English, because getGateName() answers in the current language and the list compared
    // next was built in English.
    lang("en");
    EXPECT_EQ(en.back().name, SDData::getGateName("000098"));
    EXPECT_NE(en.back().name, ja.back().name);
}

TEST(Utility2dxTest, LanguageTestFontAndPictureNames) {
    struct Case {
        const char* lang;
        bool jpn;
        const char* font;
        const char* picture;
    };
    // Only "ja" selects the Japanese font and the plain picture name. Any other language here,
    // even "zh", gets the Latin font and the "E_" prefix.
    const Case cases[] = {
        {"ja", true, "HiraKakuProN-W6", "btn_yes.png"},
        {"en", false, "Arial-BoldMt", "E_btn_yes.png"},
        {"fr", false, "Arial-BoldMt", "E_btn_yes.png"},
        {"zh", false, "Arial-BoldMt", "E_btn_yes.png"},
    };
    eng::resetEngine();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        eng::device().setLanguage(c.lang);
        EXPECT_EQ(Utility2dx::isJpn(), c.jpn);
        EXPECT_STREQ(getFontName(), c.font);
        EXPECT_EQ(LocalizedName("btn_yes.png"), c.picture);
    }
}
