// Ownership: parents and holders keep nodes alive; a node removed during its own callback lives until it
// returns.
#include <gtest/gtest.h>

#include "core_util.h"
#include "engine/action.h"
#include "engine/layer.h"
#include "engine/node.h"
#include "engine/touch.h"

namespace {

using namespace eng;
using testutil::EngineTest;

// The tests read Tracked::alive at chosen points: each lets go of some references and checks that
// the count falls exactly when the last one goes.
class Ownership : public EngineTest {};

// Counts live instances and touches its own fields after the removal, so a premature free shows under ASan.
struct Tracked : Layer {
    // Static, so it is shared by the tests here; each must bring it back to 0 or the next one's
    // exact counts are off.
    static inline int alive = 0;
    int hits = 0;
    Tracked() { ++alive; }
    ~Tracked() override { --alive; }
    bool onTouchBegan(Touch&) override {
        removeFromParent();
        ++hits;  // still ours: the dispatcher holds us
        return true;
    }
};

TEST_F(Ownership, ParentAndHoldersKeepNodesAlive) {
    Node* raw = nullptr;
    {
        auto n = make<Tracked>();
        raw = n.get();
        scene->addChild(n);
    }
    EXPECT_EQ(Tracked::alive, 1);
    // Taken before the removal, as the scene's reference is the only one left and raw would dangle
    // without a second.
    Ptr<Node> held(raw);
    raw->removeFromParent();
    EXPECT_EQ(Tracked::alive, 1);
    held = nullptr;
    EXPECT_EQ(Tracked::alive, 0);
}

TEST_F(Ownership, RemovedDuringItsOwnCallbackLivesUntilItReturns) {
    struct Case {
        const char* what;
        // Plain function pointers, so the lambdas capture nothing: arm is handed the node, fire
        // reaches the rest through engine().
        void (*arm)(Tracked* n);
        void (*fire)();
    } cases[] = {
        {"call-back removing its node",
         [](Tracked* n) {
             // The moveBy leaves the sequence unfinished when its node goes.
             n->runAction(sequence({callFuncN([](Node* self) {
                                        auto* t = static_cast<Tracked*>(self);
                                        t->removeFromParent();
                                        ++t->hits;
                                    }),
                                    moveBy(1, {1, 0})}));
         },
         [] { engine().director().step(); }},
        {"remove-self in a sequence",
         [](Tracked* n) {
             // 0.1 s is six frames, which is what fire steps.
             n->runAction(sequence({delay(0.1f), removeSelf(), callFunc([] {})}));
         },
         [] { EngineTest::frames(6); }},
        {"timer removing its node",
         [](Tracked* n) {
             // Captures the raw pointer; a Ptr here would be one more reference, living as long as
             // the callback.
             n->schedule("t", [n](float) {
                 n->removeFromParent();
                 ++n->hits;
             });
         },
         [] { engine().director().step(); }},
        {"touch handler removing itself", [](Tracked* n) { n->setTouchEnabled(true); },
         [] {
             engine().touches().began(1, {5, 5});
         }},
    };
    for (const Case& c : cases) {
        {
            // This scope drops the test's own reference, so only the engine's remain when fire
            // runs.
            auto n = make<Tracked>();
            scene->addChild(n);
            c.arm(n.get());
        }
        ASSERT_EQ(Tracked::alive, 1) << c.what;
        c.fire();
        EXPECT_EQ(Tracked::alive, 0) << c.what;
        EXPECT_TRUE(scene->children().empty()) << c.what;
        // Anything still queued for the dead node would run here, not in the next case.
        frames(2);
    }
}

TEST_F(Ownership, ActionsHoldTheirNodeAndEngineResetFreesEverything) {
    {
        auto n = make<Tracked>();
        n->runAction(repeatForever(moveBy(1, {1, 0})));  // never on stage: waits, held by the manager
        n->schedule("t", [](float) {});
        auto child = make<Tracked>();
        child->setTouchEnabled(true);
        scene->addChild(child);
    }
    EXPECT_EQ(Tracked::alive, 2);
    // Must come before the reset: the fixture's Ptr would keep the scene, and with it child,
    // alive.
    scene = nullptr;  // the director's reference is the last one
    resetEngine();
    EXPECT_EQ(Tracked::alive, 0);
}

}  // namespace
