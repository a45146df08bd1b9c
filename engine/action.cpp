// Actions and the action manager: every timed action counts whole fixed frames, instants take none.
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
uint8_t lerp8(uint8_t a, uint8_t b, float t) {
    return static_cast<uint8_t>(std::clamp(std::lround(lerp(a, b, t)), 0L, 255L));
}
}  // namespace

void Action::start(Node* target) {
    target_ = target;
    stopped_ = false;
}

void Action::stop() {
    stopped_ = true;
}

void TimedAction::start(Node* target) {
    Action::start(target);
    elapsed_ = 0;
    firstStep_ = true;
}

void TimedAction::step(float dt) {
    elapsed_ = firstStep_ ? dt : elapsed_ + dt;
    firstStep_ = false;
    update(isDone() ? 1.0f : std::min(1.0f, elapsed_ / duration_));
}

bool TimedAction::isDone() const {
    return !firstStep_ && elapsed_ + kHalfFrame >= duration_;
}

bool TimedAction::isInstant() const {
    return duration_ < kHalfFrame;
}

namespace {

// --- instants: run once on their step ---

class InstantAction : public Action {
  public:
    void start(Node* target) override {
        Action::start(target);
        done_ = false;
    }
    void step(float) override {
        if (done_) return;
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
        if (fn_) fn_(target_);
    }
    Ptr<Action> clone() const override { return make<CallFunc>(fn_); }

  private:
    std::function<void(Node*)> fn_;
};

class RemoveSelf : public InstantAction {
  public:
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
    void start(Node* t) override {
        TimedAction::start(t);
        from_ = t->position();
    }
    void update(float t) override { target_->setPosition(from_ + delta_ * t); }
    Ptr<Action> clone() const override { return make<MoveBy>(duration_, delta_); }

  protected:
    Vec2 delta_, from_;
};

class MoveTo : public MoveBy {
  public:
    MoveTo(float d, Vec2 to) : MoveBy(d, {}), to_(to) {}
    void start(Node* t) override {
        MoveBy::start(t);
        delta_ = to_ - from_;
    }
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
        if (times_ <= 0) return;
        // Each blink is hidden for its first half, shown for its second.
        float slice = 1.0f / static_cast<float>(times_);
        target_->setVisible(std::fmod(t, slice) > slice / 2);
    }
    void stop() override {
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
        sprite_ = dynamic_cast<Sprite*>(t);
        original_ = sprite_ ? Ptr<SpriteFrame>(sprite_->frame()) : nullptr;
        shown_ = -1;
    }
    void update(float t) override {
        if (!sprite_ || frames_.empty()) return;
        int last = static_cast<int>(frames_.size()) - 1;
        // Frame i shows from frame round(i × delay × 60) on, the same rounding every duration gets.
        // Clamped in float before the cast: a tiny delay gives a huge index.
        float at = std::min(static_cast<float>(last), (elapsed_ + kHalfFrame) / delay_);
        int i = t >= 1.0f || delay_ <= 0 ? last : static_cast<int>(at);
        if (i != shown_) {
            shown_ = i;
            sprite_->setFrame(frames_[static_cast<size_t>(i)]);
        }
    }
    void stop() override {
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
        target_->setSquashX(std::cos(deg * std::numbers::pi_v<float> / 180.0f));
    }
    Ptr<Action> clone() const override { return make<OrbitCamera>(duration_, angleZ_, deltaZ_); }

  private:
    float angleZ_, deltaZ_;
};

class EaseBackOut : public TimedAction {
  public:
    explicit EaseBackOut(Ptr<TimedAction> inner) : TimedAction(inner->duration()), inner_(std::move(inner)) {}
    void start(Node* t) override {
        TimedAction::start(t);
        inner_->start(t);
    }
    void update(float t) override {
        constexpr float s = 1.70158f;  // the usual overshoot: about 10 %
        float u = t - 1;
        inner_->update(t >= 1.0f ? 1.0f : u * u * ((s + 1) * u + s) + 1);
    }
    void stop() override {
        inner_->stop();
        TimedAction::stop();
    }
    Ptr<Action> clone() const override {
        return make<EaseBackOut>(Ptr<TimedAction>(static_cast<TimedAction*>(inner_->clone().get())));
    }

  private:
    Ptr<TimedAction> inner_;
};

// --- containers ---

bool allInstant(const std::vector<Ptr<Action>>& parts) {
    return std::all_of(parts.begin(), parts.end(), [](const Ptr<Action>& a) { return a->isInstant(); });
}

std::vector<Ptr<Action>> cloneAll(const std::vector<Ptr<Action>>& parts) {
    std::vector<Ptr<Action>> out;
    for (const auto& a : parts) out.push_back(a->clone());
    return out;
}

class Sequence : public Action {
  public:
    explicit Sequence(std::vector<Ptr<Action>> parts)
        : parts_(std::move(parts)), instant_(allInstant(parts_)) {}
    void start(Node* t) override {
        Action::start(t);
        index_ = 0;
        partStarted_ = false;
    }
    void step(float dt) override {
        // At most one timed part is stepped a frame; the instants around it run in the same frame.
        bool frameUsed = false;
        while (index_ < parts_.size()) {
            Action* a = parts_[index_].get();
            bool instant = a->isInstant();
            if (!instant && frameUsed) return;
            if (!partStarted_) {
                a->start(target_);
                partStarted_ = true;
            }
            a->step(instant ? 0 : dt);
            if (stopped_) return;  // the part stopped us (a call-back removed the node, say)
            frameUsed = frameUsed || !instant;
            if (!a->isDone()) return;
            a->stop();
            ++index_;
            partStarted_ = false;
        }
    }
    bool isDone() const override { return index_ >= parts_.size(); }
    bool isInstant() const override { return instant_; }
    void stop() override {
        if (!stopped_ && partStarted_ && index_ < parts_.size()) parts_[index_]->stop();
        Action::stop();
    }
    Ptr<Action> clone() const override { return make<Sequence>(cloneAll(parts_)); }

  private:
    std::vector<Ptr<Action>> parts_;
    bool instant_;
    size_t index_ = 0;
    bool partStarted_ = false;
};

class Spawn : public Action {
  public:
    explicit Spawn(std::vector<Ptr<Action>> parts)
        : parts_(std::move(parts)), instant_(allInstant(parts_)), finished_(parts_.size(), false) {}
    void start(Node* t) override {
        Action::start(t);
        for (auto& a : parts_) a->start(t);
        std::fill(finished_.begin(), finished_.end(), false);
    }
    void step(float dt) override {
        for (size_t i = 0; i < parts_.size(); ++i) {
            if (finished_[i]) continue;
            parts_[i]->step(parts_[i]->isInstant() ? 0 : dt);
            if (stopped_) return;
            if (parts_[i]->isDone()) {
                finished_[i] = true;
                parts_[i]->stop();
            }
        }
    }
    bool isDone() const override {
        return std::all_of(finished_.begin(), finished_.end(), [](bool f) { return f; });
    }
    bool isInstant() const override { return instant_; }
    void stop() override {
        if (!stopped_) {
            for (size_t i = 0; i < parts_.size(); ++i) {
                if (!finished_[i]) parts_[i]->stop();
            }
        }
        Action::stop();
    }
    Ptr<Action> clone() const override { return make<Spawn>(cloneAll(parts_)); }

  private:
    std::vector<Ptr<Action>> parts_;
    bool instant_;
    std::vector<bool> finished_;
};

class Repeat : public Action {
  public:
    static constexpr unsigned kForever = ~0u;
    Repeat(Ptr<Action> inner, unsigned times) : inner_(std::move(inner)), times_(times) {}
    void start(Node* t) override {
        Action::start(t);
        count_ = 0;
        restart_ = true;
    }
    void step(float dt) override {
        if (isDone()) return;  // zero rounds
        // Instant bodies run all their rounds at once, or one round a frame when they repeat forever.
        bool instant = inner_->isInstant();
        do {
            if (restart_) {
                inner_->start(target_);
                restart_ = false;
            }
            inner_->step(instant ? 0 : dt);
            if (stopped_) return;
            if (!inner_->isDone()) return;
            inner_->stop();
            ++count_;
            restart_ = true;
        } while (instant && times_ != kForever && count_ < times_);
    }
    bool isDone() const override { return times_ != kForever && count_ >= times_; }
    bool isInstant() const override { return times_ != kForever && inner_->isInstant(); }
    void stop() override {
        if (!stopped_ && !restart_) inner_->stop();
        Action::stop();
    }
    Ptr<Action> clone() const override { return make<Repeat>(inner_->clone(), times_); }

  private:
    Ptr<Action> inner_;
    unsigned times_;
    unsigned count_ = 0;
    bool restart_ = true;  // the body finished (or never started) and starts afresh on the next step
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

Ptr<Action> sequence(std::vector<Ptr<Action>> actions) {
    std::erase_if(actions, [](const Ptr<Action>& a) { return !a; });
    return make<Sequence>(std::move(actions));
}

Ptr<Action> spawn(std::vector<Ptr<Action>> actions) {
    std::erase_if(actions, [](const Ptr<Action>& a) { return !a; });
    return make<Spawn>(std::move(actions));
}

Ptr<Action> repeat(Ptr<Action> a, unsigned times) {
    return make<Repeat>(a ? a : delay(0), times);
}
Ptr<Action> repeatForever(Ptr<Action> a) {
    return make<Repeat>(a ? a : delay(0), Repeat::kForever);
}

Ptr<Action> easeBackOut(Ptr<Action> a) {
    auto* timed = dynamic_cast<TimedAction*>(a.get());
    if (!timed) {
        logf("easeBackOut: only a timed action can be eased; running it uneased");
        return a;
    }
    return make<EaseBackOut>(Ptr<TimedAction>(timed));
}

Ptr<Action> animate(std::vector<Ptr<SpriteFrame>> frames, float delayPerFrame, bool restore) {
    std::erase_if(frames, [](const Ptr<SpriteFrame>& f) { return !f; });
    return make<Animate>(std::move(frames), delayPerFrame, restore);
}

Ptr<Action> animate(const std::vector<std::string>& frameNames, float delayPerFrame, bool restore) {
    std::vector<Ptr<SpriteFrame>> frames;
    for (const auto& name : frameNames) frames.push_back(engine().frames().get(name));  // unknown ones log
    return animate(std::move(frames), delayPerFrame, restore);
}

Ptr<Action> orbitCamera(float d, float /*radius*/, float /*deltaRadius*/, float angleZ, float deltaAngleZ,
                        float /*angleX*/, float /*deltaAngleX*/) {
    // Only the turn about the vertical axis shows in a flat view: it is drawn as a horizontal squash.
    return make<OrbitCamera>(d, angleZ, deltaAngleZ);
}

// --- the manager ---

Action* ActionManager::add(Ptr<Action> action, Node* target, bool paused) {
    if (!action || !target) return nullptr;
    // One action object has one set of progress: running it twice at once would step it twice a frame.
    for (const Entry& e : entries_) {
        if (!e.removed && e.action == action) {
            logf("runAction: this action is already running on a %s; not started again",
                 e.target->className());
            return action.get();
        }
    }
    action->start(target);
    entries_.push_back({action, Ptr<Node>(target), paused, false});
    return action.get();
}

void ActionManager::remove(Action* action) {
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].removed || entries_[i].action.get() != action) continue;
        entries_[i].removed = true;
        action->stop();
        break;
    }
    compact();
}

void ActionManager::removeAll(Node* target) {
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].removed || entries_[i].target.get() != target) continue;
        entries_[i].removed = true;
        Ptr<Action> a = entries_[i].action;
        a->stop();
    }
    compact();
}

void ActionManager::removeByTag(Node* target, int tag) {
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (e.removed || e.target.get() != target || e.action->tag() != tag) continue;
        e.removed = true;
        Ptr<Action> a = e.action;
        a->stop();
    }
    compact();
}

Action* ActionManager::byTag(Node* target, int tag) const {
    for (const Entry& e : entries_) {
        if (!e.removed && e.target.get() == target && e.action->tag() == tag) return e.action.get();
    }
    return nullptr;
}

int ActionManager::count(Node* target) const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [target](const Entry& e) {
        return !e.removed && e.target.get() == target;
    }));
}

void ActionManager::pause(Node* target) {
    for (Entry& e : entries_) {
        if (e.target.get() == target) e.paused = true;
    }
}

void ActionManager::resume(Node* target) {
    for (Entry& e : entries_) {
        if (e.target.get() == target) e.paused = false;
    }
}

void ActionManager::step(float dt) {
    ++stepping_;
    size_t n = entries_.size();  // actions started during this step wait for the next frame
    for (size_t i = 0; i < n; ++i) {
        if (entries_[i].removed || entries_[i].paused) continue;
        // Held here: an action that removes its own node keeps it alive until this step returns.
        Ptr<Action> action = entries_[i].action;
        Ptr<Node> keep = entries_[i].target;
        action->step(dt);
        Entry& e = entries_[i];  // the vector may have grown meanwhile
        if (!e.removed && action->isDone()) {
            e.removed = true;
            action->stop();
        }
    }
    --stepping_;
    compact();
}

void ActionManager::compact() {
    if (stepping_ > 0) return;
    std::vector<Entry> dead;
    auto keep =
        std::stable_partition(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.removed; });
    std::move(keep, entries_.end(), std::back_inserter(dead));
    entries_.erase(keep, entries_.end());
    // `dead` goes last: it may hold the last reference to nodes whose teardown reaches this manager.
}

void ActionManager::clear() {
    if (stepping_ > 0) {
        for (Entry& e : entries_) e.removed = true;
        return;
    }
    std::vector<Entry> dead;
    dead.swap(entries_);
}

}  // namespace eng
