// Director: show-all mapping, scene changes and their hooks, transition drawing, the loop and the back key.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core_util.h"
#include "engine/action.h"
#include "engine/http.h"
#include "engine/layer.h"
#include "engine/node.h"
#include "engine/scheduler.h"

namespace {

using namespace eng;
using testutil::EngineTest;

// Drives the engine one frame at a time and checks what comes out: viewport numbers, hook logs,
// recorded draws and input counts. Scene changes follow one path throughout: replaceScene only
// stores the request, the next step starts it, and a timed transition then needs its whole length
// in further steps. That is why the tests write 1 + n frames or step once before counting. Tests
// that need a known starting point for the clock or the scenes call resetEngine themselves, and
// drawing is read back from a recording backend instead of a window.
class Directing : public EngineTest {};

// The scale is the smaller of width / 320 and height / 568, and the rest is split into two equal
// bars. A 1280 x 1136 frame gives min(4, 2) = 2, so the picture is 640 wide and starts at (1280 -
// 640) / 2 = 320. A 320 x 1136 frame gives 1 and bars of 284 above and below.
TEST_F(Directing, ShowAllMappingTable) {
    struct Case {
        Size frame;
        float scale;
        Rect viewport;
    } cases[] = {
        {{640, 1136}, 2, {{0, 0}, {640, 1136}}},
        {{1280, 1136}, 2, {{320, 0}, {640, 1136}}},
        {{640, 960}, 960.0f / 568, {{320 - 160 * 960.0f / 568, 0}, {320 * 960.0f / 568, 960}}},
        {{320, 1136}, 1, {{0, 284}, {320, 568}}},
        {{1920, 1080}, 1080.0f / 568, {{960 - 160 * 1080.0f / 568, 0}, {320 * 1080.0f / 568, 1080}}},
    };
    Director& d = engine().director();
    // One director takes all the sizes in turn, so each setFrameSize has to replace the whole
    // mapping and leave nothing of the previous frame.
    for (const Case& c : cases) {
        d.setFrameSize(c.frame);
        Rect vp = d.viewport();
        EXPECT_NEAR(vp.origin.x, c.viewport.origin.x, 1e-3) << c.frame.width << "x" << c.frame.height;
        EXPECT_NEAR(vp.origin.y, c.viewport.origin.y, 1e-3) << c.frame.width << "x" << c.frame.height;
        EXPECT_NEAR(vp.size.width, c.viewport.size.width, 1e-3);
        EXPECT_NEAR(vp.size.height, c.viewport.size.height, 1e-3);
        EXPECT_EQ(d.visibleSize(), (Size{320, 568}));
        // Design (0,0) is the viewport's bottom left; (320,568) its top right; pixels count down.
        Vec2 bl = d.designToPixels().apply({0, 0});
        Vec2 tr = d.designToPixels().apply({320, 568});
        EXPECT_NEAR(bl.x, vp.minX(), 1e-3);
        EXPECT_NEAR(bl.y, vp.maxY(), 1e-3);
        EXPECT_NEAR(tr.x, vp.maxX(), 1e-3);
        EXPECT_NEAR(tr.y, vp.minY(), 1e-3);
        // The round trip catches an offset or y flip applied in only one direction. At 1280 x
        // 1136, (100, 200) goes to pixel (320 + 200, 1136 - 400) = (520, 736) and must come back.
        Vec2 back = d.toDesign(d.designToPixels().apply({100, 200}));
        EXPECT_NEAR(back.x, 100, 1e-3);
        EXPECT_NEAR(back.y, 200, 1e-3);
        EXPECT_NEAR(d.designToPixels().a, c.scale, 1e-5);
    }
}

// The show-all scale is rounded down to a whole number, but only while it is at least 1. A 639 x
// 1136 frame fits 1.997, which becomes 1, leaving (639 - 320) / 2 = 159.5 at the side. A 200 x 400
// frame fits 0.625; rounding down would give 0, so the fraction stays and the top bar is (400 -
// 355) / 2 = 22.5.
TEST_F(Directing, IntegerScalingKeepsWholePixelsPerPointUnlessTheWindowIsSmaller) {
    struct Case {
        Size frame;
        float scale;
        Vec2 origin;  // the viewport's top left in window pixels
    } cases[] = {
        {{640, 1136}, 2, {0, 0}},
        {{900, 1600}, 2, {130, 232}},  // 2.81 fits: two whole pixels, wider bars
        {{1000, 1136}, 2, {180, 0}},
        {{960, 1704}, 3, {0, 0}},
        {{639, 1136}, 1, {159.5f, 284}},
        {{200, 400}, 200.0f / 320, {0, 200 - 284 * 200.0f / 320}},  // too small for one: shrunk to fit
    };
    Director& d = engine().director();
    d.setIntegerScaling(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frame.width << "x" << c.frame.height);
        d.setFrameSize(c.frame);
        EXPECT_NEAR(d.designToPixels().a, c.scale, 1e-5);
        EXPECT_NEAR(d.viewport().origin.x, c.origin.x, 1e-3);
        EXPECT_NEAR(d.viewport().origin.y, c.origin.y, 1e-3);
        Vec2 back = d.toDesign(d.designToPixels().apply({100, 200}));
        EXPECT_NEAR(back.x, 100, 1e-3);
        EXPECT_NEAR(back.y, 200, 1e-3);
    }
    // With the mode off, the next frame size gets the fractional scale again: 900 / 320 = 2.8125
    // instead of 2.
    d.setIntegerScaling(false);
    d.setFrameSize({900, 1600});
    EXPECT_NEAR(d.designToPixels().a, 900.0f / 320, 1e-5);
}

TEST_F(Directing, AContentScaleThatIsNotPositiveIsTakenAsOne) {
    Director& d = engine().director();
    // NaN is in the list because every ordered comparison with it is false: a test for f <= 0
    // would let it through, while one for not (f > 0) catches it.
    for (float f : {0.0f, -2.0f, std::nanf("")}) {
        d.setContentScaleFactor(f);
        EXPECT_EQ(d.contentScaleFactor(), 1.0f) << f;
    }
    d.setContentScaleFactor(2);
    EXPECT_EQ(d.contentScaleFactor(), 2.0f);
}

// Each override calls the base first and logs afterwards, so an entry means that the scene has
// already been through that stage. The log is shared between scenes, which makes the order across
// two scenes visible.
class HookScene : public Scene {
  public:
    HookScene(std::vector<std::string>* log, std::string name) : log_(log), name_(std::move(name)) {}
    void onEnter() override {
        Scene::onEnter();
        log_->push_back(name_ + ".enter");
    }
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        log_->push_back(name_ + ".finish");
    }
    void onExitTransitionDidStart() override {
        Scene::onExitTransitionDidStart();
        log_->push_back(name_ + ".exitStart");
    }
    void onExit() override {
        Scene::onExit();
        log_->push_back(name_ + ".exit");
    }

  private:
    std::vector<std::string>* log_;
    std::string name_;
};

// Without a transition the old scene leaves completely before the new one enters. With one, the
// new scene enters while the old has only had exitStart; old.exit and new.finish wait for the last
// frame. A Fade of 0 seconds has to behave exactly like None.
TEST_F(Directing, SceneChangesCallHooksInOrder) {
    struct Case {
        Transition kind;
        float seconds;
        int transitionFrames;
        std::vector<std::string> atStart, atEnd;
    } cases[] = {
        {Transition::None, 0, 0, {"old.exitStart", "old.exit", "new.enter", "new.finish"}, {}},
        {Transition::Fade, 1.0f, 60, {"old.exitStart", "new.enter"}, {"old.exit", "new.finish"}},
        {Transition::CrossFade, 0.5f, 30, {"old.exitStart", "new.enter"}, {"old.exit", "new.finish"}},
        {Transition::Fade, 0, 0, {"old.exitStart", "old.exit", "new.enter", "new.finish"}, {}},
    };
    for (const Case& c : cases) {
        // A new engine for each case, so that no scene or half-finished transition carries over
        // from the one before.
        resetEngine();
        device().setQuiet(true);
        std::vector<std::string> log;
        Director& d = engine().director();
        auto old = make<HookScene>(&log, "old");
        d.runScene(old);
        // Drops the enter and finish entries that runScene caused; only the change itself is
        // compared.
        log.clear();
        auto fresh = make<HookScene>(&log, "new");
        d.replaceScene(fresh, c.kind, c.seconds);
        EXPECT_TRUE(log.empty());  // nothing happens before the next frame
        EXPECT_EQ(d.runningScene(), old.get());
        d.step();
        EXPECT_EQ(log, c.atStart);
        EXPECT_EQ(d.runningScene(), fresh.get());
        EXPECT_EQ(d.inTransition(), c.transitionFrames > 0);
        log.clear();
        if (c.transitionFrames > 0) {
            EXPECT_EQ(d.outgoingScene(), old.get());
            EXPECT_TRUE(old->isRunning());
            // The step that starts the transition does not count towards it. A one-second fade is
            // 60 further frames: 59 must pass without a hook, and the 60th ends it.
            frames(c.transitionFrames - 1);
            EXPECT_TRUE(log.empty());
            d.step();
        }
        EXPECT_EQ(log, c.atEnd);
        EXPECT_FALSE(d.inTransition());
        EXPECT_EQ(d.outgoingScene(), nullptr);
        EXPECT_FALSE(old->isRunning());
    }
}

// Timers run before the scene change within a step. In the first frame the old scene ticks and the
// new one is not there yet, so 10 frames later the counts are 11 and 10.
TEST_F(Directing, BothScenesRunDuringATransitionAndALaterChangeWaits) {
    Director& d = engine().director();
    auto second = Scene::create();
    auto third = Scene::create();
    int oldTicks = 0, newTicks = 0;
    scene->schedule("t", [&](float) { ++oldTicks; });
    second->schedule("t", [&](float) { ++newTicks; });
    d.replaceScene(second, Transition::CrossFade, 0.5f);
    frames(1);
    // Asked for while the cross-fade is running: it must neither cut the fade short nor be lost.
    d.replaceScene(third);
    frames(10);
    EXPECT_EQ(d.runningScene(), second.get());
    EXPECT_EQ(oldTicks, 11);
    EXPECT_EQ(newTicks, 10);
    frames(20);  // the cross-fade ends and the waiting change follows in the same frame
    EXPECT_EQ(d.runningScene(), third.get());
    EXPECT_EQ(oldTicks, 31);  // the frame it was asked for, then the 30 of the cross-fade
}

// Alpha of the last draw (the fade cover) and the opacity the scenes' children were drawn with.
TEST_F(Directing, FadeAndCrossFadeDrawing) {
    Director& d = engine().director();
    // Gives a scene one draw of a known colour, so the recorded draws tell which scene was drawn
    // and in what order.
    auto marker = [](Scene& s, Color4 c) {
        auto l = ColorLayer::create(c, 10, 10);
        s.addChild(l);
    };
    marker(*scene, {255, 0, 0, 255});
    auto next = Scene::create();
    marker(*next, {0, 0, 255, 255});
    testutil::RecordingBackend b;
    d.replaceScene(next, Transition::Fade, 1.0f, {255, 255, 255});
    // One frame starts the change and 15 of 60 advance it. The cover reaches full alpha at the
    // middle, so a quarter through it stands at 255 * 0.5, rounded to 128.
    frames(1 + 15);  // a quarter through
    d.render(b);
    ASSERT_GE(b.draws.size(), 2u);
    EXPECT_EQ(b.draws[0].vertices[0].color, (Color4{255, 0, 0, 255}));      // the outgoing scene
    EXPECT_EQ(b.draws[1].vertices[0].color, (Color4{255, 255, 255, 128}));  // half-way to the colour
    frames(30);                                                             // three quarters
    // The same backend is used again; draws[0] is now the first draw of this frame, not of the
    // earlier one. Past the middle the incoming scene is under the cover, whose alpha falls again:
    // (1 - 0.75) * 2 = 0.5.
    d.render(b);
    EXPECT_EQ(b.draws[0].vertices[0].color, (Color4{0, 0, 255, 255}));
    EXPECT_EQ(b.draws[1].vertices[0].color, (Color4{255, 255, 255, 128}));

    auto third = Scene::create();
    marker(*third, {0, 255, 0, 255});
    // Completes the 60 frames of the fade. Otherwise the next change would wait and the frame
    // count below would be wrong.
    frames(15);
    d.replaceScene(third, Transition::CrossFade, 1.0f);
    frames(1 + 30);
    d.render(b);
    // In a cross-fade the outgoing scene stays at full alpha underneath, and only the incoming one
    // above it changes: 30 of 60 frames give 128.
    EXPECT_EQ(b.draws[0].vertices[0].color, (Color4{0, 0, 255, 255}));
    EXPECT_EQ(b.draws[1].vertices[0].color, (Color4{0, 255, 0, 128}));  // the incoming, half faded in
}

// The bars are drawn after the scene, so they cover whatever sticks out of the viewport. A layer
// created without a size fills the design width: 320 points at scale 2 are the pixels 320 to 960.
TEST_F(Directing, RenderClearsBlackAtFrameSizeAndHidesTheBars) {
    Director& d = engine().director();
    d.setFrameSize({1280, 1136});
    auto l = ColorLayer::create({10, 20, 30, 255});
    scene->addChild(l);
    testutil::RecordingBackend b;
    d.render(b);
    EXPECT_EQ(b.width, 1280);
    EXPECT_EQ(b.height, 1136);
    EXPECT_EQ(b.clear, (Color4{0, 0, 0, 255}));
    ASSERT_EQ(b.draws.size(), 3u);  // the layer, then the left and right bars
    // The start values lie outside any frame, so the first vertex replaces both.
    float minX = 1e9, maxX = -1e9;
    for (const Vertex& v : b.draws[0].vertices) {
        minX = std::min(minX, v.x);
        maxX = std::max(maxX, v.x);
    }
    EXPECT_FLOAT_EQ(minX, 320);
    EXPECT_FLOAT_EQ(maxX, 960);
    EXPECT_EQ(b.draws[1].vertices[0].color, (Color4{0, 0, 0, 255}));
}

// Within a step, finished requests are delivered first, then timers run, then the after-step
// callback. While the loop is stopped, a step does none of this and does not count a frame.
TEST_F(Directing, StepOrderAndStoppedLoop) {
    Director& d = engine().director();
    device().fixClock(100);
    // The request fails, but its callback must not run inside get: the list is still empty after
    // the stopped step, and the error arrives with the first real one.
    std::vector<std::string> order;
    engine().http().get({"http://example.invalid/"},
                        [&](const HttpResponse& r) { order.push_back("http:" + r.error); });
    scene->schedule(
        "t", [&](float) { order.push_back("timer"); }, 0, 0);
    d.setAfterStep([&] { order.push_back("after"); });
    d.stopAnimation();
    d.step();
    EXPECT_TRUE(order.empty());
    EXPECT_EQ(d.frame(), 0u);
    d.startAnimation();
    d.step();
    EXPECT_EQ(order, (std::vector<std::string>{"http:network is off", "timer", "after"}));
    EXPECT_EQ(d.frame(), 1u);
    // The clock was fixed at 100 and has moved by exactly one frame, which also shows that the
    // stopped step did not advance it.
    EXPECT_DOUBLE_EQ(device().now(), 100 + 1.0 / 60.0);
    d.end();
    EXPECT_TRUE(d.ended());
}

// The bytes of every vertex drawn after 50 frames of a scene with actions, timers and a transition.
std::string runOnce() {
    // Both runs must begin from the same state; anything left over from the first would show up as
    // a difference in the second.
    resetEngine();
    device().setQuiet(true);
    Director& d = engine().director();
    auto first = Scene::create();
    d.runScene(first);
    for (int i = 0; i < 20; ++i) {
        auto l = ColorLayer::create({static_cast<uint8_t>(i * 10), 40, 90, 200}, 20, 20);
        // One round of the sequence takes 0.3 + 0.2 + 0.25 + 0.1 = 0.85 seconds and 50 frames are
        // 0.83, so the picture is taken with the last action still under way.
        l->runAction(repeatForever(sequence({jumpTo(0.3f, {float(i * 7), 100}, 30, 2), rotateTo(0.2f, 200),
                                             easeBackOut(scaleTo(0.25f, 1.5f)), tintTo(0.1f, {1, 2, 3})})));
        first->addChild(l, i % 4);
    }
    auto second = Scene::create();
    second->addChild(ColorLayer::create({9, 9, 9, 255}));
    // The timer fires at about frame 30 and the cross-fade lasts 24 frames, so frame 50 falls
    // inside it and both scenes are drawn. The lambda holds its own handle to the second scene,
    // which keeps it alive until then.
    first->scheduleOnce(
        "go", [&d, second](float) { d.replaceScene(second, Transition::CrossFade, 0.4f); }, 0.5f);
    for (int i = 0; i < 50; ++i) d.step();
    testutil::RecordingBackend b;
    d.render(b);
    std::string bytes;
    for (const auto& draw : b.draws) {
        bytes.append(reinterpret_cast<const char*>(draw.vertices.data()),
                     draw.vertices.size() * sizeof(Vertex));
    }
    return bytes;
}

TEST_F(Directing, SameInputsSameFramesByteForByte) {
    std::string a = runOnce();
    std::string b = runOnce();
    // Two empty strings would be equal too. The 20 layers have 6 vertices each, and the second
    // scene's layer must take the total above that.
    EXPECT_GT(a.size(), 20 * 6 * sizeof(Vertex));
    EXPECT_TRUE(a == b);
}

// From the step that starts a change until its last frame, neither scene gets touches or the back
// key.
TEST_F(Directing, NoInputWhileScenesChangeOver) {
    struct Counting : Layer {
        int touches = 0, backs = 0, cancels = 0;
        // Returning true claims the touch; the layer that claimed it is the one told when it is
        // cancelled.
        bool onTouchBegan(Touch&) override { return ++touches, true; }
        void onTouchCancelled(Touch&) override { ++cancels; }
        void onBackKey() override { ++backs; }
    };
    auto next = Scene::create();
    auto layer = make<Counting>();
    layer->setTouchEnabled(true);
    layer->setBackKeyEnabled(true);
    next->addChild(layer);
    auto old = make<Counting>();
    old->setTouchEnabled(true);
    scene->addChild(old);
    engine().touches().began(1, {0, 0});  // held across the change: cancelled when it starts
    engine().director().replaceScene(next, Transition::Fade, 0.5f);
    frames(1);
    EXPECT_EQ(old->cancels, 1);
    engine().touches().began(2, {0, 0});
    engine().director().backKey();
    // The single touch is the first one, taken by the old layer before the change; the second
    // reached neither layer.
    EXPECT_EQ(layer->touches + old->touches, 1);
    EXPECT_EQ(layer->backs, 0);
    // Half a second is 30 frames, so the transition has just ended and the new scene takes input
    // again.
    frames(30);
    engine().touches().began(3, {0, 0});
    engine().director().backKey();
    EXPECT_EQ(layer->touches, 1);
    EXPECT_EQ(layer->backs, 1);
}

// A layer is called before its children, and siblings in the order they were added. The first
// receiver does not use the key up: all three enabled layers get it.
TEST_F(Directing, BackKeyGoesToEnabledLayersOfTheRunningSceneInTreeOrder) {
    struct Back : Layer {
        std::vector<std::string>* log;
        std::string name;
        void onBackKey() override { log->push_back(name); }
    };
    std::vector<std::string> log;
    auto mk = [&](const char* name, bool enabled) {
        auto b = make<Back>();
        b->log = &log;
        b->name = name;
        b->setBackKeyEnabled(enabled);
        return b;
    };
    auto outer = mk("outer", true);
    outer->addChild(mk("inner", true));
    outer->addChild(mk("off", false));
    scene->addChild(outer);
    scene->addChild(mk("second", true));
    // This scene is never run, so its enabled layer must stay out of the log.
    auto other = Scene::create();
    other->addChild(mk("other scene", true));
    engine().director().backKey();
    EXPECT_EQ(log, (std::vector<std::string>{"outer", "inner", "second"}));
}

}  // namespace
