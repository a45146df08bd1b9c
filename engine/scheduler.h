// Scheduler: per-frame updates, intervals and one-shot timers of nodes, in the order they were scheduled.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ref.h"

namespace eng {

class Node;

class Scheduler {
  public:
    using Fn = std::function<void(float dt)>;
    // interval 0 runs every frame; `repeat` extra runs after the first (~0u forever); `delay` before the
    // first. Re-scheduling an existing key replaces it.
    void schedule(Node* target, const std::string& key, Fn fn, float interval, unsigned repeat, float delay,
                  bool paused);
    void unschedule(Node* target, const std::string& key);
    void unscheduleAll(Node* target);
    bool isScheduled(const Node* target, const std::string& key) const;
    void pause(Node* target);
    void resume(Node* target);
    // Engine-level timers not tied to a node (target null).
    void step(float dt);
    void clear();

  private:
    struct Timer {
        Node* target;  // not owning; a node unschedules itself in cleanup/destruction
        std::string key;
        Fn fn;
        float interval, delay, elapsed;
        unsigned repeat, runs;
        bool paused, removed, started;
    };
    Timer* find(const Node* target, const std::string& key) const;
    void compact();

    // Boxed so a timer stays put while its own callback schedules more timers.
    std::vector<std::unique_ptr<Timer>> timers_;
    int stepping_ = 0;  // removals wait until the outermost step ends
};

}  // namespace eng
