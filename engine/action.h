// Actions: time-based changes of a node (move, scale, fade, tint, sequences, animations), stepped per frame.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/ref.h"

namespace eng {

class Node;
class SpriteFrame;

class Action : public Ref {
  public:
    static constexpr int kNoTag = -1;
    // Called when the action starts on `target` (not owning: the action manager keeps the target alive).
    virtual void start(Node* target);
    // Advance by dt seconds.
    virtual void step(float dt) = 0;
    virtual bool isDone() const = 0;
    // Called once when the action is removed, finished or stopped.
    virtual void stop();
    // A fresh, unstarted copy (sequences and repeats restart their parts this way).
    virtual Ptr<Action> clone() const = 0;

    // Takes no frame of its own: inside a sequence it runs in the same frame as its neighbours.
    virtual bool isInstant() const { return false; }

    Node* target() const { return target_; }
    void setTag(int t) { tag_ = t; }
    int tag() const { return tag_; }

  protected:
    Node* target_ = nullptr;
    int tag_ = kNoTag;
    bool stopped_ = false;  // set by stop(); a container stepping this action checks it after each part
};

// An action with a duration: update(t) sees t from 0 to 1. Elapsed time is counted exactly in frames of the
// fixed step, so a 0.5 s action ends on the 30th frame after it starts.
class TimedAction : public Action {
  public:
    explicit TimedAction(float duration) : duration_(duration) {}
    void start(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    bool isInstant() const override;  // shorter than half a frame
    virtual void update(float t) = 0;
    float duration() const { return duration_; }
    float elapsed() const { return elapsed_; }

  protected:
    float duration_;
    float elapsed_ = 0;
    bool firstStep_ = true;
};

// Factories. Durations in seconds, positions in points, angles in degrees, colours 0..255.
Ptr<Action> moveBy(float d, Vec2 delta);
Ptr<Action> moveTo(float d, Vec2 to);
Ptr<Action> jumpTo(float d, Vec2 to, float height, int jumps);
Ptr<Action> scaleTo(float d, float s);
Ptr<Action> scaleTo(float d, float sx, float sy);
Ptr<Action> rotateTo(float d, float degrees);
Ptr<Action> rotateBy(float d, float degrees);
Ptr<Action> fadeIn(float d);
Ptr<Action> fadeOut(float d);
Ptr<Action> fadeTo(float d, uint8_t opacity);
Ptr<Action> tintTo(float d, Color3 c);
Ptr<Action> blink(float d, int times);
Ptr<Action> show();
Ptr<Action> hide();
Ptr<Action> delay(float d);
Ptr<Action> callFunc(std::function<void()> fn);
Ptr<Action> callFuncN(std::function<void(Node*)> fn);
Ptr<Action> removeSelf();
Ptr<Action> sequence(std::vector<Ptr<Action>> actions);
Ptr<Action> spawn(std::vector<Ptr<Action>> actions);
Ptr<Action> repeat(Ptr<Action> a, unsigned times);
Ptr<Action> repeatForever(Ptr<Action> a);
Ptr<Action> easeBackOut(Ptr<Action> a);
// Frame animation: shows each frame for `delayPerFrame` s; `restore` puts the original frame back at the end.
Ptr<Action> animate(std::vector<Ptr<SpriteFrame>> frames, float delayPerFrame, bool restore = false);
Ptr<Action> animate(const std::vector<std::string>& frameNames, float delayPerFrame, bool restore = false);
// Orbit camera about the y axis: only the horizontal squash cos(angleZ) is drawn (Node::setSquashX).
Ptr<Action> orbitCamera(float d, float radius, float deltaRadius, float angleZ, float deltaAngleZ,
                        float angleX, float deltaAngleX);

// Runs every action once per frame, in the order started. Actions of paused targets wait.
class ActionManager {
  public:
    Action* add(Ptr<Action> action, Node* target, bool paused);
    void remove(Action* action);
    void removeAll(Node* target);
    void removeByTag(Node* target, int tag);
    Action* byTag(Node* target, int tag) const;
    int count(Node* target) const;
    void pause(Node* target);
    void resume(Node* target);
    void step(float dt);
    void clear();

  private:
    void compact();
    void run(size_t i, float dt);  // one step of entry i, unless it is paused or removed

    struct Entry {
        Ptr<Action> action;
        Ptr<Node> target;  // an action keeps its node alive until it is done
        bool paused;
        bool removed;
    };
    void markRemoved(Entry& e) {
        e.removed = true;
        anyRemoved_ = true;
    }
    std::vector<Entry> entries_;
    int stepping_ = 0;          // removals wait until the outermost step ends
    bool anyRemoved_ = false;   // an entry waits for compact()
    std::vector<size_t> live_;  // entries neither paused nor removed when last listed, in order
    bool liveStale_ = true;     // an entry was added, paused, resumed or dropped since
    bool resumedInStep_ = false;
};

}  // namespace eng
