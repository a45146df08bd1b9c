// Actions: frame-exact durations, sequences whose instants take no frame, containers, easing and looks.
#include "engine/action.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core_util.h"
#include "engine/node.h"

namespace {

using namespace eng;
using testutil::EngineTest;

// The expected counts below rest on 60 frames to a second: 0.5 s is 30 frames, and a move of 60
// points over 1 s is one point a frame.
class Actions : public EngineTest {};

TEST_F(Actions, TimedActionsEndOnTheRoundedFrame) {
    // Durations are rounded to the nearest frame. 0.15f is stored slightly above 0.15, so 60 times
    // it lies a hair over 9; rounding up would give 10 frames instead of 9.
    struct Case {
        float seconds;
        int frames;
    } cases[] = {{0.5f, 30}, {1.0f, 60}, {0.15f, 9}, {2.0f, 120}, {0.1f, 6}, {1.0f / 60, 1}, {0.6f, 36}};
    for (const Case& c : cases) {
        auto n = node();
        n->runAction(moveBy(c.seconds, {60, 0}));
        int took = framesUntil([&] { return n->runningActionCount() == 0; });
        EXPECT_EQ(took, c.frames) << c.seconds;
        // The last step must land on the target itself, with no error summed up over the steps.
        EXPECT_FLOAT_EQ(n->position().x, 60) << c.seconds;
    }
}

TEST_F(Actions, FirstStepIsTheNextFrame) {
    auto n = node();
    n->runAction(moveBy(1.0f, {60, 0}));
    // Starting an action does not move the node; only the next frame does.
    EXPECT_EQ(n->position().x, 0);
    frames(1);
    EXPECT_FLOAT_EQ(n->position().x, 1);
    frames(29);
    EXPECT_NEAR(n->position().x, 30, 1e-3);
}

TEST_F(Actions, InstantsInSequencesTakeNoFrame) {
    auto n = node();
    std::vector<int> at;  // frame numbers the call-backs ran on
    // The counter still reads 0 while the first frame's actions run, so one is added to number
    // frames from 1.
    auto mark = [&] { at.push_back(static_cast<int>(engine().director().frame()) + 1); };
    n->runAction(sequence({callFunc(mark), moveBy(0.5f, {10, 0}), callFunc(mark), hide(), delay(0.25f),
                           callFunc(mark), show(), callFunc(mark)}));
    int took = framesUntil([&] { return n->runningActionCount() == 0; });
    EXPECT_EQ(took, 45);
    // The first mark shares frame 1 with the move's first step. The move ends on frame 30 and the
    // second mark runs there; the delay takes 15 more frames, and the last two marks both fall on
    // frame 45.
    EXPECT_EQ(at, (std::vector<int>{1, 30, 45, 45}));
    EXPECT_TRUE(n->isVisible());
}

TEST_F(Actions, RepeatsAndSpawnsCountFrames) {
    // Lengths add up in sequences and repeats: 30 + 15 = 45, and 4 × 6 = 24 with the instant
    // costing nothing. A spawn takes the longer of 30 and 60. Work without any length still needs
    // one frame, since nothing runs before the next one.
    struct Case {
        const char* what;
        Ptr<Action> action;
        int frames;
    } cases[] = {
        {"repeat 3 × 0.5", repeat(moveBy(0.5f, {1, 0}), 3), 90},
        {"sequence of two", sequence({moveBy(0.5f, {1, 0}), moveBy(0.25f, {1, 0})}), 45},
        {"spawn ends with its longest", spawn({moveBy(0.5f, {1, 0}), scaleTo(1.0f, 2)}), 60},
        {"repeat of a sequence", repeat(sequence({delay(0.1f), callFunc([] {})}), 4), 24},
        {"all instant", sequence({show(), hide()}), 1},
        {"repeat zero", repeat(delay(1), 0), 1},
    };
    for (auto& c : cases) {
        auto n = node();
        n->runAction(c.action);
        EXPECT_EQ(framesUntil([&] { return n->runningActionCount() == 0; }), c.frames) << c.what;
    }
}

TEST_F(Actions, RepeatForeverRestartsEveryCycle) {
    auto n = node();
    int calls = 0;
    n->runAction(repeatForever(sequence({delay(0.5f), callFunc([&] { ++calls; })})));
    // The calls fall on frames 30, 60, 90 and 120. Were a frame lost at each restart, the fourth
    // would come on frame 123 and the count here would be 3.
    frames(30 * 4);
    EXPECT_EQ(calls, 4);
    frames(29);
    EXPECT_EQ(calls, 4);
    frames(1);
    EXPECT_EQ(calls, 5);
}

TEST_F(Actions, LooksReachTheirEnds) {
    auto n = node();
    n->setRotation(350);
    n->setOpacity(255);
    n->runAction(spawn({rotateTo(0.5f, 10), fadeOut(0.5f), tintTo(0.5f, {0, 128, 255}), scaleTo(0.5f, 2, 3),
                        jumpTo(0.5f, {100, 0}, 40, 2)}));
    frames(15);
    // Shortest way round: from 350 through 360, never back through 180.
    EXPECT_NEAR(n->rotation(), 360, 0.5);
    // Halfway from 255 to 0 is 127.5, so the tolerance accepts either rounding.
    EXPECT_NEAR(n->opacity(), 128, 1);
    frames(15);
    // The angle may end as 370 rather than 10, because the turn went up through 360; the remainder
    // accepts both.
    EXPECT_NEAR(std::fmod(n->rotation(), 360.0f), 10, 1e-3);
    EXPECT_EQ(n->opacity(), 0);
    EXPECT_EQ(n->color(), (Color3{0, 128, 255}));
    EXPECT_FLOAT_EQ(n->scaleX(), 2);
    EXPECT_FLOAT_EQ(n->scaleY(), 3);
    EXPECT_EQ(n->position(), (Vec2{100, 0}));
}

TEST_F(Actions, JumpPeaksMidway) {
    auto n = node();
    n->runAction(jumpTo(1.0f, {60, 0}, 40, 1));
    frames(30);
    EXPECT_NEAR(n->position().y, 40, 1e-3);
    EXPECT_NEAR(n->position().x, 30, 1e-3);
}

TEST_F(Actions, EaseBackOutOvershootsThenSettles) {
    auto n = node();
    n->runAction(easeBackOut(moveTo(1.0f, {100, 0})));
    float peak = 0;
    // The overshoot lies between start and end, so every frame is sampled; the final position
    // alone would not show it.
    for (int i = 0; i < 60; ++i) {
        frames(1);
        peak = std::max(peak, n->position().x);
    }
    EXPECT_NEAR(peak, 110, 1);  // the usual back-out overshoot is about 10 %
    EXPECT_FLOAT_EQ(n->position().x, 100);
}

TEST_F(Actions, BlinkTogglesAndRestoresVisibility) {
    for (bool stopEarly : {false, true}) {
        auto n = node();
        n->runAction(blink(1.0f, 2));
        int toggles = 0;
        bool last = true;
        // Each of the two blinks lasts 30 frames and hides the node for the first 15, so stopping
        // after 10 frames catches it hidden.
        for (int i = 0; i < (stopEarly ? 10 : 60); ++i) {
            frames(1);
            if (n->isVisible() != last) ++toggles;
            last = n->isVisible();
        }
        if (stopEarly) {
            EXPECT_FALSE(n->isVisible());  // hidden in the first half of a blink
            // Stopping must give back the visibility the blink took, or the node would stay hidden
            // for good.
            n->stopAllActions();
        } else {
            EXPECT_EQ(toggles, 4);  // two blinks: hidden, shown, hidden, shown
        }
        EXPECT_TRUE(n->isVisible()) << stopEarly;
    }
}

TEST_F(Actions, OrbitCameraSquashesToEdgeOn) {
    auto n = node();
    // The angle goes from 0 to 90 degrees in 30 frames. The width follows its cosine: about 0.707
    // at 45 degrees after 15 frames, and nothing at 90.
    n->runAction(orbitCamera(0.5f, 1, 0, 0, 90, 0, 0));
    frames(15);
    EXPECT_NEAR(n->squashX(), std::cos(45 * 3.14159265f / 180), 1e-3);
    frames(15);
    EXPECT_NEAR(n->squashX(), 0, 1e-5);
}

TEST_F(Actions, TagsFindAndStop) {
    auto n = node();
    Action* a = n->runAction(moveBy(1, {10, 0}));
    a->setTag(7);
    n->runAction(moveBy(1, {0, 10}))->setTag(8);
    EXPECT_EQ(n->actionByTag(7), a);
    n->stopActionByTag(7);
    // A stop takes effect at once, without waiting for a frame. No frame has run yet, so x stays 0
    // to the end while the other move completes.
    EXPECT_EQ(n->actionByTag(7), nullptr);
    EXPECT_EQ(n->runningActionCount(), 1);
    frames(60);
    EXPECT_EQ(n->position(), (Vec2{0, 10}));
}

TEST_F(Actions, OneActionObjectRunsOnceAtATimeAndCanRunAgainAfter) {
    auto n = node();
    // The test holds its own reference, so the action outlives its first run and can be started
    // again.
    Ptr<Action> move = moveBy(0.5f, {30, 0});
    n->runAction(move);
    n->runAction(move);  // refused while running
    EXPECT_EQ(n->runningActionCount(), 1);
    frames(30);
    EXPECT_FLOAT_EQ(n->position().x, 30);
    n->runAction(move);
    frames(30);
    // The second run starts from where the node now stands: 30 + 30 = 60.
    EXPECT_FLOAT_EQ(n->position().x, 60);
}

// A node resumed or paused by an action earlier in the frame takes it up or stops in that same frame.
TEST_F(Actions, ResumedOrPausedByAnActionTheSameFrame) {
    auto a = node(), b = node();
    // Started first, this sequence steps before b's move in each frame. It resumes b on frame 10
    // and pauses it on frame 15, so b steps on frames 10 to 14, five points in all.
    a->runAction(sequence({delay(10.0f / 60), callFunc([&] { b->resume(); }), delay(5.0f / 60),
                           callFunc([&] { b->pause(); })}));
    b->runAction(moveBy(1.0f, {60, 0}));  // a point a frame, started after a's
    b->pause();
    frames(10);
    EXPECT_NEAR(b->position().x, 1, 1e-4) << "resumed on frame 10 and stepped on it";
    frames(10);
    EXPECT_NEAR(b->position().x, 5, 1e-4) << "paused on frame 15 before its step";
}

TEST_F(Actions, WaitWhileTheNodeIsOffStageOrPaused) {
    auto n = Node::create();
    n->runAction(moveBy(0.5f, {30, 0}));
    frames(10);
    EXPECT_EQ(n->position().x, 0);  // not running yet
    scene->addChild(n);
    frames(10);
    EXPECT_NEAR(n->position().x, 10, 1e-3);
    n->pause();
    frames(10);
    EXPECT_NEAR(n->position().x, 10, 1e-3);
    n->resume();
    n->removeFromParent(false);  // off stage without cleanup: kept, waiting
    frames(10);
    EXPECT_NEAR(n->position().x, 10, 1e-3);
    scene->addChild(n);
    // Ten of the 30 steps were taken on stage. The waits used up none of the duration, so exactly
    // 20 remain.
    frames(20);
    EXPECT_FLOAT_EQ(n->position().x, 30);
}

}  // namespace
