// The minimap: the copy's scale and place by map size, the layers it shows, the marker, the overview map.
#include "engine/action.h"
#include "game/MiniMapLayer.h"
#include "game_env.h"

using MiniMapTest = GameTest;

// The scale is 0.12 unless the map would then stand higher than 304 points: 80 rows of 32 points
// are 2560, and 0.11875 brings them to exactly 304. Half of what is left of the 304 lifts the
// centre above 160, up to 64, so 30 rows give (304 - 115) / 2 = 94, cut to 64, and y = 224.
TEST_F(MiniMapTest, TheCopyIsScaledAndRaisedByTheMapsSize) {
    struct Case {
        const char* map;
        float scale;
        eng::Vec2 centre;
    };
    const Case cases[] = {
        {"990001", 0.12f, {160, 224}},     // 10 x 10: small maps are not blown up; raised at most 64
        {"990201", 0.12f, {160, 224}},     // 40 x 30: 115 points high, 94 to spare, raised 64
        {"991101", 0.11875f, {160, 160}},  // 10 x 80: fills the height, not raised
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.map);
        start(c.map);
        const eng::TileMap* copy = scene()->miniMapLayer->mapCopy;
        ASSERT_NE(copy, nullptr);
        EXPECT_FLOAT_EQ(copy->scale(), c.scale);
        EXPECT_EQ(copy->position(), c.centre);
        EXPECT_EQ(copy->anchor(), (eng::Vec2{0.5f, 0.5f}));
        EXPECT_EQ(scene()->miniMapLayer->contentSize(), (eng::Size{320, 320}));
    }
}

TEST_F(MiniMapTest, OnlyTheCollisionLayerIsDrawnFaintly) {
    start("991101");
    const eng::TileMap* copy = scene()->miniMapLayer->mapCopy;
    ASSERT_NE(copy, nullptr);
    for (const char* hidden : {"tile", "object", "splayer"})
        EXPECT_FALSE(copy->layer(hidden)->isVisible()) << hidden;
    EXPECT_TRUE(copy->layer("collision")->isVisible());
    EXPECT_EQ(copy->layer("collision")->opacity(), 100);
    scene()->miniMapLayer->setMapOpacity(255);
    EXPECT_EQ(copy->layer("collision")->opacity(), 255);
}

TEST_F(MiniMapTest, TheMarkerFollowsThePlayerAndBlinks) {
    start("990201");
    MiniMapLayer* mini = scene()->miniMapLayer;
    ASSERT_NE(mini->marker, nullptr);
    // The marker is a child of the scaled copy, so it takes the player's map position unchanged
    // and the copy's scale shrinks it.
    EXPECT_EQ(mini->marker->position(), player()->position());
    EXPECT_EQ(mini->marker->contentSize(), (eng::Size{32, 32}));
    EXPECT_EQ(mini->marker->parent(), mini->mapCopy);
    placePlayer(7, 12);
    frames(1);
    EXPECT_EQ(mini->marker->position(), player()->position());
    int toggles = 0;
    bool was = mini->marker->isVisible();
    // At 60 frames a second this is three seconds. A blink is one change to hidden and one back,
    // so eight changes make four blinks.
    for (int i = 0; i < 180; ++i) {
        frames(1);
        if (mini->marker->isVisible() != was) ++toggles, was = !was;
    }
    EXPECT_EQ(toggles, 8) << "four blinks in three seconds";
}

TEST_F(MiniMapTest, TheOverviewMapHasNoMinimap) {
    start("000001");
    // The same static call answers differently after the second start, so it depends on the map in
    // play and not on a layer instance.
    EXPECT_FALSE(MiniMapLayer::isViewMiniMap());
    EXPECT_FALSE(scene()->miniMapLayer->isVisible());
    start("990001");
    EXPECT_TRUE(MiniMapLayer::isViewMiniMap());
}
