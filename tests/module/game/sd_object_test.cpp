// The map object base: distance culling, collision boxes, fast removal, stamping, drop-in and pick-up.
#include "engine/audio.h"
#include "game_env.h"

using SDObjectTest = GameTest;
using eng::Direction;

// Each axis is tested on its own, with 320 still visible. An object at (-320, 320) is therefore
// shown although it is about 452 points away in a straight line.
TEST_F(SDObjectTest, ObjectsFarFromThePlayerAreHiddenBoundsIncluded) {
    start("990201");
    placePlayer(20, 15);  // (656, 496)
    const eng::Vec2 p = player()->position();
    struct Case {
        eng::Vec2 offset;
        bool visible;
    };
    for (const Case& c : {Case{{320, 0}, true}, Case{{321, 0}, false}, Case{{0, -320}, true},
                          Case{{0, -321}, false}, Case{{-320, 320}, true}, Case{{-321, 320}, false}}) {
        SCOPED_TRACE(testing::Message() << c.offset.x << "," << c.offset.y);
        auto o = ProbeObject::at(scene(), p + c.offset, 0);
        // Visibility is first set to the opposite of what is expected, so the check fails if
        // checkVisible does nothing. With neverCull the same start value has to stay.
        o->setVisible(!c.visible);
        o->checkVisible();
        EXPECT_EQ(o->isVisible(), c.visible);
        o->neverCull = 1;
        o->setVisible(!c.visible);
        o->checkVisible();
        EXPECT_EQ(o->isVisible(), !c.visible);
        o->removeSDObject();
    }
    // The end of every move culls.
    auto far = ProbeObject::at(scene(), p + eng::Vec2{352, 0}, 0);
    far->setVisible(false);
    // The object starts 352 points away. One step right brings it to 320, just inside the limit,
    // and the step back takes it out again.
    hold(Direction::Right, 1);
    framesUntilIdle();
    EXPECT_TRUE(far->isVisible());  // 320 points away after the move
    hold(Direction::Left, 1);
    framesUntilIdle();
    EXPECT_FALSE(far->isVisible());
}

TEST_F(SDObjectTest, ATallObjectCollidesOnlyOnItsLowestCell) {
    addFrame("tall.png", 64, 128);  // 32 x 64 points
    start("990201");
    placePlayer(5, 5);
    auto o = ProbeObject::at(scene(), {0, 0}, 1);
    o->setFrameName("tall.png");
    o->setPosition(208, 176);  // cell (6, 5)
    o->tallFlg = 1;
    // The lift raises the centre from 176 to 192, so the 64 point high picture starts at 192 - 32
    // = 160, the bottom of cell (6, 5). With tallFlg the box keeps only the lowest 32 points,
    // which leaves the cell above free to walk on.
    scene()->placeObject(o);  // lifted: its bottom on the cell's bottom
    EXPECT_EQ(o->boundingBoxSD(), (eng::Rect{{192, 160}, {32, 32}}));
    EXPECT_EQ(player()->checkObjectCollision({208, 176}), 1);
    EXPECT_EQ(player()->checkObjectCollision({208, 208}), 0);
    o->tallFlg = 0;
    EXPECT_EQ(o->boundingBoxSD(), (eng::Rect{{192, 160}, {32, 64}}));
}

TEST_F(SDObjectTest, AnOddCollisionFlagLetsThePlayerThroughButStopsBlocks) {
    start("990201");
    auto o = ProbeObject::at(scene(), player()->position() + eng::Vec2{32, 0}, 3);
    // Blocks ask through this call and any value but 0 stops them, while the player's own test
    // lets flag 3 pass.
    EXPECT_EQ(o->isCollisionFlgForBlock(), 3);
    const eng::Vec2 from = player()->position();
    hold(Direction::Right, 1);
    framesUntilIdle();
    EXPECT_EQ(player()->position(), (from + eng::Vec2{32, 0}));
    EXPECT_EQ(o->knocks, 0);
}

// The last object fills the gap instead of the rest moving up: a, b, c, d without b becomes a, d,
// c. List order is therefore not stable, and a loop that removes while it goes forward would miss
// the object moved into the current slot.
TEST_F(SDObjectTest, RemovalMovesTheLastObjectIntoTheFreedSlot) {
    start("990201");
    std::vector<eng::Ptr<ProbeObject>> made;
    for (const char* n : {"a", "b", "c", "d"}) {
        made.push_back(ProbeObject::at(scene(), {400, 400}, 0));
        made.back()->name = n;
    }
    made[1]->removeSDObject();
    std::string order;
    // The cast holds because the map brings no objects of its own, so the list contains nothing
    // but the probes made here.
    for (auto& o : scene()->objects) order += static_cast<ProbeObject*>(o.get())->name;
    EXPECT_EQ(order, "adc");
    EXPECT_EQ(made[1]->parent(), nullptr);
    EXPECT_EQ(made[1]->refCount(), 1);  // only the test holds it now
}

TEST_F(SDObjectTest, OnlyTheFirstObjectOnTheCellIsStamped) {
    start("990201");
    const eng::Vec2 target = player()->position() + eng::Vec2{32, 0};
    auto first = ProbeObject::at(scene(), target, 0);
    auto second = ProbeObject::at(scene(), target, 0);
    // Its box begins at the target's right edge, 16 points from the centre. Sharing an edge is no
    // overlap, so it gets no stamp.
    auto beside = ProbeObject::at(scene(), target + eng::Vec2{32, 0}, 0);  // touches the cell's edge only
    hold(Direction::Right, 1);
    framesUntilIdle();
    EXPECT_EQ(first->stamps, 1);
    EXPECT_EQ(second->stamps, 0);
    EXPECT_EQ(beside->stamps, 0);
}

TEST_F(SDObjectTest, TheDropInEffectFallsTenPointsInATenthOfASecond) {
    start("990201");
    auto o = ProbeObject::at(scene(), {400, 400}, 0);
    // The object jumps up by 10 points at once and falls back to where it was, so its resting
    // position must be set before the call. Six frames are a tenth of a second.
    o->fallEfectObject();
    EXPECT_EQ(o->position(), (eng::Vec2{400, 410}));
    EXPECT_EQ(eng::engine().audio().effectsPlayed().back(), "star.wav");
    frames(6);
    EXPECT_EQ(o->position(), (eng::Vec2{400, 400}));
}

class ProbeItem : public SDItem {
  public:
    const char* className() const override { return "ProbeItem"; }
};

TEST_F(SDObjectTest, PickingUpAnItemFacesThePlayerFrontAndLiftsTheItem) {
    start("990201");
    auto item = eng::make<ProbeItem>();
    item->setFrameName("star.png");
    item->setPosition(player()->position() + eng::Vec2{32, 0});
    item->initSDObject();
    EXPECT_FALSE(item->firstMessage.has_value());
    scene()->placeObject(item);
    ASSERT_EQ(item->zOrder(), 11);
    // Read after placeObject, which may lift an object, so that the rise is measured from its
    // placed height.
    const float y = item->position().y;
    hold(Direction::Right, 1);
    // The pick-up happens as the step onto the item's cell ends. The walk animation stops, the
    // player turns to the front, and the item goes from depth 11 to 14, above the player at 13,
    // before it rises 32 points.
    framesUntilIdle();
    EXPECT_EQ(player()->direction, 1);
    EXPECT_EQ(player()->motionStopped, 1);
    EXPECT_EQ(player()->actionByTag(Player::kWalkAnimTag), nullptr);
    EXPECT_TRUE(player()->isFrame("player_stand.png"));
    EXPECT_EQ(item->zOrder(), 14);
    frames(30);
    EXPECT_EQ(item->position().y, y + 32);
    // Closing its message takes the item away.
    item->evMesFin();
    EXPECT_TRUE(scene()->objects.empty());
    EXPECT_EQ(item->parent(), nullptr);
}

// The flag follows the mode at the moment of the call: 1 in free mode, 0 in story mode. The probe
// is already in the scene by then, so this checks the flag alone; a caller must set it before
// placeObject for the object to be left out.
TEST_F(SDObjectTest, StoryOnlyObjectsAreNotPlacedInFreeMode) {
    for (int freeMode : {0, 1}) {
        gm()->freeMode = freeMode;
        start("990201");
        auto o = ProbeObject::at(scene(), {400, 400}, 0);
        o->setAdvOnlyFlg();
        EXPECT_EQ(o->doNotPlace, freeMode);
    }
}
