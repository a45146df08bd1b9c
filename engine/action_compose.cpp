// Actions made of actions: sequences, spawns, repeats and the back-out ease.
#include <algorithm>

#include "engine/action.h"
#include "engine/device.h"

namespace eng {

namespace {

// An empty list counts as instant, so an empty sequence or spawn takes no frame. Each part is
// dereferenced, so nulls must be gone by now; the factories below drop them.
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
    // instant_ reads the member parts_, not the moved-from argument. This works because parts_ is
    // declared first, so keep that order.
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
            // Leaves before the next timed part is started, so that part begins on the following
            // frame. With call, move, call, move, the frame that ends the first move also runs the
            // second call, then returns here.
            if (!instant && frameUsed) return;
            if (!partStarted_) {
                a->start(target_);
                partStarted_ = true;
            }
            a->step(instant ? 0 : dt);
            // By now stop() has already been passed on to this part; going on would stop it twice
            // or start the next one.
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
        // Only a part in progress is told to stop: finished ones were stopped in step(), and later
        // ones never started.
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
    // finished_ takes its size from the member parts_, which must therefore stay declared before
    // it.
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
            // Parts run side by side on the same dt, so the spawn lasts as long as its slowest
            // part.
            parts_[i]->step(parts_[i]->isInstant() ? 0 : dt);
            if (stopped_) return;
            if (parts_[i]->isDone()) {
                // Marked before the part's stop() runs, so a stop() of the whole spawn from inside
                // that call skips this part.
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
    // Passing this value to repeat() also means endless. count_ may then wrap round harmlessly,
    // since isDone() tests times_ first.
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
                // Each round restarts the same object, not a clone, so the body's start() must
                // reset all its progress.
                inner_->start(target_);
                restart_ = false;
            }
            inner_->step(instant ? 0 : dt);
            if (stopped_) return;
            // A timed body leaves here on each unfinished frame. When it does finish, the loop
            // condition fails and the next round waits for the next frame; an instant body with
            // times_ 3 runs all three rounds in one call.
            if (!inner_->isDone()) return;
            inner_->stop();
            ++count_;
            restart_ = true;
        } while (instant && times_ != kForever && count_ < times_);
    }
    bool isDone() const override { return times_ != kForever && count_ >= times_; }
    bool isInstant() const override { return times_ != kForever && inner_->isInstant(); }
    void stop() override {
        // restart_ is true before the first round and between rounds, when the body has nothing to
        // stop.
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

class EaseBackOut : public TimedAction {
  public:
    // The base is initialised before inner_, so the duration is read before the pointer is moved
    // away.
    explicit EaseBackOut(Ptr<TimedAction> inner) : TimedAction(inner->duration()), inner_(std::move(inner)) {}
    void start(Node* t) override {
        TimedAction::start(t);
        inner_->start(t);
    }
    // Drives the inner action through update() alone; its own step() and elapsed time are not
    // used. At t = 0 the curve gives 0, at t = 0.5 about 1.09, so the inner update() must accept
    // values above 1. From t = 1 on it gets exactly 1, free of rounding.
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
        // The cast holds only if cloning a TimedAction yields a TimedAction again.
        return make<EaseBackOut>(Ptr<TimedAction>(static_cast<TimedAction*>(inner_->clone().get())));
    }

  private:
    Ptr<TimedAction> inner_;
};

}  // namespace

Ptr<Action> sequence(std::vector<Ptr<Action>> actions) {
    // Must come before construction, which calls into every part. Callers may thus pass null for
    // an optional step.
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
    // Null also fails this cast and is returned as null, which sequence() and spawn() drop.
    // Sequences, spawns and repeats are not TimedActions, so they come back uneased.
    auto* timed = dynamic_cast<TimedAction*>(a.get());
    if (!timed) {
        logf("easeBackOut: only a timed action can be eased; running it uneased");
        return a;
    }
    return make<EaseBackOut>(Ptr<TimedAction>(timed));
}

}  // namespace eng
