// Node: transforms, the child tree with stable z order, stage hooks, and the node's share of actions and
// timers.
#include "engine/node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/action.h"
#include "engine/engine.h"
#include "engine/scheduler.h"

namespace eng {

namespace {
// Keeps a tree in which nodes own their children and point back at their parent, and turns it into
// matrices, stage hooks and draw calls. insertChild enters a child at once when this node is
// running; removeChild takes it off stage before detaching it. Actions and timers sit in the
// engine's managers, which are told to pause or resume as running_ and paused_ change. Hooks may
// change the tree, so the loops that call them walk copies and check parent_ again.
const std::string kUpdateKey = "\x01update";  // cannot clash with a key a game chooses

uint8_t mul8(uint8_t a, uint8_t b) {
    // Adding 127 rounds to nearest, and a factor of 255 leaves the other unchanged: 128 and 128
    // give 16511 / 255 = 64.
    return static_cast<uint8_t>((a * b + 127) / 255);
}
}  // namespace

Node::Node() = default;

Node::~Node() {
    // A child held elsewhere can outlive this node, so its back pointer must not be left dangling.
    for (auto& c : children_) c->parent_ = nullptr;
    // Actions hold their node, so only timers can still name this one.
    if (Engine* e = currentEngine()) e->scheduler().unscheduleAll(this);
}

Affine Node::nodeToParent() const {
    if (toParentValid_) return toParent_;
    float rad = rotation_ * std::numbers::pi_v<float> / 180.0f;
    float cs = std::cos(rad), sn = std::sin(rad);
    float sx = scaleX_ * squashX_, sy = scaleY_;
    // Rotation is clockwise in a y-up space, so the matrix is the inverse of the usual one.
    Affine m{cs * sx, -sn * sx, sn * sy, cs * sy, 0, 0};
    float ax = anchor_.x * contentSize_.width, ay = anchor_.y * contentSize_.height;
    // Puts the anchor point at position_: with size 100 by 50, anchor (0.5, 0.5), position (200,
    // 100) and no turn or scaling, tx is 150 and ty is 75.
    m.tx = position_.x - (m.a * ax + m.c * ay);
    m.ty = position_.y - (m.b * ax + m.d * ay);
    toParent_ = m;
    toParentValid_ = true;
    return m;
}

Affine Node::nodeToWorld() const {
    Affine m = nodeToParent();
    // Each parent's matrix goes on the left, so the node's own is applied first and the root's
    // last.
    for (const Node* p = parent_; p; p = p->parent_) m = p->nodeToParent() * m;
    return m;
}

bool Node::isShown() const {
    if (!running_) return false;
    for (const Node* n = this; n; n = n->parent_)
        if (!n->visible_) return false;
    return true;
}

Rect Node::boxInParent(const Rect& own) const {
    if (!boxValid_ || !(boxOwn_ == own)) {
        boxOwn_ = own;
        boxInParent_ = nodeToParent().applyToRect(own);
        boxValid_ = true;
    }
    return boxInParent_;
}

Rect Node::boundingBox() const {
    return boxInParent({{0, 0}, contentSize_});
}

void Node::addChild(Ptr<Node> child) {
    if (child) insertChild(child, child->z_, child->tag_);
}

void Node::addChild(Ptr<Node> child, int z) {
    if (child) insertChild(child, z, child->tag_);
}

void Node::addChild(Ptr<Node> child, int z, int tag) {
    insertChild(std::move(child), z, tag);
}

void Node::insertChild(Ptr<Node> child, int z, int tag) {
    if (!child) return;
    if (child->parent_ || child.get() == this) {
        logf("addChild: a %s already has a parent; not added to this %s", child->className(), className());
        return;
    }
    child->parent_ = this;
    child->z_ = z;
    child->tag_ = tag;
    // Taken afresh on each insertion, so a child removed and added again comes after its siblings
    // of equal z.
    child->order_ = nextOrder_++;
    children_.push_back(child);
    drawOrderDirty_ = true;
    if (running_) {
        child->onEnter();
        // onEnter may have removed the child again, hence the parent check. While a transition is
        // still going, the child gets this hook later, from onEnterTransitionDidFinish.
        if (transitionDone_ && child->parent_ == this) child->onEnterTransitionDidFinish();
    }
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    Ptr<Node> keep(child);  // the hooks below may drop the last other reference
    if (child->running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    // Searched only now, because the hooks may have changed children_ and made an earlier iterator
    // invalid.
    auto it = std::find(children_.begin(), children_.end(), keep);
    if (it == children_.end()) return;  // a hook already took it away
    child->parent_ = nullptr;
    children_.erase(it);
    drawOrderDirty_ = true;
}

void Node::removeChildByTag(int tag, bool cleanup) {
    removeChild(childByTag(tag), cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    // removeChild erases from children_, so the loop needs a copy; children that hooks add
    // meanwhile stay.
    std::vector<Ptr<Node>> kids = children_;
    for (auto& c : kids) removeChild(c.get(), cleanup);
}

void Node::removeFromParent(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

Node* Node::childByTag(int tag) const {
    for (const auto& c : children_) {
        if (c->tag_ == tag) return c.get();
    }
    return nullptr;
}

void Node::reorderChild(Node* child, int z) {
    if (child && child->parent_ == this) child->setZOrder(z);
}

void Node::setZOrder(int z) {
    z_ = z;
    if (parent_) parent_->drawOrderDirty_ = true;
}

const std::vector<Node*>& Node::drawOrder() const {
    if (drawOrderDirty_ || drawOrder_.size() != children_.size()) {
        drawOrder_.clear();
        for (const auto& c : children_) drawOrder_.push_back(c.get());
        // The insertion stamp survives reordering, so equal z always means insertion order.
        std::sort(drawOrder_.begin(), drawOrder_.end(), [](const Node* a, const Node* b) {
            return a->z_ != b->z_ ? a->z_ < b->z_ : a->order_ < b->order_;
        });
        drawOrderDirty_ = false;
    }
    return drawOrder_;
}

std::vector<Ptr<Node>> Node::sortedChildren() const {
    const auto& order = drawOrder();
    return {order.begin(), order.end()};
}

void Node::onEnter() {
    transitionDone_ = false;
    running_ = true;
    std::vector<Ptr<Node>> kids = children_;  // hooks may change the tree
    for (auto& c : kids) {
        // A sibling's hook may have taken the child away, or removed and added it again, in which
        // case insertChild has already entered it.
        if (c->parent_ == this && !c->running_) c->onEnter();
    }
    // Checked again because a child's hook may have taken this node off stage; one stopped by
    // pause() stays paused.
    if (running_ && !paused_) {
        engine().scheduler().resume(this);
        engine().actions().resume(this);
    }
}

void Node::onEnterTransitionDidFinish() {
    // Set before the loop, so a child that a hook adds gets its call from insertChild; it is not
    // in the copy and is not told twice.
    transitionDone_ = true;
    std::vector<Ptr<Node>> kids = children_;
    for (auto& c : kids) {
        if (c->parent_ == this) c->onEnterTransitionDidFinish();
    }
}

void Node::onExitTransitionDidStart() {
    std::vector<Ptr<Node>> kids = children_;
    for (auto& c : kids) {
        if (c->parent_ == this) c->onExitTransitionDidStart();
    }
}

void Node::onExit() {
    // Like leaving the stage: everything this node runs waits until it enters again.
    engine().scheduler().pause(this);
    engine().actions().pause(this);
    // Cleared before the children leave, so a child that their hooks add here is not entered.
    running_ = false;
    transitionDone_ = false;
    std::vector<Ptr<Node>> kids = children_;
    for (auto& c : kids) {
        if (c->parent_ == this && c->running_) c->onExit();
    }
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAll();
    std::vector<Ptr<Node>> kids = children_;
    for (auto& c : kids) c->cleanup();
}

Action* Node::runAction(Ptr<Action> action) {
    // Off stage or paused, the action is added paused and waits for onEnter or resume().
    return engine().actions().add(std::move(action), this, timersPaused());
}

void Node::stopAllActions() {
    engine().actions().removeAll(this);
}
void Node::stopAction(Action* action) {
    engine().actions().remove(action);
}
void Node::stopActionByTag(int tag) {
    engine().actions().removeByTag(this, tag);
}
Action* Node::actionByTag(int tag) const {
    return engine().actions().byTag(const_cast<Node*>(this), tag);
}
int Node::runningActionCount() const {
    return engine().actions().count(const_cast<Node*>(this));
}

void Node::schedule(const std::string& key, TimerFn fn, float interval, unsigned repeat, float delay) {
    engine().scheduler().schedule(this, key, std::move(fn), interval, repeat, delay, timersPaused());
}

void Node::scheduleOnce(const std::string& key, TimerFn fn, float delay) {
    schedule(key, std::move(fn), 0, 0, delay);
}

void Node::unschedule(const std::string& key) {
    engine().scheduler().unschedule(this, key);
}

void Node::unscheduleAll() {
    engine().scheduler().unscheduleAll(this);
}

bool Node::isScheduled(const std::string& key) const {
    return engine().scheduler().isScheduled(this, key);
}

void Node::scheduleUpdate() {
    // The timer holds a plain pointer to this node, which is why the destructor unschedules
    // everything.
    schedule(kUpdateKey, [this](float dt) { update(dt); });
}

void Node::unscheduleUpdate() {
    unschedule(kUpdateKey);
}

void Node::pause() {
    paused_ = true;
    engine().scheduler().pause(this);
    engine().actions().pause(this);
}

void Node::resume() {
    paused_ = false;
    // Off stage only the flag changes; onEnter does the resuming later.
    if (!running_) return;
    engine().scheduler().resume(this);
    engine().actions().resume(this);
}

void Node::visit(RenderContext& ctx, const Affine& parentToWorld, uint8_t parentOpacity, Color3 parentColor) {
    if (!visible_) return;
    Affine toWorld = parentToWorld * nodeToParent();
    uint8_t op = mul8(opacity_, parentOpacity);
    Color3 col{mul8(color_.r, parentColor.r), mul8(color_.g, parentColor.g), mul8(color_.b, parentColor.b)};
    // Without cascade the children start again from 255, so fades of the ancestors stop here too.
    uint8_t childOp = cascadeOpacity_ ? op : 255;
    Color3 childCol = cascadeColor_ ? col : Color3{};
    const auto& order = drawOrder();
    size_t i = 0;
    // The order is sorted by z, so negatives come first and i carries over: with z of -1, 0 and 2,
    // the first child is drawn, then this node, then the other two.
    for (; i < order.size() && order[i]->z_ < 0; ++i) order[i]->visit(ctx, toWorld, childOp, childCol);
    draw(ctx, toWorld, {col.r, col.g, col.b, op});
    for (; i < order.size(); ++i) order[i]->visit(ctx, toWorld, childOp, childCol);
}

}  // namespace eng
