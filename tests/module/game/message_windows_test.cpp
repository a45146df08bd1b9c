// Message bar and message windows: the bar's slides and states, the windows' tap timing, pages and owner
// call.
#include "game/EventMesLayer.h"
#include "game_env.h"

namespace {

// An object that counts how often its window told it of the close.
class ListeningObject : public SDObject {
  public:
    void evMesFin() override { ++closes; }
    int closes = 0;
};

// Runs the bar and the windows in a started scene by counting frames. Opening a window halts the
// scene and stops the player's motion. It slides in for 30 frames and then accepts a tap. The last
// page's tap tells the owner and releases the motion at once, while the scene stays halted until
// the window has slid away. Heights are measured down from H, the top of the screen.
class MessageTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        start("990201");
        H = eng::engine().director().winSize().height;
    }
    float barY() const { return scene()->messageBar->position().y; }
    // Finds clear windows as well as event windows, and gives null once the window has left the
    // scene.
    EventMesLayer* window() const {
        for (const auto& c : scene()->children())
            if (auto* w = dynamic_cast<EventMesLayer*>(c.get())) return w;
        return nullptr;
    }
    std::string windowText() const {
        auto* l = dynamic_cast<eng::Label*>(window()->childByTag(EventMesLayer::kTextTag));
        return l ? l->string() : "<none>";
    }
    static void tapAnywhere() {
        eng::engine().touches().began(1, {160, 100});
        eng::engine().touches().ended(1, {160, 100});
    }
    // The middle of the pad's right triangle, in the scene.
    eng::Vec2 padRight() const {
        SpriteKey* pad = scene()->controlLayer->pad;
        const eng::Size s = pad->contentSize();
        return pad->convertToWorldSpace({s.width * 0.85f, s.height / 2});
    }
    // The windows are handed a raw pointer, so the test must keep this Ptr for as long as a window
    // may call the owner.
    eng::Ptr<ListeningObject> owner() {
        auto o = eng::make<ListeningObject>();
        o->initSDObject();
        return o;
    }
    float H = 0;
};

}  // namespace

TEST_F(MessageTest, TheBarSlidesInAndOutInAThirdOfASecond) {
    scene()->showMessage("Gate B");
    // The state goes from 1 while sliding in to 2 when shown, and back to 0 once hidden. Each
    // slide covers 50 points in 18 frames, between H - 50 and H - 100.
    EXPECT_EQ(scene()->messageState, 1);
    EXPECT_EQ(scene()->messageLabel->string(), "Gate B");
    frames(18);
    EXPECT_EQ(scene()->messageState, 2);
    EXPECT_FLOAT_EQ(barY(), H - 100);
    scene()->closeMessage();
    frames(18);
    EXPECT_EQ(scene()->messageState, 0);
    EXPECT_FLOAT_EQ(barY(), H - 50);
}

TEST_F(MessageTest, ACloseWhileSlidingInLetsTheBarArriveThenSlideStraightBack) {
    scene()->showMessage("Gate B");
    frames(9);
    scene()->closeMessage();
    // State 3 marks a close asked for during the slide in. It is remembered, not carried out at
    // once.
    EXPECT_EQ(scene()->messageState, 3);
    float lowest = barY();
    // 27 frames are the 9 left of the slide in plus 18 for the way back. The lowest height is
    // tracked because the final position alone would not show that the bar arrived.
    for (int i = 0; i < 27; ++i) {
        frames(1);
        lowest = std::min(lowest, barY());
    }
    EXPECT_FLOAT_EQ(lowest, H - 100) << "the bar arrives before it leaves";
    EXPECT_EQ(scene()->messageState, 0);
    EXPECT_FLOAT_EQ(barY(), H - 50);
}

TEST_F(MessageTest, ANewMessageWhileShownRestartsFromBehindTheBand) {
    scene()->showMessage("Gate B");
    frames(18);
    scene()->showMessage("Exit 4");
    // Checked before a frame has run: the new message puts the bar back at its start at once, and
    // the full 18 frames follow.
    EXPECT_FLOAT_EQ(barY(), H - 50);
    EXPECT_EQ(scene()->messageState, 1);
    EXPECT_EQ(scene()->messageLabel->string(), "Exit 4");
    frames(18);
    EXPECT_EQ(scene()->messageState, 2);
    EXPECT_FLOAT_EQ(barY(), H - 100);
}

TEST_F(MessageTest, TapsCountOnlyOnceTheWindowHasSettled) {
    struct Case {
        bool clear;
        int tapFrame;  // frames after opening
        bool closes;
    };
    // An event window settles after 30 frames and a clear window after 150; each is tapped one
    // frame before and one frame after that.
    const Case cases[] = {{false, 29, false}, {false, 31, true}, {true, 149, false}, {true, 151, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.clear ? "clear " : "event ") << c.tapFrame);
        // A case whose tap does not count leaves its window open, so the next one needs a new
        // scene.
        start("990201");
        auto o = owner();
        if (c.clear)
            scene()->showClearMes("The statue!", std::nullopt, o.get());
        else
            scene()->showEventMes("A star", o.get());
        ASSERT_NE(window(), nullptr);
        EXPECT_EQ(window()->className(), std::string(c.clear ? "ClearMesLayer" : "EventMesLayer"));
        frames(c.tapFrame);
        // A tap on the pad: the window takes it whether or not it counts.
        eng::engine().touches().began(1, padRight());
        EXPECT_EQ(scene()->controlLayer->pad->heldKey(), 0);
        eng::engine().touches().ended(1, padRight());
        EXPECT_EQ(o->closes, c.closes ? 1 : 0);
        // One frame more than the 30 of the slide away. The owner has heard already, at the tap
        // itself.
        frames(31);
        EXPECT_EQ(window() == nullptr, c.closes);
        EXPECT_EQ(scene()->waitCount, c.closes ? 0 : GameSceneLayer::kHalted);
    }
}

TEST_F(MessageTest, TwoPagesNeedTwoTapsAndTheOwnerHearsAtTheSecondBeforeTheSlide) {
    auto o = owner();
    scene()->showEventMes("You found a ticket!", std::string("Its gates open now."), o.get());
    EXPECT_EQ(scene()->waitCount, GameSceneLayer::kHalted);
    EXPECT_EQ(player()->motionStopped, 1);
    frames(30);
    tapAnywhere();
    EXPECT_EQ(windowText(), "You found a ticket!");
    // The first page slides away before the text changes, and the second then needs its own 30
    // frames to settle.
    frames(30);
    EXPECT_EQ(windowText(), "Its gates open now.");
    tapAnywhere();  // still sliding back in
    frames(31);
    EXPECT_EQ(o->closes, 0);
    ASSERT_NE(window(), nullptr);

    tapAnywhere();
    EXPECT_EQ(o->closes, 1);
    // The player's motion is released at the tap, but the wait lasts until the window is gone.
    EXPECT_EQ(player()->motionStopped, 0);
    ASSERT_NE(window(), nullptr) << "still sliding away";
    EXPECT_EQ(scene()->waitCount, GameSceneLayer::kHalted);
    // A further tap during the slide away must not call the owner a second time, as the count at
    // the end confirms.
    tapAnywhere();
    frames(30);
    EXPECT_EQ(window(), nullptr);
    EXPECT_EQ(scene()->waitCount, 0);
    EXPECT_EQ(o->closes, 1);
}

TEST_F(MessageTest, TheWindowRestsOverTheLowestStripOfTheMapView) {
    scene()->showEventMes("A star");
    // Counted down from the top: 50 for the band, 320 for the map view and 100 for the window's
    // own height. It starts one window height below its resting place.
    EXPECT_FLOAT_EQ(window()->position().y, H - 50 - 320 - 100);
    EXPECT_EQ(window()->zOrder(), 4);
    EXPECT_EQ(window()->contentSize(), (eng::Size{320, 100}));
    frames(30);
    EXPECT_FLOAT_EQ(window()->position().y, H - 50 - 320);
    EXPECT_EQ(window()->acceptTouch, 1);
}

TEST_F(MessageTest, WithTouchLockTapsPassThroughToTheControls) {
    scene()->showEventMes("Watch the gate");
    frames(30);
    // Set after the window has settled, when it would otherwise take the tap and close.
    scene()->touchLock = 1;
    eng::engine().touches().began(1, padRight());
    EXPECT_EQ(scene()->controlLayer->pad->heldKey(), 4);
    eng::engine().touches().ended(1, padRight());
    // Long enough for the window to have slid away if the tap had counted.
    frames(31);
    ASSERT_NE(window(), nullptr);
    EXPECT_EQ(window()->acceptTouch, 1);

    scene()->touchLock = 0;
    tapAnywhere();
    frames(30);
    EXPECT_EQ(window(), nullptr);
}

TEST_F(MessageTest, AWindowHidesTheMapNameBanner) {
    start("990001");
    ASSERT_EQ(scene()->mapNameShown, 1);
    eng::Node* banner = scene()->childByTag(GameSceneLayer::kMapNameTag);
    ASSERT_NE(banner, nullptr);
    scene()->showEventMes("A star");
    EXPECT_FALSE(banner->isVisible());
    // The banner was hidden, not removed, by the window. Its own time still runs out, and by now
    // it has left the scene.
    frames(181);
    EXPECT_EQ(scene()->childByTag(GameSceneLayer::kMapNameTag), nullptr);
}
