// Nodes: transforms, bounding boxes, the child tree with stable z order, tags, stage hooks and removal.
#include "engine/node.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core_util.h"
#include "engine/action.h"

namespace {

using namespace eng;
using testutil::EngineTest;

// Builds small trees of nodes and checks where points land, in which order nodes draw, and which
// hooks and timers run. Placement is tested through the transforms alone. Drawing is tested by
// visiting a tree with nodes whose draw only records its call, so no pixels are needed. The hook
// and timer tests attach nodes to the fixture's running scene, since nodes outside a running tree
// get neither.
class Nodes : public EngineTest {};

void expectNear(Vec2 got, Vec2 want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-3) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3) << what;
}

// The order of the steps is fixed: subtract the anchor point, scale, squash x, rotate clockwise,
// add the position. For the scale row, (10, 20) - (5, 10) = (5, 10), times (2, 3) is (10, 30),
// plus (100, 50) is (110, 80). Squashing after the rotation would leave (0, -4) in the row that
// expects (0, -2).
TEST_F(Nodes, NodeToParentTable) {
    struct Case {
        const char* what;
        Vec2 position, anchor;
        Size size;
        float scaleX, scaleY, rotation, squash;
        Vec2 local, want;  // a point of the node and where it lands in the parent
    } cases[] = {
        {"identity", {}, {}, {10, 10}, 1, 1, 0, 1, {3, 4}, {3, 4}},
        {"translate", {100, 50}, {}, {10, 10}, 1, 1, 0, 1, {3, 4}, {103, 54}},
        {"centre anchor", {100, 50}, {0.5f, 0.5f}, {10, 20}, 1, 1, 0, 1, {5, 10}, {100, 50}},
        {"anchor corner", {100, 50}, {1, 1}, {10, 20}, 1, 1, 0, 1, {0, 0}, {90, 30}},
        {"scale about anchor", {100, 50}, {0.5f, 0.5f}, {10, 20}, 2, 3, 0, 1, {10, 20}, {110, 80}},
        {"clockwise 90", {0, 0}, {}, {10, 10}, 1, 1, 90, 1, {1, 0}, {0, -1}},
        {"clockwise 90 up", {0, 0}, {}, {10, 10}, 1, 1, 90, 1, {0, 1}, {1, 0}},
        {"rotate about anchor", {50, 50}, {0.5f, 0.5f}, {10, 10}, 1, 1, 180, 1, {10, 10}, {45, 45}},
        {"squash halves x", {50, 0}, {0.5f, 0}, {10, 10}, 1, 1, 0, 0.5f, {10, 4}, {52.5f, 4}},
        {"squash after scale", {0, 0}, {}, {10, 10}, 2, 1, 0, 0.5f, {4, 4}, {4, 4}},
        {"squash before rotate", {0, 0}, {}, {10, 10}, 1, 1, 90, 0.5f, {4, 0}, {0, -2}},
        {"mirrored squash", {0, 0}, {}, {10, 10}, 1, 1, 0, -1, {4, 1}, {-4, 1}},
    };
    for (const Case& c : cases) {
        auto n = Node::create();
        n->setPosition(c.position);
        n->setAnchor(c.anchor);
        n->setContentSize(c.size);
        n->setScaleX(c.scaleX);
        n->setScaleY(c.scaleY);
        n->setRotation(c.rotation);
        n->setSquashX(c.squash);
        expectNear(n->nodeToParent().apply(c.local), c.want, c.what);
    }
}

// The transform and boxes are kept between moves: each setter, read right after another, must show.
TEST_F(Nodes, TransformAndBoxesFollowEverySetterAfterBeingRead) {
    auto n = Node::create();
    n->setContentSize({10, 20});
    auto box = [&] { return n->boundingBox(); };
    auto cached = [&] { return n->boxInParent({{0, 0}, {1, 1}}); };
    const Rect before = box(), unitBefore = cached();
    const std::pair<const char*, std::function<void()>> setters[] = {
        {"position", [&] { n->setPosition(5, 7); }},    {"anchor", [&] { n->setAnchor({0.5f, 0.5f}); }},
        {"size", [&] { n->setContentSize({30, 20}); }}, {"scale", [&] { n->setScale(2); }},
        {"scale x", [&] { n->setScaleX(3); }},          {"scale y", [&] { n->setScaleY(4); }},
        {"rotation", [&] { n->setRotation(90); }},      {"squash", [&] { n->setSquashX(0.5f); }},
    };
    Rect last = before, lastUnit = unitBefore;
    for (const auto& [what, set] : setters) {
        set();
        EXPECT_NE(box(), last) << what;
        EXPECT_NE(cached(), lastUnit) << what;
        last = box();
        lastUnit = cached();
        EXPECT_EQ(n->boxInParent({{0, 0}, {2, 2}}), n->nodeToParent().applyToRect({{0, 0}, {2, 2}})) << what;
    }
}

TEST_F(Nodes, WorldTransformAndBackAndBoundingBox) {
    auto parent = Node::create();
    parent->setPosition(100, 100);
    parent->setScale(2);
    auto child = Node::create();
    child->setPosition(10, 0);
    child->setRotation(90);
    child->setContentSize({20, 10});
    parent->addChild(child);
    // The clockwise quarter turn takes (0, 10) to (10, 0), the child's position makes it (20, 0),
    // and the parent doubles it and adds 100: (140, 100).
    Vec2 world = child->convertToWorldSpace({0, 10});
    expectNear(world, {140, 100}, "to world");
    expectNear(child->convertToNodeSpace(world), {0, 10}, "back");
    // The box is in the parent's space, so the parent's scale of 2 does not enter into it.
    Rect box = child->boundingBox();  // turned a quarter: 10 wide, 20 tall, hanging below the position
    EXPECT_NEAR(box.minX(), 10, 1e-4);
    EXPECT_NEAR(box.minY(), -20, 1e-4);
    EXPECT_NEAR(box.size.width, 10, 1e-4);
    EXPECT_NEAR(box.size.height, 20, 1e-4);
}

// Draw order as the tags of the children.
std::vector<int> drawn(Node& parent) {
    struct Probe : Node {
        std::vector<int>* out;
        void draw(RenderContext&, const Affine&, Color4) override { out->push_back(tag()); }
    };
    std::vector<int> out;
    // Swap every child's drawing for a probe at the same z and tag: visit order is what we test.
    auto p = Node::create();
    // children() is in insertion order, and the probes are added in that order, so ties at one z
    // are broken as in the original tree.
    for (const auto& c : parent.children()) {
        auto probe = make<Probe>();
        probe->out = &out;
        p->addChild(probe, c->zOrder(), c->tag());
    }
    testutil::RecordingBackend b;
    RenderContext ctx(b, Affine{});
    // Starts with the identity, full opacity and the default colour, so nothing from outside
    // affects the visit.
    p->visit(ctx, Affine{}, 255, Color3{});
    return out;
}

// At first z -1 holds 1 and 4, z 0 holds 0, 2 and 5, and z 2 holds 3. Changing a z value moves a
// child only in the drawing order; children() keeps the order of insertion, which is also what
// settles ties after a move.
TEST_F(Nodes, ZOrderTiesKeepInsertionOrderAlsoAfterReordering) {
    auto p = Node::create();
    int zs[] = {0, -1, 0, 2, -1, 0};
    for (int i = 0; i < 6; ++i) p->addChild(Node::create(), zs[i], i);
    EXPECT_EQ(drawn(*p), (std::vector<int>{1, 4, 0, 2, 5, 3}));
    p->reorderChild(p->childByTag(0), 2);  // joins 3 at z 2 but was inserted before it
    p->childByTag(5)->setZOrder(-1);
    EXPECT_EQ(drawn(*p), (std::vector<int>{1, 4, 5, 2, 0, 3}));
    std::vector<int> inserted;
    for (const auto& c : p->children()) inserted.push_back(c->tag());
    EXPECT_EQ(inserted, (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

// Children below zero come first, then the node itself, then those at zero and above.
TEST_F(Nodes, SelfDrawsBetweenNegativeAndOtherChildren) {
    struct Marker : Node {
        std::vector<std::string>* log;
        std::string name;
        void draw(RenderContext&, const Affine&, Color4) override { log->push_back(name); }
    };
    std::vector<std::string> log;
    auto mk = [&](const char* name) {
        auto m = make<Marker>();
        m->log = &log;
        m->name = name;
        return m;
    };
    auto root = mk("root");
    root->addChild(mk("front"), 1);
    root->addChild(mk("back"), -1);
    root->addChild(mk("level"), 0);
    auto hidden = mk("hidden");
    // An invisible node takes its whole subtree out of the visit, so neither it nor its visible
    // child appears in the log.
    hidden->setVisible(false);
    hidden->addChild(mk("under hidden"));
    root->addChild(hidden);
    testutil::RecordingBackend b;
    RenderContext ctx(b, Affine{});
    root->visit(ctx, Affine{}, 255, Color3{});
    EXPECT_EQ(log, (std::vector<std::string>{"back", "root", "level", "front"}));
}

// With cascading on, the opacities multiply: 128 * 128 / 255 is 64. Without it the child keeps its
// own 128. The parent's colour reaches the white child only in the last case.
TEST_F(Nodes, OpacityCascadesAndColourOnlyWhenAsked) {
    struct Tint : Node {
        Color4 seen;
        void draw(RenderContext&, const Affine&, Color4 t) override { seen = t; }
    };
    struct Case {
        bool cascadeOpacity, cascadeColor;
        Color4 want;
    } cases[] = {
        {true, false, {255, 255, 255, 64}},
        {false, false, {255, 255, 255, 128}},
        {true, true, {100, 0, 255, 64}},
    };
    for (const Case& c : cases) {
        auto parent = Node::create();
        parent->setOpacity(128);
        parent->setColor({100, 0, 255});
        parent->setCascadeOpacity(c.cascadeOpacity);
        parent->setCascadeColor(c.cascadeColor);
        auto child = make<Tint>();
        child->setOpacity(128);
        parent->addChild(child);
        testutil::RecordingBackend b;
        RenderContext ctx(b, Affine{});
        parent->visit(ctx, Affine{}, 255, Color3{});
        EXPECT_EQ(child->seen, c.want) << c.cascadeOpacity << c.cascadeColor;
    }
}

TEST_F(Nodes, TagsRemovalAndRefusedSecondParent) {
    auto a = Node::create();
    auto b = Node::create();
    auto child = Node::create();
    child->setTag(9);
    a->addChild(child);  // keeps its own tag
    EXPECT_EQ(a->childByTag(9), child.get());
    // The child still belongs to a, so this call changes nothing in either tree. It has to be
    // removed from a before b can take it.
    b->addChild(child);
    EXPECT_EQ(child->parent(), a.get());
    EXPECT_TRUE(b->children().empty());
    a->removeChildByTag(9);
    EXPECT_EQ(child->parent(), nullptr);
    EXPECT_EQ(a->childByTag(9), nullptr);
    // Passing a tag replaces the child's own 9, unlike the call above without one.
    b->addChild(child, 3, 4);
    EXPECT_EQ(child->zOrder(), 3);
    EXPECT_EQ(child->tag(), 4);
    child->removeFromParent();
    EXPECT_TRUE(b->children().empty());
}

// The base call passes the stage on to the children, and the node logs only afterwards. That is
// why children appear before their parent in the log, for leaving as well as for entering.
class Hooked : public Node {
  public:
    Hooked(std::vector<std::string>* log, std::string name) : log_(log), name_(std::move(name)) {}
    void onEnter() override {
        Node::onEnter();
        log_->push_back(name_ + ".enter");
    }
    void onEnterTransitionDidFinish() override {
        Node::onEnterTransitionDidFinish();
        log_->push_back(name_ + ".finish");
    }
    void onExitTransitionDidStart() override {
        Node::onExitTransitionDidStart();
        log_->push_back(name_ + ".exitStart");
    }
    void onExit() override {
        Node::onExit();
        log_->push_back(name_ + ".exit");
    }

  private:
    std::vector<std::string>* log_;
    std::string name_;
};

TEST_F(Nodes, StageHooksReachChildren) {
    std::vector<std::string> log;
    auto parent = make<Hooked>(&log, "p");
    parent->addChild(make<Hooked>(&log, "c"));
    scene->addChild(parent);
    EXPECT_TRUE(parent->children()[0]->isRunning());
    parent->addChild(make<Hooked>(&log, "late"));  // joins a running parent: enters at once
    // Removal goes through the tree twice: exitStart reaches every node before the first exit is
    // called.
    parent->removeFromParent();
    EXPECT_FALSE(parent->isRunning());
    EXPECT_EQ(log, (std::vector<std::string>{"c.enter", "p.enter", "c.finish", "p.finish", "late.enter",
                                             "late.finish", "c.exitStart", "late.exitStart", "p.exitStart",
                                             "c.exit", "late.exit", "p.exit"}));
}

// Removal with cleanup goes down to the child, though only the parent is removed.
TEST_F(Nodes, CleanupStopsActionsAndTimersOfTheWholeSubtree) {
    auto parent = Node::create();
    auto child = Node::create();
    parent->addChild(child);
    scene->addChild(parent);
    int ticks = 0;
    child->schedule("tick", [&](float) { ++ticks; });
    // The move lasts 60 frames and only one passes before the removal, so the count of 0 cannot
    // come from the action having finished.
    child->runAction(moveBy(1, {10, 0}));
    frames(1);
    parent->removeFromParent(true);
    EXPECT_EQ(child->runningActionCount(), 0);
    EXPECT_FALSE(child->isScheduled("tick"));
    // Entering the scene again must not bring the timer back: after 5 more frames the count is
    // still the 1 from before the removal.
    scene->addChild(parent);
    frames(5);
    EXPECT_EQ(ticks, 1);
}

}  // namespace
