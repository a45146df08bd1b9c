// The action manager: steps every running action once a frame and lets actions remove themselves safely.
#include <algorithm>
#include <iterator>

#include "engine/action.h"
#include "engine/device.h"
#include "engine/node.h"

namespace eng {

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
    liveStale_ = true;
    return action.get();
}

void ActionManager::remove(Action* action) {
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].removed || entries_[i].action.get() != action) continue;
        markRemoved(entries_[i]);
        action->stop();
        break;
    }
    compact();
}

void ActionManager::removeAll(Node* target) {
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].removed || entries_[i].target.get() != target) continue;
        markRemoved(entries_[i]);
        Ptr<Action> a = entries_[i].action;
        a->stop();
    }
    compact();
}

void ActionManager::removeByTag(Node* target, int tag) {
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (e.removed || e.target.get() != target || e.action->tag() != tag) continue;
        markRemoved(e);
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
        if (e.target.get() == target && !e.paused) e.paused = liveStale_ = true;
    }
}

void ActionManager::resume(Node* target) {
    for (Entry& e : entries_) {
        if (e.target.get() != target || !e.paused) continue;
        e.paused = false;
        liveStale_ = true;
        if (stepping_ > 0) resumedInStep_ = true;
    }
}

void ActionManager::run(size_t i, float dt) {
    if (entries_[i].removed || entries_[i].paused) return;
    // Held here: an action that removes its own node keeps it alive until this step returns.
    Ptr<Action> action = entries_[i].action;
    Ptr<Node> keep = entries_[i].target;
    action->step(dt);
    Entry& e = entries_[i];  // the vector may have grown meanwhile
    if (!e.removed && action->isDone()) {
        markRemoved(e);
        action->stop();
    }
}

void ActionManager::step(float dt) {
    ++stepping_;
    const size_t n = entries_.size();  // actions started during this step wait for the next frame
    if (stepping_ > 1) {
        for (size_t i = 0; i < n; ++i) run(i, dt);
    } else {
        // Most entries wait on paused nodes: walk the list of those that may run, made again only after
        // an entry was added, paused, resumed or dropped.
        if (liveStale_) {
            live_.clear();
            for (size_t i = 0; i < n; ++i)
                if (!entries_[i].removed && !entries_[i].paused) live_.push_back(i);
            liveStale_ = false;
        }
        resumedInStep_ = false;
        for (size_t k = 0; k < live_.size(); ++k) {
            run(live_[k], dt);
            if (resumedInStep_) {
                // An action resumed a node: entries after this one may run now, so every one is looked at.
                for (size_t i = live_[k] + 1; i < n; ++i) run(i, dt);
                break;
            }
        }
    }
    --stepping_;
    compact();
}

void ActionManager::compact() {
    if (stepping_ > 0) return;
    if (!anyRemoved_) return;  // most frames remove nothing: spare the partition its buffer
    anyRemoved_ = false;
    std::vector<Entry> dead;
    auto keep =
        std::stable_partition(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.removed; });
    std::move(keep, entries_.end(), std::back_inserter(dead));
    entries_.erase(keep, entries_.end());
    liveStale_ = true;
    // `dead` goes last: it may hold the last reference to nodes whose teardown reaches this manager.
}

void ActionManager::clear() {
    if (stepping_ > 0) {
        for (Entry& e : entries_) markRemoved(e);
        return;
    }
    std::vector<Entry> dead;
    dead.swap(entries_);
    liveStale_ = true;
}

}  // namespace eng
