// Node: the scene-graph element every visible thing derives from (transform, children, actions, timers).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/ref.h"

namespace eng {

class Action;
class RenderContext;

class Node : public Ref {
  public:
    Node();
    ~Node() override;
    static Ptr<Node> create() { return make<Node>(); }

    // --- transform (all in the parent's coordinate space, points) ---
    void setPosition(Vec2 p) {
        position_ = p;
        moved();
    }
    void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
    Vec2 position() const { return position_; }
    void setAnchor(Vec2 a) {
        anchor_ = a;
        moved();
    }  // (0,0) bottom left, (1,1) top right
    Vec2 anchor() const { return anchor_; }
    void setContentSize(Size s) {
        contentSize_ = s;
        moved();
    }
    Size contentSize() const { return contentSize_; }
    void setScale(float s) {
        scaleX_ = scaleY_ = s;
        moved();
    }
    void setScaleX(float s) {
        scaleX_ = s;
        moved();
    }
    void setScaleY(float s) {
        scaleY_ = s;
        moved();
    }
    float scale() const { return scaleX_; }
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    void setRotation(float degrees) {
        rotation_ = degrees;
        moved();
    }  // clockwise, degrees
    float rotation() const { return rotation_; }
    // Horizontal squash drawn for the orbit-camera action (1 = none, 0 = edge-on, negative = mirrored).
    void setSquashX(float s) {
        squashX_ = s;
        moved();
    }
    float squashX() const { return squashX_; }

    Affine nodeToParent() const;
    // `own` (in the node's space) as a box in the parent's, kept while neither the node nor `own` changes.
    Rect boxInParent(const Rect& own) const;
    Affine nodeToWorld() const;  // through every ancestor
    Affine worldToNode() const { return nodeToWorld().inverse(); }
    Vec2 convertToNodeSpace(Vec2 world) const { return worldToNode().apply(world); }
    Vec2 convertToWorldSpace(Vec2 local) const { return nodeToWorld().apply(local); }
    // The content rectangle in the parent's space (axis-aligned bounds of the transformed content).
    Rect boundingBox() const;
    // The content rectangle in world points (axis-aligned around a turned node).
    Rect worldBox() const { return nodeToWorld().applyToRect({{0, 0}, contentSize_}); }

    // --- tree ---
    // Without z or tag the child keeps its own (0 and -1 unless set). A child that already has a parent is
    // refused with one log line.
    void addChild(Ptr<Node> child);
    void addChild(Ptr<Node> child, int z);
    void addChild(Ptr<Node> child, int z, int tag);
    void removeChild(Node* child, bool cleanup = true);  // cleanup stops its actions and timers
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    Node* childByTag(int tag) const;
    const std::vector<Ptr<Node>>& children() const { return children_; }  // in insertion order
    Node* parent() const { return parent_; }
    void reorderChild(Node* child, int z);
    int zOrder() const { return z_; }
    void setZOrder(int z);
    void setTag(int tag) { tag_ = tag; }
    int tag() const { return tag_; }

    // --- look ---
    void setVisible(bool v) { visible_ = v; }
    bool isVisible() const { return visible_; }
    // On the stage and drawn: it and every ancestor visible.
    bool isShown() const;
    // Colour multiplies the node's own drawing; it reaches children only when cascadeColor is on.
    virtual void setColor(Color3 c) { color_ = c; }
    Color3 color() const { return color_; }
    // Opacity 0..255; multiplies into children (cascade is on by default).
    virtual void setOpacity(uint8_t o) { opacity_ = o; }
    uint8_t opacity() const { return opacity_; }
    void setCascadeOpacity(bool on) { cascadeOpacity_ = on; }
    bool cascadeOpacity() const { return cascadeOpacity_; }
    void setCascadeColor(bool on) { cascadeColor_ = on; }
    bool cascadeColor() const { return cascadeColor_; }

    // --- stage life ---
    bool isRunning() const { return running_; }  // between onEnter and onExit
    virtual void onEnter();                      // call the base when overriding
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops every action and timer of this node and its children (done on removal with cleanup).
    void cleanup();

    // --- actions ---
    Action* runAction(Ptr<Action> action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);  // every action of this node with the tag
    Action* actionByTag(int tag) const;
    int runningActionCount() const;

    // --- timers (the scheduler runs them once per frame while the node is running and not paused) ---
    using TimerFn = std::function<void(float dt)>;
    static constexpr unsigned kForever = ~0u;
    // interval 0 = every frame; `repeat` extra runs after the first (kForever = no end); key names the timer.
    void schedule(const std::string& key, TimerFn fn, float interval = 0, unsigned repeat = kForever,
                  float delay = 0);
    void scheduleOnce(const std::string& key, TimerFn fn, float delay);
    void unschedule(const std::string& key);
    void unscheduleAll();
    bool isScheduled(const std::string& key) const;
    // Calls update(dt) every frame.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float /*dt*/) {}

    // Pause/resume this node's actions and timers (not its children's).
    void pause();
    void resume();
    bool isPaused() const { return paused_; }

    // --- drawing ---
    // Draws children with z < 0, then itself, then the rest, in z order with ties in insertion order.
    virtual void visit(RenderContext& ctx, const Affine& parentToWorld, uint8_t parentOpacity,
                       Color3 parentColor);
    virtual void draw(RenderContext& /*ctx*/, const Affine& /*toWorld*/, Color4 /*tint*/) {}

    // Name used by dumps and logs: the most-derived class's name, set by each game class.
    virtual const char* className() const { return "Node"; }

  protected:
    std::vector<Ptr<Node>> sortedChildren() const;

  private:
    void insertChild(Ptr<Node> child, int z, int tag);
    const std::vector<Node*>& drawOrder() const;
    bool timersPaused() const { return paused_ || !running_; }
    void moved() { toParentValid_ = boxValid_ = false; }

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1, rotation_ = 0, squashX_ = 1;
    int z_ = 0, tag_ = -1;
    unsigned order_ = 0;  // insertion stamp: ties in z keep insertion order
    bool visible_ = true, running_ = false, paused_ = false;
    bool cascadeOpacity_ = true, cascadeColor_ = false;
    Color3 color_;
    uint8_t opacity_ = 255;
    Node* parent_ = nullptr;  // not owning: the parent owns us
    std::vector<Ptr<Node>> children_;
    unsigned nextOrder_ = 0;
    bool transitionDone_ = false;           // onEnterTransitionDidFinish seen since the last enter
    mutable std::vector<Node*> drawOrder_;  // children sorted by (z, insertion), rebuilt when dirty
    mutable bool drawOrderDirty_ = false;
    // nodeToParent() and the last box, kept until place, anchor, size, scale, rotation or squash change.
    mutable Affine toParent_;
    mutable bool toParentValid_ = false;
    mutable Rect boxOwn_, boxInParent_;  // the last boxInParent() asked and its answer
    mutable bool boxValid_ = false;
};

}  // namespace eng
