// The single actions: every timed action counts whole fixed frames, instants take none.
#include "engine/action.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/director.h"
#include "engine/engine.h"
#include "engine/node.h"
#include "engine/sprite.h"

namespace eng {

namespace {
// Half a fixed frame: a duration ends on frame round(d × 60) however the float sum of frame times falls.
constexpr float kHalfFrame = Director::kFrameTime * 0.5f;

float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
// Rounds to nearest before clamping: from 255 to 100 at t = 0.5 gives 177.5, stored as 178. The
// bounds are long because lround returns long.
uint8_t lerp8(uint8_t a, uint8_t b, float t) {
    return static_cast<uint8_t>(std::clamp(std::lround(lerp(a, b, t)), 0L, 255L));
}
}  // namespace

void Action::start(Node* target) {
    target_ = target;
    stopped_ = false;
}

// Only sets the flag. Overrides that restore something on the target test the flag first, so a
// second stop does not restore again.
void Action::stop() {
    stopped_ = true;
}

// Rewinds the clock, so the same object can be run again. Subclasses call this first and then read
// their starting values from the node.
void TimedAction::start(Node* target) {
    Action::start(target);
    elapsed_ = 0;
    firstStep_ = true;
}

// Advances the clock and hands update() the progress as a fraction. A finished action gets exactly
// 1, so it reaches its goal even when the float sum falls a little short; this also keeps a zero
// duration away from the division.
void TimedAction::step(float dt) {
    elapsed_ = firstStep_ ? dt : elapsed_ + dt;
    firstStep_ = false;
    update(isDone() ? 1.0f : std::min(1.0f, elapsed_ / duration_));
}

// With a duration of 0.5, frame 29 gives about 0.483 + 0.008, still too little, and frame 30 is
// done. Before the first step the answer is false even for a zero duration, so update() gets its
// one call.
bool TimedAction::isDone() const {
    return !firstStep_ && elapsed_ + kHalfFrame >= duration_;
}

// Such a duration rounds to zero frames, for example 0.005 against a half frame of about 0.0083.
// The action still needs one step to take effect.
bool TimedAction::isInstant() const {
    return duration_ < kHalfFrame;
}

namespace {

// --- instants: run once on their step ---

class InstantAction : public Action {
  public:
    // Clears done_ so that a restarted instant runs once more.
    void start(Node* target) override {
        Action::start(target);
        done_ = false;
    }
    void step(float) override {
        if (done_) return;
        // Set before run(), so a callback that leads back into step() does not run the effect a
        // second time.
        done_ = true;
        run();
    }
    bool isDone() const override { return done_; }
    bool isInstant() const override { return true; }
    virtual void run() = 0;

  private:
    bool done_ = false;
};

class SetVisible : public InstantAction {
  public:
    explicit SetVisible(bool v) : visible_(v) {}
    void run() override { target_->setVisible(visible_); }
    Ptr<Action> clone() const override { return make<SetVisible>(visible_); }

  private:
    bool visible_;
};

class CallFunc : public InstantAction {
  public:
    explicit CallFunc(std::function<void(Node*)> fn) : fn_(std::move(fn)) {}
    void run() override {
        // Calling an empty std::function would throw, so an empty one counts as nothing to do.
        if (fn_) fn_(target_);
    }
    // The clone gets its own copy of the function object; whatever was captured by pointer or
    // reference is still shared.
    Ptr<Action> clone() const override { return make<CallFunc>(fn_); }

  private:
    std::function<void(Node*)> fn_;
};

class RemoveSelf : public InstantAction {
  public:
    // Leaving the parent may release the node. run() is the last thing step() does, so the target
    // is not touched here afterwards.
    void run() override { target_->removeFromParent(true); }
    Ptr<Action> clone() const override { return make<RemoveSelf>(); }
};

// --- timed ---

class Delay : public TimedAction {
  public:
    using TimedAction::TimedAction;
    void update(float) override {}
    Ptr<Action> clone() const override { return make<Delay>(duration_); }
};

class MoveBy : public TimedAction {
  public:
    MoveBy(float d, Vec2 delta) : TimedAction(d), delta_(delta) {}
    // The origin is read at start, not at construction, so a move later in a sequence sets out
    // from where the node then stands.
    void start(Node* t) override {
        TimedAction::start(t);
        from_ = t->position();
    }
    // Computed from the origin each time rather than added to the current position, so rounding
    // errors don't pile up. Two moves running on one node at once therefore overwrite each other
    // instead of adding up.
    void update(float t) override { target_->setPosition(from_ + delta_ * t); }
    Ptr<Action> clone() const override { return make<MoveBy>(duration_, delta_); }

  protected:
    Vec2 delta_, from_;
};

class MoveTo : public MoveBy {
  public:
    // The empty delta is a placeholder until start() knows where the node stands.
    MoveTo(float d, Vec2 to) : MoveBy(d, {}), to_(to) {}
    void start(Node* t) override {
        // Has to come first: it fills from_, which the next line subtracts.
        MoveBy::start(t);
        delta_ = to_ - from_;
    }
    // Needed although MoveBy has a clone(): the inherited one would copy the current delta and
    // lose the goal.
    Ptr<Action> clone() const override { return make<MoveTo>(duration_, to_); }

  private:
    Vec2 to_;
};

class JumpTo : public TimedAction {
  public:
    JumpTo(float d, Vec2 to, float height, int jumps)
        : TimedAction(d), to_(to), height_(height), jumps_(jumps) {}
    void start(Node* t) override {
        TimedAction::start(t);
        from_ = t->position();
    }
    void update(float t) override {
        // Each jump is a parabola of the given height; the straight line carries it to the goal.
        float frac = std::fmod(t * static_cast<float>(jumps_), 1.0f);
        // 4 × frac × (1 - frac) peaks at 1 when frac is 0.5. With height 40 and 2 jumps, t = 0.25
        // gives 40 and t = 0.5 is back on the line. With 0 jumps frac stays 0 and the path is
        // straight.
        float y = t >= 1.0f ? 0.0f : height_ * 4 * frac * (1 - frac);
        Vec2 line = from_ + (to_ - from_) * t;
        target_->setPosition(line.x, line.y + y);
    }
    Ptr<Action> clone() const override { return make<JumpTo>(duration_, to_, height_, jumps_); }

  private:
    Vec2 to_, from_;
    float height_;
    int jumps_;
};

class ScaleTo : public TimedAction {
  public:
    ScaleTo(float d, float sx, float sy) : TimedAction(d), toX_(sx), toY_(sy) {}
    void start(Node* t) override {
        TimedAction::start(t);
        fromX_ = t->scaleX();
        fromY_ = t->scaleY();
    }
    void update(float t) override {
        target_->setScaleX(lerp(fromX_, toX_, t));
        target_->setScaleY(lerp(fromY_, toY_, t));
    }
    Ptr<Action> clone() const override { return make<ScaleTo>(duration_, toX_, toY_); }

  private:
    float toX_, toY_, fromX_ = 1, fromY_ = 1;
};

class RotateBy : public TimedAction {
  public:
    RotateBy(float d, float delta) : TimedAction(d), delta_(delta) {}
    void start(Node* t) override {
        TimedAction::start(t);
        from_ = t->rotation();
    }
    // The delta is not reduced to one turn, so 720 degrees makes two full turns.
    void update(float t) override { target_->setRotation(from_ + delta_ * t); }
    Ptr<Action> clone() const override { return make<RotateBy>(duration_, delta_); }

  protected:
    float delta_, from_ = 0;
};

class RotateTo : public RotateBy {
  public:
    RotateTo(float d, float to) : RotateBy(d, 0), to_(to) {}
    void start(Node* t) override {
        RotateBy::start(t);
        // The shortest way round: never more than half a turn.
        from_ = std::fmod(from_, 360.0f);
        delta_ = std::fmod(to_, 360.0f) - from_;
        if (delta_ > 180) delta_ -= 360;
        if (delta_ < -180) delta_ += 360;
    }
    Ptr<Action> clone() const override { return make<RotateTo>(duration_, to_); }

  private:
    float to_;
};

class FadeTo : public TimedAction {
  public:
    FadeTo(float d, uint8_t to) : TimedAction(d), to_(to) {}
    void start(Node* t) override {
        TimedAction::start(t);
        // Fades set out from the opacity the node has at start, whatever an earlier action left.
        from_ = t->opacity();
    }
    void update(float t) override { target_->setOpacity(lerp8(from_, to_, t)); }
    Ptr<Action> clone() const override { return make<FadeTo>(duration_, to_); }

  private:
    uint8_t to_, from_ = 255;
};

class TintTo : public TimedAction {
  public:
    TintTo(float d, Color3 to) : TimedAction(d), to_(to) {}
    void start(Node* t) override {
        TimedAction::start(t);
        from_ = t->color();
    }
    void update(float t) override {
        target_->setColor({lerp8(from_.r, to_.r, t), lerp8(from_.g, to_.g, t), lerp8(from_.b, to_.b, t)});
    }
    Ptr<Action> clone() const override { return make<TintTo>(duration_, to_); }

  private:
    Color3 to_, from_;
};

class Blink : public TimedAction {
  public:
    Blink(float d, int times) : TimedAction(d), times_(times) {}
    void start(Node* t) override {
        TimedAction::start(t);
        wasVisible_ = t->isVisible();
    }
    void update(float t) override {
        // Zero blinks would divide by zero below; the action then just lets its time pass.
        if (times_ <= 0) return;
        // Each blink is hidden for its first half, shown for its second.
        float slice = 1.0f / static_cast<float>(times_);
        // With 2 blinks a slice is 0.5: t = 0.2 is hidden, t = 0.3 is shown. At t = 1 the
        // remainder is 0, which hides the node, so it is stop() that brings back the visibility
        // found at start.
        target_->setVisible(std::fmod(t, slice) > slice / 2);
    }
    void stop() override {
        // Must run before the base stop(), which sets the flag tested here. The null check covers
        // an action stopped before it had a target.
        if (target_ && !stopped_) target_->setVisible(wasVisible_);
        TimedAction::stop();
    }
    Ptr<Action> clone() const override { return make<Blink>(duration_, times_); }

  private:
    int times_;
    bool wasVisible_ = true;
};

class Animate : public TimedAction {
  public:
    Animate(std::vector<Ptr<SpriteFrame>> frames, float delay, bool restore)
        : TimedAction(delay * static_cast<float>(frames.size())),
          frames_(std::move(frames)),
          delay_(delay),
          restore_(restore) {}
    void start(Node* t) override {
        TimedAction::start(t);
        // Null for a node that is not a sprite; the action then runs its full time and shows
        // nothing.
        sprite_ = dynamic_cast<Sprite*>(t);
        // Holds a reference of its own, so the original frame stays alive while the sprite shows
        // others.
        original_ = sprite_ ? Ptr<SpriteFrame>(sprite_->frame()) : nullptr;
        // Matches no index, so the first update() sets a frame.
        shown_ = -1;
    }
    void update(float t) override {
        if (!sprite_ || frames_.empty()) return;
        int last = static_cast<int>(frames_.size()) - 1;
        // Frame i shows from frame round(i × delay × 60) on, the same rounding every duration gets.
        // Clamped in float before the cast: a tiny delay gives a huge index.
        float at = std::min(static_cast<float>(last), (elapsed_ + kHalfFrame) / delay_);
        // With a delay of 0.1, step 5 gives about 0.92 and still shows index 0, and step 6 gives
        // about 1.08 and shows index 1. At the end, or without a positive delay, the last frame
        // shows.
        int i = t >= 1.0f || delay_ <= 0 ? last : static_cast<int>(at);
        if (i != shown_) {
            shown_ = i;
            sprite_->setFrame(frames_[static_cast<size_t>(i)]);
        }
    }
    void stop() override {
        // Tested before the base stop() sets the flag. Without restore, or when the sprite had no
        // frame at start, the last frame shown stays.
        if (restore_ && sprite_ && original_ && !stopped_) sprite_->setFrame(original_);
        TimedAction::stop();
    }
    Ptr<Action> clone() const override { return make<Animate>(frames_, delay_, restore_); }

  private:
    std::vector<Ptr<SpriteFrame>> frames_;
    float delay_;
    bool restore_;
    Sprite* sprite_ = nullptr;  // the target, when it is a sprite
    Ptr<SpriteFrame> original_;
    int shown_ = -1;
};

class OrbitCamera : public TimedAction {
  public:
    OrbitCamera(float d, float angleZ, float deltaZ) : TimedAction(d), angleZ_(angleZ), deltaZ_(deltaZ) {}
    void update(float t) override {
        float deg = angleZ_ + deltaZ_ * t;
        // The cosine is 1 at 0 degrees, 0 at 90, where the node is edge-on, and -1 at 180. The
        // angle comes from the arguments alone, not from the node's present squash.
        target_->setSquashX(std::cos(deg * std::numbers::pi_v<float> / 180.0f));
    }
    Ptr<Action> clone() const override { return make<OrbitCamera>(duration_, angleZ_, deltaZ_); }

  private:
    float angleZ_, deltaZ_;
};

}  // namespace

Ptr<Action> moveBy(float d, Vec2 delta) {
    return make<MoveBy>(d, delta);
}
Ptr<Action> moveTo(float d, Vec2 to) {
    return make<MoveTo>(d, to);
}
Ptr<Action> jumpTo(float d, Vec2 to, float height, int jumps) {
    return make<JumpTo>(d, to, height, jumps);
}
Ptr<Action> scaleTo(float d, float s) {
    return make<ScaleTo>(d, s, s);
}
Ptr<Action> scaleTo(float d, float sx, float sy) {
    return make<ScaleTo>(d, sx, sy);
}
Ptr<Action> rotateTo(float d, float degrees) {
    return make<RotateTo>(d, degrees);
}
Ptr<Action> rotateBy(float d, float degrees) {
    return make<RotateBy>(d, degrees);
}
// Starts from the present opacity, not from 0: a node that is already opaque shows no change
// unless it is made transparent first.
Ptr<Action> fadeIn(float d) {
    return make<FadeTo>(d, 255);
}
Ptr<Action> fadeOut(float d) {
    return make<FadeTo>(d, 0);
}
Ptr<Action> fadeTo(float d, uint8_t opacity) {
    return make<FadeTo>(d, opacity);
}
Ptr<Action> tintTo(float d, Color3 c) {
    return make<TintTo>(d, c);
}
Ptr<Action> blink(float d, int times) {
    return make<Blink>(d, times);
}
Ptr<Action> show() {
    return make<SetVisible>(true);
}
Ptr<Action> hide() {
    return make<SetVisible>(false);
}
Ptr<Action> delay(float d) {
    return make<Delay>(d);
}
Ptr<Action> callFunc(std::function<void()> fn) {
    // The wrapper is never empty itself, so the check in CallFunc::run() would not notice an empty
    // fn; it is tested here instead.
    return make<CallFunc>([fn = std::move(fn)](Node*) {
        if (fn) fn();
    });
}
Ptr<Action> callFuncN(std::function<void(Node*)> fn) {
    return make<CallFunc>(std::move(fn));
}
Ptr<Action> removeSelf() {
    return make<RemoveSelf>();
}

Ptr<Action> animate(std::vector<Ptr<SpriteFrame>> frames, float delayPerFrame, bool restore) {
    // Nulls go before the action is built, because its duration is the delay times the frame
    // count: 4 frames with one missing, at 0.1 each, last 0.3 seconds, with no gap.
    std::erase_if(frames, [](const Ptr<SpriteFrame>& f) { return !f; });
    return make<Animate>(std::move(frames), delayPerFrame, restore);
}

Ptr<Action> animate(const std::vector<std::string>& frameNames, float delayPerFrame, bool restore) {
    std::vector<Ptr<SpriteFrame>> frames;
    // Nulls may go in here, since the overload called next drops them; the order of the names is
    // kept.
    for (const auto& name : frameNames) frames.push_back(engine().frames().get(name));  // unknown ones log
    return animate(std::move(frames), delayPerFrame, restore);
}

Ptr<Action> orbitCamera(float d, float /*radius*/, float /*deltaRadius*/, float angleZ, float deltaAngleZ,
                        float /*angleX*/, float /*deltaAngleX*/) {
    // Only the turn about the vertical axis shows in a flat view: it is drawn as a horizontal squash.
    return make<OrbitCamera>(d, angleZ, deltaAngleZ);
}

}  // namespace eng
