// Collection panel: counts and shares of a table of collections in both languages, the mends for damaged
// collections, floor lists and their pages, and what opening it over the game halts and sends.
#include "engine/action.h"
#include "engine/audio.h"
#include "module/screens/screens_env.h"
#include "screens/CollectionCount.h"
#include "screens/CollectionLayer.h"
#include "state/SDData.h"

namespace {

// What each colour means in the checks below: grey for nothing collected, white for part of it,
// pink for complete, dark for a floor without exits, and blue for a total still short of 100 %.
constexpr eng::Color3 kWhite{255, 255, 255}, kGrey{100, 100, 100}, kDark{50, 50, 50}, kPink{255, 130, 130},
    kBlue{50, 150, 255};

class CollectionTest : public PanelTest {
  protected:
    // A `fromTitle` of 1 opens the panel as the title does and 0 as the game does. The search
    // returns the first panel below the screen, so an earlier one must be gone before this is
    // called again. A missing panel is only reported, and the caller still receives null.
    CollectionLayer* open(int fromTitle) {
        CollectionLayer::openOver(screen_, fromTitle);
        auto* panel = find<CollectionLayer>(screen_);
        EXPECT_NE(panel, nullptr);
        return panel;
    }
    // Fills in the entries that already exist and adds none, so the denominators stay as the save
    // defines them. Of the values set singly, only switch 6 carries weight in the percentage;
    // tickets, sword and switch 2 add nothing to it.
    static void checkInAll() {
        GameManager* g = GameManager::sharedManager();
        for (auto& [k, v] : g->stars) v = "1";
        for (auto& [k, v] : g->drops) v = "1";
        for (auto& t : g->treasures) t = "1";
        for (int i = 0; i < 7; ++i) g->setTicket(i);
        g->sword = 2;
        g->setEvSwitch(2, 1);
        g->setEvSwitch(6, 1);
    }
    LabelTTFBtn* floorButton(eng::Node* panel, int k) {
        return byText<LabelTTFBtn>(panel, SDData::getAreaName(k));
    }
    // Both pager buttons use the same image and differ only in their flip: the flipped one turns
    // to the next page, the plain one to the previous page.
    SpriteBtn* picture(eng::Node* root, const std::string& name, bool flipped = false) {
        return find<SpriteBtn>(root,
                               [&](SpriteBtn* b) { return b->normalImage == name && b->flipX() == flipped; });
    }
    // Checks in the first `n` exits of floor `k`'s list.
    void checkIn(int k, int n) {
        // `n` must not exceed the number of exits on the floor, as the index is not checked.
        // Earlier check-ins stay, so asking for 9 and then 10 adds just the tenth.
        auto keys = SDData::getAreaStarNumbers(k);
        for (int i = 0; i < n; ++i) gm()->stars[keys[size_t(i)]] = "1";
    }
};

}  // namespace

TEST_F(CollectionTest, CountsSharesAndTheirColoursForEmptyOneOfEachAndEverything) {
    struct Case {
        const char* name;
        std::function<void()> collect;
        std::string drops, crystals;
        std::vector<std::string> floors;  // "0 %" .. per floor 1..9, "" for a floor without exits
        std::string total;
        float percent;
        eng::Color3 countColour, floorColour, totalColour;
    };
    const Case cases[] = {
        {"empty",
         [] {},
         "0/14",
         "0/5",
         {"0 %", "0 %", "0 %", "0 %", "0 %", "0 %", "", "", "0 %"},
         "0 %",
         0.0f,
         kGrey,
         kGrey,
         kBlue},
        {"one of each",
         [] {
             // The weights are 30 for drops, 10 for crystals, 55 for exits and 5 for the statue
             // switch. One of each gives 30/14 + 10/5 + 55/33 + 5 = 10.81, and the label drops the
             // fraction. The exit belongs to floor 4, so floor 1 stays grey.
             GameManager* g = GameManager::sharedManager();
             g->drops["000001"] = "1";
             g->treasures[0] = "1";
             g->stars["400001"] = "1";
             g->setEvSwitch(6, 1);
         },
         "1/14",
         "1/5",
         {"0 %", "0 %", "0 %", "6 %", "0 %", "0 %", "", "", "0 %"},
         "10 %",
         30.0f / 14 + 10.0f / 5 + 55.0f / 33 + 5,
         kWhite,
         kGrey,
         kBlue},
        {"everything",
         [] { checkInAll(); },
         "14/14",
         "5/5",
         {"100 %", "100 %", "100 %", "100 %", "100 %", "100 %", "", "", "100 %"},
         "100 %",
         100.0f,
         kPink,
         kPink,
         kPink},
    };
    for (const char* lang : {"en", "ja"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(lang) + " " + c.name);
            // Each case writes into the progress state, so it needs a new one. The language and
            // the screen come after the restart because they belong to the engine it replaces.
            restart();
            eng::device().setLanguage(lang);
            showScreen();
            c.collect();
            EXPECT_NEAR(CollectionLayer::getCollectionPoint(), c.percent, 1e-4);
            CollectionLayer* panel = open(1);
            // Expected label order: both counts, then each floor's name followed by its share,
            // then the total. Floors 7 and 8 contribute a name only.
            std::vector<std::string> want = {c.drops, c.crystals};
            for (int k = 1; k <= 9; ++k) {
                want.push_back(SDData::getAreaName(k));
                if (!c.floors[size_t(k - 1)].empty()) want.push_back(c.floors[size_t(k - 1)]);
            }
            want.push_back(c.total);
            EXPECT_EQ(texts(panel), want);

            EXPECT_TRUE(byText<eng::Label>(panel, c.drops)->color() == c.countColour);
            EXPECT_TRUE(byText<eng::Label>(panel, c.crystals)->color() == c.countColour);
            EXPECT_TRUE(floorButton(panel, 1)->color() == c.floorColour);
            // Grey and disabled go together: a floor with nothing checked in cannot be opened from
            // this panel.
            EXPECT_EQ(floorButton(panel, 1)->disabled, c.floorColour == kGrey);
            for (int k : {7, 8}) {
                EXPECT_TRUE(floorButton(panel, k)->color() == kDark);
                EXPECT_TRUE(floorButton(panel, k)->disabled);
            }
            eng::Node* main = panel->childByTag(CollectionLayer::kMainTag);
            // The total is taken as the last child because its text is not unique: "0 %" or "100
            // %" would match a floor's share first.
            auto* total = dynamic_cast<eng::Label*>(main->children().back().get());
            EXPECT_TRUE(total->color() == c.totalColour);
        }
    }
}

// An empty group adds 0 instead of dividing by its size, and any non-zero statue switch is worth
// exactly 5. So one exit of one with switch 7 gives 55 + 5 = 60, a full save with switch 2 stays
// at 100, and switch -4 on a new save gives 5.
TEST_F(CollectionTest, ADamagedCollectionNeitherDividesByZeroNorPassesAHundred) {
    struct Case {
        const char* name;
        std::function<void(GameManager&)> damage;
        float percent;
    };
    const Case cases[] = {
        {"no drops or crystals at all, one star kept and found, statue switch 7",
         [](GameManager& g) {
             g.drops.clear();
             g.treasures.clear();
             g.stars = {{"400001", "1"}};
             g.setEvSwitch(6, 7);
         },
         60},
        {"everything and the statue switch at 2",
         [](GameManager& g) {
             for (auto& [k, v] : g.stars) v = "1";
             for (auto& [k, v] : g.drops) v = "1";
             for (auto& t : g.treasures) t = "1";
             g.setEvSwitch(6, 2);
         },
         100},
        {"a negative statue switch", [](GameManager& g) { g.setEvSwitch(6, -4); }, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        c.damage(*gm());
        EXPECT_FLOAT_EQ(CollectionCount::of(*gm()).percent(), c.percent);
    }
}

TEST_F(CollectionTest, AFloorListsItsExitsNineToAPageAndThePagesWrapAround) {
    // Nine is the largest number that still fits one page, so this first half checks the boundary
    // without a pager and the tenth exit then crosses it.
    checkIn(4, 9);
    CollectionLayer* panel = open(1);
    tap(floorButton(panel, 4));
    eng::Node* list = panel->childByTag(CollectionLayer::kSubTag);
    ASSERT_NE(list, nullptr);
    // The floor list takes the place of the main view; the two are not present together.
    EXPECT_EQ(panel->childByTag(CollectionLayer::kMainTag), nullptr);
    const NameDict names = SDData::getStarNameDict();
    const auto keys = SDData::getAreaStarNumbers(4);
    std::vector<std::string> want = {SDData::getAreaName(4)};
    for (int i = 0; i < 9; ++i) want.push_back(names.at(keys[size_t(i)]));
    EXPECT_EQ(texts(list), want);
    EXPECT_EQ(picture(list, "pageBtn.png"), nullptr) << "nine exits are one page";

    tap(picture(list, "backBtn2.png"));
    checkIn(4, 10);
    tap(floorButton(panel, 4));
    // Fetches the list by its tag on every call, so the check does not depend on the node
    // surviving a page turn.
    auto pageText = [&] { return texts(panel->childByTag(CollectionLayer::kSubTag)).back(); };
    EXPECT_EQ(pageText(), "1 / 2");
    tap(picture(panel, "pageBtn.png", true));
    // With nine exits on page one, the second page holds only the tenth, at index 9.
    EXPECT_EQ(texts(panel->childByTag(CollectionLayer::kSubTag)),
              (std::vector<std::string>{SDData::getAreaName(4), names.at(keys[9]), "2 / 2"}));
    tap(picture(panel, "pageBtn.png", true));
    EXPECT_EQ(pageText(), "1 / 2") << "next on the last page shows the first";
    tap(picture(panel, "pageBtn.png"));
    EXPECT_EQ(pageText(), "2 / 2") << "back on the first page shows the last";
    tap(picture(panel, "backBtn2.png"));
    EXPECT_NE(panel->childByTag(CollectionLayer::kMainTag), nullptr);
    // Going back from the second page must clear both the page and the floor, or the next list
    // could start on a page it does not have.
    EXPECT_EQ(panel->page, 0);
    EXPECT_EQ(panel->selectedFloor, 0);
}

TEST_F(CollectionTest, OverTheGameItHaltsTheMapExplainsItselfTwiceAndGivesEverythingBack) {
    GameSceneLayer* game = fakeGame();
    // Floor 1 needs one exit so that its button is enabled. Otherwise the tap on it during closing
    // would be ignored for the wrong reason.
    checkIn(1, 1);
    // The explanation belongs to the first two openings, so the third round checks that it stays
    // away.
    for (int opening = 1; opening <= 3; ++opening) {
        SCOPED_TRACE(opening);
        commands.clear();
        CollectionLayer* panel = open(0);
        // Over the game the panel is 468 high and rests at y = 50; over the title it is 518 high
        // at y = 0. Both reach the same top edge, 518.
        EXPECT_EQ(panel->contentSize().height, 468);
        EXPECT_EQ(game->waitCount, GameSceneLayer::kHalted);
        EXPECT_TRUE(mapChild()->isPaused());
        EXPECT_EQ(commands, std::vector<std::string>{"astaInVisible|"});
        // 0.8 seconds is 48 steps, enough for the panel to finish sliding in before its resting
        // place is read.
        seconds(0.8f);
        EXPECT_EQ(panel->position().y, 50);
        auto* note = find<FirstMassageLayer>(panel);
        ASSERT_EQ(note != nullptr, opening <= 2);
        SpriteBtn* close = picture(panel, "closeBtn.png");
        if (note) {
            EXPECT_EQ(texts(note), (std::vector<std::string>{"Collection", "Let's Check in Completely",
                                                             "( Tap to Details )"}));
            tap(picture(panel, "button4.png"));  // taken by the explanation: no share, the panel stays
            EXPECT_EQ(commands, std::vector<std::string>{"astaInVisible|"});
            EXPECT_EQ(find<FirstMassageLayer>(panel), nullptr);
            EXPECT_EQ(panel->leaving, 0);
            // The count of explanations seen rises by one per dismissal and is written to the
            // settings at once, under "CGUIDE".
            EXPECT_EQ(gm()->cGuide, opening);
            EXPECT_EQ(eng::settings().getInt("CGUIDE", -1), opening);
        }
        tap(close);
        tap(close);  // a second close does nothing more
        tap(floorButton(panel, 1));
        EXPECT_EQ(panel->childByTag(CollectionLayer::kSubTag), nullptr) << "no list opens while closing";
        seconds(0.8f);
        EXPECT_EQ(find<CollectionLayer>(screen_), nullptr);
        EXPECT_EQ(game->waitCount, 0);
        EXPECT_FALSE(mapChild()->isPaused());
        EXPECT_EQ(commands, (std::vector<std::string>{"astaInVisible|", "astaVisible|"}));
        // The record of effects runs on across the rounds, so one sound per closing makes the
        // count equal to `opening`, even though close is tapped twice.
        EXPECT_EQ(std::count(eng::engine().audio().effectsPlayed().begin(),
                             eng::engine().audio().effectsPlayed().end(), std::string("menu_down.wav")),
                  opening);
    }
}

TEST_F(CollectionTest, OverTheTitleNothingIsHaltedAndTheShareSendsTheTitlesText) {
    // The game scene is registered on purpose: only then do the checks show that opening from the
    // title leaves it running.
    GameSceneLayer* game = fakeGame();
    CollectionLayer* panel = open(1);
    EXPECT_EQ(panel->contentSize().height, 518);
    seconds(0.8f);
    EXPECT_EQ(panel->position().y, 0);
    EXPECT_EQ(find<FirstMassageLayer>(panel), nullptr);
    EXPECT_EQ(game->waitCount, 0);
    EXPECT_FALSE(mapChild()->isPaused());
    tap(picture(panel, "button4.png"));
    ASSERT_EQ(commands.size(), 1u);
    // The message is the picture's path, an '@' and the share text. Splitting at the first '@'
    // works only while the path contains none.
    EXPECT_EQ(commands[0].substr(0, commands[0].find('@')),
              "screenShot|" + eng::files().writableDir() + "screenshot.jpg");
    EXPECT_EQ(commands[0].substr(commands[0].find('@') + 1), GameSceneLayer::getShareText());
    tap(picture(panel, "closeBtn.png"));
    tap(picture(panel, "button4.png"));  // the panel is sliding away: no half-panel picture is shared
    seconds(0.8f);
    EXPECT_EQ(commands.size(), 1u) << "no second share, and no ad-view commands from the title";
}
