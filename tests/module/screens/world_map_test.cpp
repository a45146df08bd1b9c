// World map: the area layers drawn for the entered areas (all of them in free mode), the current one
// blinking, the two taps, and what the game scene gets back.
#include "engine/files.h"
#include "game/MiniMapLayer.h"
#include "module/screens/screens_env.h"
#include "screens/WorldMapLayer.h"

namespace {

// Fixture that opens the overlay over a faked game, using the real map file. Its helpers read the
// state of the area layers through the same table the overlay has, so the indexes in the cases are
// positions in that table.
class WorldMapTest : public PanelTest {
  protected:
    void SetUp() override {
        PanelTest::SetUp();
        useContent();
    }
    // The shipped world map, at the game's content scale (a 16-pixel tile is 8 points).
    void useContent() {
        eng::files().setRoots({std::string(ZARVA_BINARY_DIR) + "/content/map-2x"});
        director().setContentScaleFactor(2);
    }
    // The returned pointer is not an owner: the overlay lives on as a child of screen_. A test
    // that looks at it after it closes must hold a reference of its own.
    WorldMapLayer* open() {
        auto w = WorldMapLayer::create({0, 0, 0, 255});
        screen_->addChild(w, 6);
        return w.get();
    }
    // Opacity of each area layer, in table order.
    static std::vector<int> opacities(WorldMapLayer* w) {
        std::vector<int> out;
        for (const WorldMapLayer::Area& a : WorldMapLayer::areas())
            out.push_back(w->worldMap->layer(a.layer)->opacity());
        return out;
    }
    // Counts the running actions on the area layers, so 1 means that a single area is blinking.
    static int blinking(WorldMapLayer* w) {
        int n = 0;
        for (const WorldMapLayer::Area& a : WorldMapLayer::areas())
            n += w->worldMap->layer(a.layer)->runningActionCount();
        return n;
    }
};

}  // namespace

TEST_F(WorldMapTest, OnlyEnteredAreasAreDrawnAndTheCurrentOneBlinks) {
    struct Case {
        const char* name;
        int freeMode;
        std::string gateway;
        std::vector<int> entered;
        int current;  // index of the blinking area, -1 none
    };
    const Case cases[] = {
        {"a new save on 3000", 0, "300050", {8}, 8},
        {"two areas, on the tower's B1", 0, "900201", {8, 13}, 13},
        {"free mode draws every area", 1, "600201", {}, 18},
        {"a map without a layer", 0, "000011", {0, 8}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The restart comes first, and the content roots, scale, screen and game are then set up
        // again for the case.
        restart();
        useContent();
        showScreen();
        fakeGame();
        gm()->freeMode = c.freeMode;
        gm()->gateway = c.gateway;
        for (int i : c.entered) gm()->setEnterAreas(i);
        WorldMapLayer* w = open();
        frames(1);  // the camera reset is done
        ASSERT_NE(w->worldMap, nullptr);
        EXPECT_FALSE(w->worldMap->isVisible());
        EXPECT_NE(w->miniMap, nullptr);
        // The first tap swaps the minimap for the world map, which was loaded but hidden until
        // now.
        tapAt({160, 300});
        EXPECT_TRUE(w->worldMap->isVisible());
        EXPECT_EQ(w->stage, 1);
        EXPECT_EQ(find<MiniMapLayer>(w), nullptr);
        // Later steps override earlier ones: the base is 0, or 100 in free mode, entered areas get
        // 100, and the current one gets 255. For 900201 that makes index 8 100, index 13 255 and
        // the rest 0; for 000011 both entered areas stay at 100 and nothing blinks.
        std::vector<int> want(22, c.freeMode ? 100 : 0);
        for (int i : c.entered) want[size_t(i)] = 100;
        if (c.current >= 0) want[size_t(c.current)] = 255;
        EXPECT_EQ(opacities(w), want);
        EXPECT_EQ(blinking(w), c.current >= 0 ? 1 : 0);
        EXPECT_EQ(w->worldMap->layer("station")->opacity(), 100);
        EXPECT_EQ(w->worldMap->position().y, 198);
    }
}

TEST_F(WorldMapTest, TheSecondTapGivesTheGameBackWithItsMinimapAsSet) {
    for (int miniMap : {0, 1}) {
        SCOPED_TRACE(miniMap);
        commands.clear();
        GameSceneLayer* game = fakeGame();
        auto mini = MiniMapLayer::create();
        game->miniMapLayer = keep(mini);
        gm()->miniMap = miniMap;
        WorldMapLayer* w = open();
        // Opening the overlay halts the game, hides both of its maps and tells the host.
        EXPECT_EQ(game->waitCount, GameSceneLayer::kHalted);
        EXPECT_FALSE(game->mapLayer->isVisible());
        EXPECT_FALSE(game->miniMapLayer->isVisible());
        EXPECT_EQ(commands, std::vector<std::string>{"astaInVisible|"});
        // Keeps the overlay alive past the second tap, which removes it from the screen, so that
        // parent() can still be asked.
        eng::Ptr<WorldMapLayer> held(w);
        tapAt({10, 10});
        tapAt({10, 10});
        EXPECT_EQ(w->parent(), nullptr);
        EXPECT_EQ(game->waitCount, 0);
        EXPECT_TRUE(game->mapLayer->isVisible());
        // The minimap comes back just when the setting is 1, whereas the main map returns in both
        // cases.
        EXPECT_EQ(game->miniMapLayer->isVisible(), miniMap == 1);
        EXPECT_EQ(commands, (std::vector<std::string>{"astaInVisible|", "astaVisible|"}));
    }
}

TEST_F(WorldMapTest, WithoutAWorldMapFileTheOverlayStillOpensAndCloses) {
    // Replaces the content roots from SetUp, so the map file cannot be found.
    eng::files().setRoots({dir_});
    GameSceneLayer* game = fakeGame();
    WorldMapLayer* w = open();
    EXPECT_EQ(w->worldMap, nullptr);
    EXPECT_EQ(logLines("worldmap.tmx could not be loaded").size(), 1u);
    tapAt({10, 10});
    tapAt({10, 10});
    // Searches from screen_ and leaves w alone, because closing the overlay may have destroyed it.
    EXPECT_EQ(find<WorldMapLayer>(screen_), nullptr);
    EXPECT_EQ(game->waitCount, 0);
}
