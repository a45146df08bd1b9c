// Buttons: touch priority and swallowing, hidden and disabled buttons, and the order of look and listener.
#include "module/scene_env.h"
#include "ui/SpriteBtn.h"

namespace {

// The colour of a button that is not tinted; Owner::tint() measures against it.
constexpr eng::Color3 kWhite{255, 255, 255};
constexpr eng::Color3 kBlue{0, 0, 255};

// A touch target below everything, to see what the buttons let through.
class Floor : public eng::Layer {
  public:
    // Claims the touch after counting it. The count rises only for touches that no button took
    // first.
    bool onTouchBegan(eng::Touch&) override {
        ++touches;
        return true;
    }
    int touches = 0;
};

// Owner of the buttons: records each call and the button's colour at that moment.
class Owner : public eng::Layer {
  public:
    // The colour is read inside the call, so the log shows whether the button changed its look
    // before or after telling its listener.
    void onPressed(SpriteBtn* b) { log.push_back("press " + tint(b->color())); }
    void onReleased(SpriteBtn* b) { log.push_back("release " + tint(b->color())); }
    void pressLabel(LabelTTFBtn* b) { log.push_back("press " + tint(b->color())); }
    void releaseLabel(LabelTTFBtn* b) { log.push_back("release " + tint(b->color())); }
    // Any colour but white reads as "tinted", so a test that needs the exact press colour has to
    // check it on the button.
    static std::string tint(eng::Color3 c) { return c == kWhite ? "white" : "tinted"; }
    std::vector<std::string> log;
};

class SpriteBtnTest : public SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        addPictures({"a.png", "a_on.png", "b.png"});
        auto scene = eng::Scene::create();
        floor = eng::make<Floor>();
        floor->setTouchEnabled(true, 0, true);
        owner = eng::make<Owner>();
        scene->addChild(floor);
        scene->addChild(owner);
        director().runScene(scene);
        frames(1);
    }
    // Buttons added without a position land on the same spot, which the priority tests rely on.
    // All of them report to the one owner, so its log mixes their calls in order.
    eng::Ptr<SpriteBtn> add(eng::Ptr<SpriteBtn> b, eng::Vec2 at = {100, 100}) {
        b->setPosition(at);
        b->addListner(owner.get(), &Owner::onPressed);
        b->addListnerRelease(owner.get(), &Owner::onReleased);
        owner->addChild(b);
        return b;
    }
    eng::Ptr<Floor> floor;
    eng::Ptr<Owner> owner;
};

}  // namespace

TEST_F(SpriteBtnTest, TheLowerPriorityValueTakesTheTouchAndNothingBelowSeesIt) {
    auto ordinary = add(SpriteBtn::createWithBtnFiles("a.png", "a.png"));
    auto modal = add(SpriteBtn::createWithBtnFiles("b.png", "b.png", -600));
    // The two buttons overlap, so this tap hits both. One press and one release in the shared log
    // mean that just one of them reacted. No press colour is set, so the release is white as well.
    tap(ordinary.get());
    EXPECT_EQ(owner->log, (std::vector<std::string>{"press white", "release white"}));
    EXPECT_FALSE(modal->pressed);
    EXPECT_EQ(floor->touches, 0);

    tapAt({300, 500});  // on no button
    // Proves that the floor does count a touch that reaches it, which gives the zero above its
    // meaning.
    EXPECT_EQ(floor->touches, 1);
}

TEST_F(SpriteBtnTest, HiddenOrDisabledButtonsDoNotReactButStillTakeTheirTouches) {
    auto lower = add(SpriteBtn::createWithBtnFiles("a.png", "a_on.png"));
    auto top = add(SpriteBtn::createWithBtnFiles("b.png", "b.png", -600));
    for (bool hide : {true, false}) {
        SCOPED_TRACE(hide ? "hidden" : "disabled");
        // act(true) disables a button and act(false) enables it again.
        if (hide)
            top->setVisible(false);
        else
            top->act(true);
        // The lower button lies under the same point, so a touch let through would show up in the
        // log, and one that passed both buttons would show up on the floor.
        tap(top.get());
        EXPECT_TRUE(owner->log.empty());
        EXPECT_FALSE(lower->pressed);
        EXPECT_EQ(floor->touches, 0);
        // Both states are put back whichever was changed, so the second pass tests a disabled
        // button that is visible.
        top->setVisible(true);
        top->act(false);
    }
}

TEST_F(SpriteBtnTest, EachKindTintsAndCallsItsListenersInItsOwnOrder) {
    struct Case {
        const char* kind;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        // colour after the listener on press; listener, then colour on release
        {"SpriteBtn", {"press white", "release tinted"}},
        // colour before the listener on press, and before it on release
        {"SpriteBtnSub", {"press tinted", "release white"}},
        {"LabelTTFBtn", {"press white", "release tinted"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // The owner is shared by all cases, so calls of the previous kind must go first.
        owner->log.clear();
        // A plain pointer serves both branches. It stays valid after the local Ptr ends, because
        // the owner holds the node as its child by then.
        eng::Node* node;
        if (std::string(c.kind) == "LabelTTFBtn") {
            auto l = LabelTTFBtn::create("Fountain Side", "Arial-BoldMt", 16);
            l->initLabelTTFBtn();
            l->setPressColor(kBlue);
            l->addListner(owner.get(), &Owner::pressLabel);
            l->addListnerRelease(owner.get(), &Owner::releaseLabel);
            l->setPosition(200, 300);
            owner->addChild(l);
            node = l.get();
        } else {
            // The conversion gives both arms of the choice the same type, while the object stays a
            // SpriteBtnSub with its own order of calls.
            auto b = std::string(c.kind) == "SpriteBtn"
                         ? SpriteBtn::createWithBtnFiles("a.png", "a_on.png")
                         : eng::Ptr<SpriteBtn>(
                               SpriteBtnSub::createWithBtnFilesNoSpriteFrame("a.png", "a_on.png", -20000));
            b->setPressColor(kBlue);
            node = add(b, {200, 300}).get();
        }
        tap(node);
        // For SpriteBtn the press listener sees white, then the button turns blue; the release
        // listener still sees blue, then white returns. SpriteBtnSub changes colour first both
        // times, so its log is the reverse.
        EXPECT_EQ(owner->log, c.calls);
        EXPECT_EQ(node->color(), kWhite);
        // The next kind is placed on the same spot and must not share its touch with this one. The
        // node must not be used after this.
        node->removeFromParent();
    }
}

TEST_F(SpriteBtnTest, PressedLookStaysWhenRestoreIsOffAndEveryPressStillCounts) {
    auto b = add(SpriteBtn::createWithBtnFiles("a.png", "a_on.png"));
    b->setPressColor(kBlue);
    b->restoreOnRelease = false;
    tap(b.get());
    tap(b.get());
    // The first release leaves the button blue, so the second press already finds it tinted. The
    // listeners are called for both taps all the same.
    EXPECT_EQ(owner->log,
              (std::vector<std::string>{"press white", "release tinted", "press tinted", "release tinted"}));
    EXPECT_EQ(b->color(), kBlue);
    EXPECT_TRUE(b->isFrame("a_on.png"));
}

TEST_F(SpriteBtnTest, PressedPictureWhileHeldAndAReleaseAnywhereCounts) {
    auto b = add(SpriteBtn::createWithBtnFiles("a.png", "a_on.png"));
    // Touches are given in world coordinates, so the middle of the button is converted first.
    // Sending began, moved and ended by hand allows a look at the button while it is held.
    eng::Vec2 centre = b->convertToWorldSpace({b->contentSize().width / 2, b->contentSize().height / 2});
    eng::engine().touches().began(1, centre);
    EXPECT_TRUE(b->isFrame("a_on.png"));
    eng::engine().touches().moved(1, {5, 5});
    // The finger is lifted away from the point where it went down, yet the release listener is
    // called and the normal picture returns.
    eng::engine().touches().ended(1, {5, 5});
    EXPECT_TRUE(b->isFrame("a.png"));
    EXPECT_EQ(owner->log, (std::vector<std::string>{"press white", "release white"}));
}

TEST_F(SpriteBtnTest, DisablingWhilePressedSwallowsTheReleaseUntilEnabledAgain) {
    auto b = add(SpriteBtn::createWithBtnFiles("a.png", "a_on.png"));
    eng::Vec2 centre = b->convertToWorldSpace({b->contentSize().width / 2, b->contentSize().height / 2});
    eng::engine().touches().began(1, centre);
    // Disabling changes neither the picture nor the pressed flag, and the end of this touch is
    // then ignored, so the button stays pressed.
    b->act(true);
    EXPECT_TRUE(b->isFrame("a_on.png"));
    eng::engine().touches().ended(1, centre);
    EXPECT_TRUE(b->pressed);
    b->act(false);
    tap(b.get());  // still pressed: no second press call, but the release comes
    // The press comes from the first touch and the release from the second.
    EXPECT_EQ(owner->log, (std::vector<std::string>{"press white", "release white"}));
}

TEST_F(SpriteBtnTest, AListenerMayTakeItsButtonOffTheStage) {
    struct Closer : eng::Layer {
        void close(SpriteBtn* b) {
            b->removeFromParent();
            ++closed;
        }
        int closed = 0;
    };
    auto closer = eng::make<Closer>();
    owner->addChild(closer);
    // Built without add(), because the release has to go to the closer and not to the owner.
    auto b = SpriteBtn::createWithBtnFiles("a.png", "a.png");
    b->setPosition(100, 100);
    b->addListnerRelease(closer.get(), &Closer::close);
    closer->addChild(b);
    SpriteBtn* raw = b.get();
    b = nullptr;  // only the stage holds it now
    // close() drops the stage's hold on the button while the button is still handling its own
    // release, so it has to survive that call. Afterwards raw may dangle, which is why the next
    // tap uses coordinates.
    tap(raw);
    EXPECT_EQ(closer->closed, 1);
    tapAt({100, 100});  // unregistered: the floor gets it
    EXPECT_EQ(floor->touches, 1);
}
