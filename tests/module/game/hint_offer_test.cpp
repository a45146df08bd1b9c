// The hint offer window: it swallows every touch below it, asks in both languages, and yes asks for a video.
#include "engine/audio.h"
#include "engine/soft_render.h"
#include "engine/texture.h"
#include "game/HintMessageLayer.h"
#include "game_env.h"
#include "ui/SpriteBtn.h"

namespace {

// Opens the offer inside a running scene, feeds it touches and held keys, and reads the outcome
// from three places: the messages the device's hook collects, the scene's children, where a closed
// window is no longer found, and a rendered picture. A test must call start() before open(),
// because the window is added to the scene as a child.
class HintOfferTest : public GameTest {
  protected:
    void SetUp() override {
        // Has to come first, because it resets the engine that the button frames are then added
        // to.
        GameTest::SetUp();
        for (const char* n : {"btn_yes.png", "btn_no.png", "E_btn_yes.png", "E_btn_no.png"}) whiteFrame(n);
        eng::device().setMessageBoxHook(
            [this](const std::string& t, const std::string& m) { commands.push_back(t + "|" + m); });
    }
    // An opaque white button picture of 80 x 40 pixels.
    static void whiteFrame(const std::string& name) {
        // The other test frames have no texture. These get real pixels, four bytes each and all
        // 255, so that a rendered button can be checked for pure white.
        eng::Image img;
        img.width = 80;
        img.height = 40;
        img.rgba.assign(size_t(img.width) * img.height * 4, 255);
        addFrame(name, 80, 40);
        eng::engine().frames().get(name)->texture = eng::make<eng::Texture>(img, name);
    }
    // The pointer is valid only while the scene keeps the window as its child. After the window
    // has closed, use offer(), which then gives null.
    HintMessageLayer* open() {
        auto h = HintMessageLayer::create();
        scene()->addChild(h, 10000);
        return h.get();
    }
    HintMessageLayer* offer() const {
        for (const auto& c : scene()->children())
            if (auto* h = dynamic_cast<HintMessageLayer*>(c.get())) return h;
        return nullptr;
    }
    SpriteBtn* button(HintMessageLayer* h, const std::string& picture) const {
        for (const auto& c : h->childByTag(HintMessageLayer::kPanelTag)->children())
            if (auto* b = dynamic_cast<SpriteBtn*>(c.get()); b && b->normalImage == picture) return b;
        return nullptr;
    }
    // Begins and ends at one point with no frame between, so whatever the tap causes directly can
    // be checked right after it.
    static void tapAt(eng::Vec2 p) {
        eng::engine().touches().began(1, p);
        eng::engine().touches().ended(1, p);
    }
    static void tap(const eng::Node* n) {
        const eng::Size s = n->contentSize();
        tapAt(n->convertToWorldSpace({s.width / 2, s.height / 2}));
    }
    std::vector<std::string> commands;
};

}  // namespace

TEST_F(HintOfferTest, NothingBelowReactsWhileTheQuestionIsOpenAndTheWorldKeepsRunning) {
    eng::device().setLanguage("ja");
    start("990201");
    open();
    SpriteKey* pad = scene()->controlLayer->pad;
    // At 0.85 of 64 points this is (54.4, 20), inside the pad's right triangle, so without the
    // window the pad would hold 4.
    eng::engine().touches().began(1, pad->convertToWorldSpace({pad->contentSize().width * 0.85f, 20}));
    EXPECT_EQ(pad->heldKey(), 0);
    eng::engine().touches().ended(1, {0, 0});
    // The scene's back button sits under the window too.
    for (const auto& c : scene()->buttonLayer->children()) tap(c.get());
    frames(5);
    // Had a tap reached the back button, the scene would be halted; the wait of 0 below shows it
    // is not, and the world has run on for five frames.
    EXPECT_EQ(eng::engine().director().runningScene(), scene()->parent());
    EXPECT_EQ(scene()->waitCount, 0);
    EXPECT_EQ(commands, std::vector<std::string>{"astaVisible|"}) << "only the banner of the scene's entry";
    ASSERT_NE(offer(), nullptr);
}

TEST_F(HintOfferTest, TheKeysAreHeldLikeTheFingerWhileTheQuestionIsOpen) {
    start("990201");
    const eng::Vec2 at = player()->position();
    HintMessageLayer* h = open();
    // The arrow keys and a gamepad's d-pad come in through the same held direction.
    hold(eng::Direction::Right, 20);
    EXPECT_EQ(scene()->controlLayer->pad->heldKey(), 0);
    EXPECT_EQ(player()->position(), at);
    EXPECT_EQ(player()->moveState, 0);
    // Held on while the question closes: the player walks once it is gone.
    eng::input().setHeld(eng::Direction::Right, true);
    // Called directly, so no touch is involved and the held direction alone can move the player
    // afterwards.
    h->pushNo(nullptr);
    frames(2);
    EXPECT_EQ(scene()->controlLayer->pad->heldKey(), 4);
    EXPECT_NE(player()->position(), at);
    eng::input().setHeld(eng::Direction::Right, false);
}

TEST_F(HintOfferTest, YesAsksTheHostForAVideoAndNoJustCloses) {
    struct Case {
        const char* lang;
        const char* picture;
        const char* question;
        std::vector<std::string> sent;
        bool click;
    };
    // Yes sends one command with an empty message and makes no click; no sends nothing and clicks.
    // Both close the window.
    const Case cases[] = {
        {"ja", "btn_yes.png", "広告を見てヒントを得ますか？", {"showRewordMovie|"}, false},
        {"ja", "btn_no.png", "広告を見てヒントを得ますか？", {}, true},
        {"en", "E_btn_yes.png", "See the Ad and get Hint?", {"showRewordMovie|"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        eng::device().setLanguage(c.lang);
        start("990201");
        // Starting the scene has already sent its banner command, which must not be counted as the
        // answer's.
        commands.clear();
        HintMessageLayer* h = open();
        auto* q = dynamic_cast<eng::Label*>(h->childByTag(HintMessageLayer::kPanelTag)->childByTag(2));
        ASSERT_NE(q, nullptr);
        EXPECT_EQ(q->string(), c.question);
        SpriteBtn* b = button(h, c.picture);
        ASSERT_NE(b, nullptr);
        // A reference to the growing list, so the second count sees what the tap adds. Sounds from
        // earlier rows are still in it, hence the difference instead of a plain count.
        const auto& played = eng::engine().audio().effectsPlayed();
        const auto clicks = std::count(played.begin(), played.end(), "click.wav");
        tap(b);
        EXPECT_EQ(commands, c.sent);
        // No frame has run since the tap: the window leaves the scene at once, without a slide.
        EXPECT_EQ(offer(), nullptr);
        EXPECT_EQ(std::count(played.begin(), played.end(), "click.wav") - clicks, c.click ? 1 : 0);
    }
}

TEST_F(HintOfferTest, TheHintButtonOpensTheOfferOverEverything) {
    eng::device().setLanguage("ja");
    gm()->setEvSwitch(12, 1);
    start("990201");
    // Raises the request itself instead of tapping the button; the scene answers it in the next
    // frame.
    scene()->controlLayer->hintRequest = 1;
    frames(1);
    ASSERT_NE(offer(), nullptr);
    EXPECT_EQ(offer()->zOrder(), 10000);
    EXPECT_EQ(offer()->contentSize(), eng::engine().director().winSize());
}

TEST_F(HintOfferTest, TheButtonsAreDrawnAtFullStrengthOverTheDimmedScreen) {
    eng::device().setLanguage("ja");
    start("990201");
    SpriteBtn* yes = button(open(), "btn_yes.png");
    const eng::Vec2 centre =
        yes->convertToWorldSpace({yes->contentSize().width / 2, yes->contentSize().height / 2});
    const eng::Image shot = eng::captureFrame(eng::engine().director());
    // The centre is in design points while the picture is addressed in pixels, so it has to be
    // converted before the lookup.
    const eng::Vec2 px = eng::engine().director().designToPixels().apply(centre);
    // Opaque white is the button's own colour. If the dimming lay over the button, this pixel
    // would be darker.
    EXPECT_EQ(shot.pixel(int(px.x), int(px.y)), 0xffffffffu);
}
