// The on-screen controls: pad triangles by touch and by keyboard, button requests, touch priorities.
#include "engine/touch.h"
#include "game_env.h"
#include "ui/SpriteBtn.h"

using ControlsTest = GameTest;
using eng::Direction;

namespace {

// Asks the engine for its dispatcher on each call instead of keeping a reference, since every test
// gets a freshly reset engine.
eng::TouchDispatcher& touches() {
    return eng::engine().touches();
}

// The point at the fraction (fx, fy) of a node's content, in design points.
eng::Vec2 on(const eng::Node* n, float fx, float fy) {
    // Fractions above 1 land beyond the node. On the 64 point wide pad, 3.0 gives x = 192, which
    // is 128 points past its right edge.
    return n->convertToWorldSpace({n->contentSize().width * fx, n->contentSize().height * fy});
}

}  // namespace

TEST_F(ControlsTest, ThePadSplitsAlongItsDiagonals) {
    // The frame is 128 x 128 pixels at a content scale of 2, hence 64 points a side. The pad is in
    // no scene here, so keyAt gets points in the pad's own space.
    auto pad = SpriteKey::create();  // 64 x 64
    struct Case {
        eng::Vec2 p;
        int key;
    };
    // A point exactly on a diagonal goes to the sideways triangle: (10, 10) is left and not down,
    // (54, 54) is right and not up, and the centre, where both diagonals meet, is right. Off the
    // diagonals the nearest edge wins: (10, 5) is 5 from the bottom but 10 from the left, so it is
    // down.
    for (const Case& c :
         {Case{{32, 32}, 4}, Case{{10, 10}, 3}, Case{{32, 60}, 1}, Case{{32, 4}, 2}, Case{{4, 32}, 3},
          Case{{60, 32}, 4}, Case{{10, 5}, 2}, Case{{54, 54}, 4}, Case{{54, 60}, 1}, Case{{50, 10}, 2}}) {
        EXPECT_EQ(pad->keyAt(c.p), c.key) << c.p.x << "," << c.p.y;
    }
}

TEST_F(ControlsTest, AFingerHoldsADirectionUntilItLifts) {
    start("990201");
    SpriteKey* pad = scene()->controlLayer->pad;
    touches().began(1, on(pad, 0.5f, 0.9f));
    EXPECT_EQ(pad->key, 1);
    EXPECT_TRUE(pad->isFrame("allowkey_u.png"));
    touches().moved(1, on(pad, 0.9f, 0.5f));
    EXPECT_EQ(pad->key, 4);
    EXPECT_TRUE(pad->isFrame("allowkey_r.png"));
    touches().moved(1, on(pad, 3.0f, 0.5f));  // off the pad: still held
    EXPECT_EQ(pad->key, 4);
    // Touches change the pad at once, but the scene's pressedKey is checked after a frame, when
    // the scene has taken the key over from the pad.
    frames(1);
    EXPECT_EQ(scene()->pressedKey, 4);
    // The lift is also off the pad and still releases the key, because the pad follows the finger
    // by its id and not by where it is.
    touches().ended(1, on(pad, 3.0f, 0.5f));
    EXPECT_EQ(pad->key, 0);
    EXPECT_TRUE(pad->isFrame("allowkey.png"));

    touches().began(2, on(pad, 0.1f, 0.5f));
    EXPECT_EQ(pad->key, 3);
    touches().cancelled(2);
    EXPECT_EQ(pad->key, 0);
    EXPECT_TRUE(pad->isFrame("allowkey_l.png"));  // a cancel leaves the picture
}

TEST_F(ControlsTest, TheKeyboardHoldsThePadAsAFingerWould) {
    start("990201");
    SpriteKey* pad = scene()->controlLayer->pad;
    struct Case {
        Direction d;
        int key;
        const char* image;
    };
    for (const Case& c :
         {Case{Direction::Up, 1, "allowkey_u.png"}, Case{Direction::Down, 2, "allowkey_d.png"},
          Case{Direction::Left, 3, "allowkey_l.png"}, Case{Direction::Right, 4, "allowkey_r.png"}}) {
        SCOPED_TRACE(c.image);
        // Set again in every round, because the round before ended with the wait at 0. The pad
        // must answer the keyboard even while the scene is halted.
        scene()->waitCount = GameSceneLayer::kHalted;  // the pad only, no walking
        eng::input().setHeld(c.d, true);
        frames(1);
        EXPECT_EQ(pad->key, c.key);
        EXPECT_TRUE(pad->isFrame(c.image));
        // With the wait gone, one frame brings the pad's key into pressedKey, the same path a
        // finger's key takes.
        scene()->waitCount = 0;
        frames(1);
        EXPECT_EQ(scene()->pressedKey, c.key);
        eng::input().setHeld(c.d, false);
        frames(1);
        EXPECT_EQ(pad->key, 0);
        EXPECT_TRUE(pad->isFrame("allowkey.png"));
    }
}

TEST_F(ControlsTest, ShareRaisesOnReleaseAndACancelledTouchClearsEveryRequest) {
    start("990201");
    ControlLayer* c = scene()->controlLayer;
    SpriteBtn* share = nullptr;
    // The share button is picked out by its picture. The ASSERT below stops the test if no button
    // of the panel carries it.
    for (auto& n : c->panel->children())
        if (auto* b = dynamic_cast<SpriteBtn*>(n.get()); b && b->normalImage == "button4.png") share = b;
    ASSERT_NE(share, nullptr);
    touches().began(1, on(share, 0.5f, 0.5f));
    EXPECT_EQ(c->shareRequest, 0);
    touches().ended(1, on(share, 0.5f, 0.5f));
    EXPECT_EQ(c->shareRequest, 1);

    // shareRequest is still 1 from the release above, so all five requests are up before the
    // cancel.
    c->worldMapRequest = c->collectionRequest = c->mapNameRequest = c->hintRequest = 1;
    touches().began(2, on(c->panel, 0.99f, 0.1f));  // the panel's empty corner
    touches().cancelled(2);
    EXPECT_EQ(
        c->shareRequest + c->worldMapRequest + c->collectionRequest + c->mapNameRequest + c->hintRequest, 0);
}

TEST_F(ControlsTest, AHeldWorldMapButtonActsOnceAndTakesTheNewMarkerOff) {
    // The switch has to be 1 before the scene starts, since the marker is expected on the button
    // as soon as the scene is up.
    gm()->setEvSwitch(2, 1);
    start("990201");
    ControlLayer* c = scene()->controlLayer;
    ASSERT_NE(c->button(1)->childByTag(ControlLayer::kStarTag), nullptr);
    // This button raises its request when the touch begins, unlike the share button, which waits
    // for the release. The finger is not lifted afterwards: over three frames the scene takes the
    // request, the held finger does not raise it again, and the switch moves from 1 to 2.
    touches().began(1, on(c->button(1), 0.5f, 0.5f));
    EXPECT_EQ(c->worldMapRequest, 1);
    frames(3);
    EXPECT_EQ(c->worldMapRequest, 0);
    EXPECT_EQ(gm()->checkEvSwitch(2), 2);
    EXPECT_EQ(c->button(1)->childByTag(ControlLayer::kStarTag), nullptr);
}

TEST_F(ControlsTest, TheHiddenGuideButtonStillTakesTheTouchesThatBeginOnIt) {
    start("990201");
    ControlLayer* c = scene()->controlLayer;
    auto* guide = static_cast<SpriteBtn*>(scene()->buttonLayer->childByTag(GameSceneLayer::kGuideBtnTag));
    ASSERT_FALSE(guide->isVisible());
    // Remembered so the end of the test can show that cancelled touches on the button leave the
    // setting alone.
    const int guideSetting = gm()->guide;
    struct Case {
        const char* what;
        eng::Vec2 at;
        int requestLeft;  // the control layer clears requests only on a touch it took
    };
    // The request works as a probe for who took the touch. On the hidden button it stays 1,
    // because the button took the touch ahead of the control layer. On the map view the touch
    // reaches the control layer, whose cancel clears it to 0.
    for (const Case& k : {Case{"on the hidden guide button", on(guide, 0.5f, 0.5f), 1},
                          Case{"on the map view", {160, 300}, 0}}) {
        SCOPED_TRACE(k.what);
        c->shareRequest = 1;
        touches().began(1, k.at);
        touches().cancelled(1);
        EXPECT_EQ(c->shareRequest, k.requestLeft);
    }
    EXPECT_EQ(gm()->guide, guideSetting);
}

TEST_F(ControlsTest, TheHintButtonExistsOnlyInJapaneseStoryMode) {
    // Tags are 600 plus the button's number, shown here for 5. The numbers just outside the range,
    // 0 and 6, give 0.
    EXPECT_EQ(ControlLayer::getBtnTag(0), 0);
    EXPECT_EQ(ControlLayer::getBtnTag(5), 605);
    EXPECT_EQ(ControlLayer::getBtnTag(6), 0);
    struct Case {
        const char* lang;
        int freeMode;
        bool hint;
    };
    for (const Case& k : {Case{"en", 0, false}, Case{"ja", 0, true}, Case{"ja", 1, false}}) {
        SCOPED_TRACE(testing::Message() << k.lang << " free " << k.freeMode);
        // Language and mode must be set before start(), because the button's presence is checked
        // on the scene built there. Japanese alone is not enough: with free mode on, button(5) is
        // null.
        eng::device().setLanguage(k.lang);
        gm()->freeMode = k.freeMode;
        start("990201");
        EXPECT_EQ(scene()->controlLayer->button(5) != nullptr, k.hint);
    }
}
