// Scheduler: frame-exact intervals, delays and repeat counts; changes from inside callbacks; pausing.
#include "engine/scheduler.h"

#include <gtest/gtest.h>

#include <vector>

#include "core_util.h"
#include "engine/node.h"

namespace {

using namespace eng;
using testutil::EngineTest;

class Timers : public EngineTest {
  protected:
    // While callbacks run, frame() still gives the number of finished frames, so the first step
    // yields 0 + 1.
    static int now() { return static_cast<int>(engine().director().frame()) + 1; }  // frame being stepped
};

TEST_F(Timers, RunOnExactFrames) {
    struct Case {
        const char* what;
        float interval;
        // Counts the runs after the first: 2 means three runs.
        unsigned repeat;
        // Stands in for the first interval, not added to it: 1 s and then 0.5 s steps give 60, 90,
        // 120.
        float delay;
        std::vector<int> want;  // frames it ran on within the first 130
    } cases[] = {
        {"every frame, three runs", 0, 2, 0, {1, 2, 3}},
        {"each second", 1.0f, Node::kForever, 0, {60, 120}},
        {"0.15 s", 0.15f, 3, 0, {9, 18, 27, 36}},
        {"delay then interval", 0.5f, 2, 1.0f, {60, 90, 120}},
        {"once after a delay", 0, 0, 2.0f, {120}},
    };
    for (const Case& c : cases) {
        // The wanted frames are absolute, so each case restarts the engine's count; quiet mode and
        // the scene must then be set up again.
        resetEngine();
        device().setQuiet(true);
        scene = Scene::create();
        engine().director().runScene(scene);
        auto n = node();
        std::vector<int> ran;
        n->schedule(
            "t", [&](float) { ran.push_back(now()); }, c.interval, c.repeat, c.delay);
        frames(130);
        EXPECT_EQ(ran, c.want) << c.what;
        // The finite timers are used up within the 130 frames, and a finished timer gives up its
        // key.
        EXPECT_EQ(n->isScheduled("t"), c.repeat == Node::kForever) << c.what;
    }
}

TEST_F(Timers, OnceAndUpdate) {
    struct Counter : Node {
        int updates = 0;
        float lastDt = 0;
        void update(float dt) override {
            ++updates;
            lastDt = dt;
        }
    };
    auto n = make<Counter>();
    scene->addChild(n);
    n->scheduleUpdate();
    std::vector<int> once;
    n->scheduleOnce(
        "o", [&](float) { once.push_back(now()); }, 0.5f);
    frames(40);
    EXPECT_EQ(n->updates, 40);
    EXPECT_FLOAT_EQ(n->lastDt, Director::kFrameTime);
    EXPECT_EQ(once, std::vector<int>{30});
    n->unscheduleUpdate();
    frames(3);
    EXPECT_EQ(n->updates, 40);
}

TEST_F(Timers, ChangesFromInsideCallbacksAreSafe) {
    auto n = node();
    std::vector<std::string> log;
    n->schedule("a", [&](float) {
        log.push_back("a" + std::to_string(now()));
        // The lambda goes on using its captures after dropping its own timer, so the scheduler
        // must keep a running callback until it returns.
        n->unschedule("a");
        n->unschedule("b");  // b comes after a in this frame: must not run
        n->schedule(
            "c", [&](float) { log.push_back("c" + std::to_string(now())); }, 0, 0);
        n->schedule(
            "a", [&](float) { log.push_back("a2-" + std::to_string(now())); }, 0, 0);  // replaces
    });
    n->schedule("b", [&](float) { log.push_back("b" + std::to_string(now())); });
    frames(3);
    // Timers added during frame 1 first run in frame 2, even with interval 0, and in the order
    // they were added: c, then the new a.
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "c2", "a2-2"}));
}

TEST_F(Timers, RescheduleReplacesTheKey) {
    auto n = node();
    int first = 0, second = 0;
    n->schedule("k", [&](float) { ++first; });
    n->schedule("k", [&](float) { ++second; });
    frames(2);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 2);
}

TEST_F(Timers, PausedNodesAndOffStageNodesWait) {
    auto n = node();
    int runs = 0;
    n->schedule(
        "t", [&](float) { ++runs; }, 0.1f);
    frames(6);
    EXPECT_EQ(runs, 1);
    n->pause();
    // These 12 frames do not count towards the interval; only the six after resume() complete it.
    frames(12);
    n->resume();
    frames(6);
    EXPECT_EQ(runs, 2);
    // Passing false keeps the timer, which waits off stage and goes on once the node is added
    // again.
    n->removeFromParent(false);
    frames(12);
    EXPECT_EQ(runs, 2);
    scene->addChild(n);
    frames(6);
    EXPECT_EQ(runs, 3);
}

TEST_F(Timers, EngineTimersWithoutANode) {
    int runs = 0;
    // With no node as owner, the null pointer and the name together find the timer. It runs at
    // frames 30 and 60, so by 90 it is over.
    engine().scheduler().schedule(
        nullptr, "global", [&](float) { ++runs; }, 0.5f, 1, 0, false);
    frames(90);
    EXPECT_EQ(runs, 2);
    EXPECT_FALSE(engine().scheduler().isScheduled(nullptr, "global"));
}

}  // namespace
