// Touch dispatch: priority order, swallowing, claimants, changes during dispatch, and layers on stage.
#include "engine/touch.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core_util.h"
#include "engine/layer.h"

namespace {

using namespace eng;
using testutil::EngineTest;

// The tests drive the engine's shared touch dispatcher directly: handlers are added with a
// priority and a swallow flag, touches are fed in by id, and the logged or recorded calls are
// compared with the expected order. Handlers stay registered until they are removed or cleared, so
// a test that runs several cases has to empty the dispatcher between them.
class Touches : public EngineTest {};

// A handler that logs every call as "<name>.<event>" and claims when told to.
struct Probe : Layer {
    std::vector<std::string>* log = nullptr;
    std::string name;
    bool claim = true;
    std::function<void()> onBegan;
    // The hook runs after the call is logged and before the claim is returned, so it can add or
    // remove handlers while the dispatcher is still offering this touch around.
    bool onTouchBegan(Touch&) override {
        log->push_back(name + ".began");
        if (onBegan) onBegan();
        return claim;
    }
    void onTouchMoved(Touch&) override { log->push_back(name + ".moved"); }
    void onTouchEnded(Touch&) override { log->push_back(name + ".ended"); }
    void onTouchCancelled(Touch&) override { log->push_back(name + ".cancelled"); }
};

// Only the pointer to the log is kept, so the log has to outlive every touch sent to the probe.
Ptr<Probe> probe(std::vector<std::string>* log, const std::string& name, bool claim = true) {
    auto p = make<Probe>();
    p->log = log;
    p->name = name;
    p->claim = claim;
    return p;
}

TEST_F(Touches, PriorityAndSwallowTable) {
    struct Handler {
        const char* name;
        int priority;
        bool swallow, claim;
    };
    struct Case {
        const char* what;
        std::vector<Handler> handlers;  // added in this order
        // Expected calls in order. In the last case z (3) is asked before x and y (both 7) and
        // refuses, so it gets no ended; x and y claim without swallowing, so both hear the end.
        std::vector<std::string> want;
    } cases[] = {
        {"lower priority first, swallow hides the rest",
         {{"a", 0, true, true}, {"b", -100, true, true}},
         {"b.began", "b.ended"}},
        {"a refusal passes the touch on",
         {{"a", 0, true, true}, {"b", -100, true, false}},
         {"b.began", "a.began", "a.ended"}},
        {"no swallow: both claim",
         {{"a", -5, false, true}, {"b", 0, true, true}},
         {"a.began", "b.began", "a.ended", "b.ended"}},
        {"equal priority in the order added",
         {{"x", 7, false, true}, {"y", 7, false, true}, {"z", 3, false, false}},
         {"z.began", "x.began", "y.began", "x.ended", "y.ended"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> log;
        // The dispatcher is handed raw pointers, so these references keep the probes alive through
        // both touch calls.
        std::vector<Ptr<Probe>> keep;
        for (const Handler& h : c.handlers) {
            keep.push_back(probe(&log, h.name, h.claim));
            engine().touches().add(keep.back().get(), h.priority, h.swallow);
        }
        engine().touches().began(1, {1, 1});
        engine().touches().ended(1, {2, 2});
        EXPECT_EQ(log, c.want) << c.what;
        // Without this, the handlers of one case would also be asked in the next.
        engine().touches().clear();
    }
}

TEST_F(Touches, ClaimantsGetMovesAndLocations) {
    struct Where : Layer {
        std::vector<Vec2> seen;
        bool onTouchBegan(Touch& t) override {
            seen.push_back(t.location);
            return true;
        }
        void onTouchMoved(Touch& t) override {
            seen.push_back(t.previous);
            seen.push_back(t.location);
        }
        // Records the start rather than the location, to show that the start survives the move:
        // the touch ends at {3, 3} but {1, 1} is expected.
        void onTouchEnded(Touch& t) override { seen.push_back(t.start); }
    };
    auto w = make<Where>();
    engine().touches().add(w.get(), 0, true);
    engine().touches().began(3, {1, 1});
    engine().touches().moved(3, {2, 2});
    engine().touches().moved(4, {9, 9});  // not a touch in progress
    engine().touches().ended(3, {3, 3});
    // In order: the location at began, then previous {1, 1} and location {2, 2} from the move,
    // then the start. Touch 4 adds nothing.
    EXPECT_EQ(w->seen, (std::vector<Vec2>{{1, 1}, {1, 1}, {2, 2}, {1, 1}}));
}

TEST_F(Touches, ChangesDuringDispatch) {
    std::vector<std::string> log;
    auto first = probe(&log, "first", false);
    auto second = probe(&log, "second");
    auto added = probe(&log, "added");
    // Both first and self refuse, because a claim from either would swallow the touch and end the
    // dispatch before the later handlers came into question.
    auto self = probe(&log, "self", false);
    engine().touches().add(first.get(), 0, true);
    engine().touches().add(self.get(), 1, true);
    engine().touches().add(second.get(), 2, true);
    // The first handler removes the second and adds a new one ahead of everyone: neither takes this touch.
    first->onBegan = [&] {
        engine().touches().remove(second.get());
        engine().touches().add(added.get(), -10, true);
    };
    // Removing the handler whose own callback is running must not upset the rest of the dispatch.
    self->onBegan = [&] { engine().touches().remove(self.get()); };
    engine().touches().began(1, {0, 0});
    // Nobody claimed touch 1, so its end adds nothing to the log.
    engine().touches().ended(1, {0, 0});
    EXPECT_EQ(log, (std::vector<std::string>{"first.began", "self.began"}));
    log.clear();
    first->onBegan = nullptr;
    engine().touches().began(2, {0, 0});
    // Now added is registered at -10, ahead of first at 0, and its swallowing claim keeps first
    // from being asked.
    EXPECT_EQ(log, (std::vector<std::string>{"added.began"}));
    EXPECT_FALSE(engine().touches().has(second.get()));
    EXPECT_FALSE(engine().touches().has(self.get()));
}

TEST_F(Touches, RemovedClaimantHearsNoMoreAndCancelReachesTheRest) {
    std::vector<std::string> log;
    auto a = probe(&log, "a");
    auto b = probe(&log, "b");
    // Neither handler swallows, so both claim touch 1 and removing one leaves the other still
    // following it.
    engine().touches().add(a.get(), 0, false);
    engine().touches().add(b.get(), 1, false);
    engine().touches().began(1, {0, 0});
    engine().touches().remove(a.get());
    engine().touches().moved(1, {1, 0});
    engine().touches().cancelAll();
    // The cancel already finished touch 1, so b gets no ended after its cancelled.
    engine().touches().ended(1, {0, 0});
    EXPECT_EQ(log, (std::vector<std::string>{"a.began", "b.began", "b.moved", "b.cancelled"}));
}

TEST_F(Touches, LayersTakeTouchesOnlyOnStage) {
    std::vector<std::string> log;
    auto l = probe(&log, "layer");
    // Off stage this only sets the wish to take touches; the layer is registered once it joins the
    // scene.
    l->setTouchEnabled(true, -100);
    EXPECT_FALSE(engine().touches().has(l.get()));
    scene->addChild(l);
    EXPECT_TRUE(engine().touches().has(l.get()));
    l->setTouchEnabled(false);
    EXPECT_FALSE(engine().touches().has(l.get()));
    l->setTouchEnabled(true, 5, false);
    EXPECT_TRUE(engine().touches().has(l.get()));
    // Touches are still enabled here, so it is leaving the stage alone that unregisters the layer.
    l->removeFromParent();
    EXPECT_FALSE(engine().touches().has(l.get()));
    engine().touches().began(1, {0, 0});
    EXPECT_TRUE(log.empty());
}

}  // namespace

TEST_F(Touches, OnlyASwallowingModalTargetAskedEarlierCoversAPriority) {
    struct Modal : Probe {
        bool modal = true;
        // No touch is sent in this test: covering is decided from this answer, the swallow flag
        // and the priority.
        bool claimsEveryTouch() const override { return modal; }
    };
    const struct {
        int priority;
        // Covering priority 0 takes all three conditions: swallowing, modal and a priority
        // strictly below 0. The fourth row has the first two but sits at 0 itself, so it does not
        // cover.
        bool swallow, modal;
        bool covers;  // priority 0
    } cases[] = {{-500, true, true, true},
                 {-500, false, true, false},
                 {-500, true, false, false},
                 {0, true, true, false},
                 {10, true, true, false}};
    std::vector<std::string> log;
    for (const auto& c : cases) {
        auto m = make<Modal>();
        m->log = &log;
        m->modal = c.modal;
        engine().touches().add(m.get(), c.priority, c.swallow);
        EXPECT_EQ(engine().touches().covered(0), c.covers) << c.priority << c.swallow << c.modal;
        engine().touches().remove(m.get());
        // Covering ends with the removal, which also leaves the dispatcher empty for the next row.
        EXPECT_FALSE(engine().touches().covered(0));
    }
}
