// Scheduler: timers counted in whole fixed frames, safe against changes made from inside their callbacks.
#include "engine/scheduler.h"

#include <algorithm>

#include "engine/node.h"

namespace eng {

Scheduler::Timer* Scheduler::find(const Node* target, const std::string& key) const {
    for (const auto& t : timers_) {
        if (!t->removed && t->target == target && t->key == key) return t.get();
    }
    return nullptr;
}

void Scheduler::schedule(Node* target, const std::string& key, Fn fn, float interval, unsigned repeat,
                         float delay, bool paused) {
    if (Timer* old = find(target, key)) old->removed = true;
    timers_.push_back(
        std::make_unique<Timer>(Timer{target, key, std::move(fn), std::max(0.0f, interval),
                                      std::max(0.0f, delay), 0, repeat, 0, paused, false, delay <= 0}));
    compact();
}

void Scheduler::unschedule(Node* target, const std::string& key) {
    if (Timer* t = find(target, key)) t->removed = true;
    compact();
}

void Scheduler::unscheduleAll(Node* target) {
    for (auto& t : timers_) {
        if (t->target == target) t->removed = true;
    }
    compact();
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const {
    return find(target, key) != nullptr;
}

void Scheduler::pause(Node* target) {
    for (auto& t : timers_) {
        if (t->target == target) t->paused = true;
    }
}

void Scheduler::resume(Node* target) {
    for (auto& t : timers_) {
        if (t->target == target) t->paused = false;
    }
}

void Scheduler::step(float dt) {
    ++stepping_;
    // Timers added by callbacks wait for the next frame.
    size_t n = timers_.size();
    for (size_t i = 0; i < n; ++i) {
        Timer* t = timers_[i].get();
        if (t->removed || t->paused) continue;
        t->elapsed += dt;
        float due = t->started ? t->interval : t->delay;
        // Half a frame of slack: a run is due on frame round(due / dt), whatever the float sum says.
        if (t->elapsed + dt * 0.5f < due) continue;
        float ran = t->elapsed;
        t->elapsed = 0;
        t->started = true;
        ++t->runs;
        if (t->repeat != ~0u && t->runs > t->repeat) t->removed = true;
        Ptr<Node> keep(t->target);  // a node released by its own timer lives until the callback returns
        t->fn(ran);
    }
    --stepping_;
    compact();
}

void Scheduler::compact() {
    if (stepping_ > 0) return;
    std::vector<std::unique_ptr<Timer>> dead;
    auto keep =
        std::stable_partition(timers_.begin(), timers_.end(), [](const auto& t) { return !t->removed; });
    std::move(keep, timers_.end(), std::back_inserter(dead));
    timers_.erase(keep, timers_.end());
    // `dead` goes last: its callbacks may hold the last reference to nodes that unschedule themselves.
}

void Scheduler::clear() {
    if (stepping_ > 0) {
        for (auto& t : timers_) t->removed = true;
        return;
    }
    std::vector<std::unique_ptr<Timer>> dead;
    dead.swap(timers_);
}

}  // namespace eng
