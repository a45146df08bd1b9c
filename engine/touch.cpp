// Touch dispatch: handlers in priority order with swallowing; the table may change while a touch is
// delivered.
#include "engine/touch.h"

#include <algorithm>

namespace eng {

// Looks an entry up by its stamp, so a target removed and added again is not taken for the old
// one. The pointer goes into entries_ and may dangle once a handler adds a target, so callers copy
// what they need before calling out.
const TouchDispatcher::Entry* TouchDispatcher::live(unsigned order) const {
    for (const Entry& e : entries_) {
        if (e.order == order) return e.removed ? nullptr : &e;
    }
    return nullptr;
}

void TouchDispatcher::add(TouchTarget* target, int priority, bool swallow) {
    if (!target) return;
    // Leaves a target at most one live entry. Its new stamp also cuts it off from touches it
    // claimed before.
    remove(target);
    // After every entry of the same or a lower priority: equal priorities keep the order they were added in.
    auto at = std::upper_bound(entries_.begin(), entries_.end(), priority,
                               [](int p, const Entry& e) { return p < e.priority; });
    entries_.insert(at, Entry{target, priority, swallow, nextOrder_++, false});
}

void TouchDispatcher::remove(TouchTarget* target) {
    for (Entry& e : entries_) {
        if (e.target == target) e.removed = true;
    }
    compact();
}

bool TouchDispatcher::has(TouchTarget* target) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [target](const Entry& e) { return e.target == target && !e.removed; });
}

// The comparison is strict: a modal target at 5 covers priority 6 but not another target at 5.
bool TouchDispatcher::covered(int priority) const {
    return std::any_of(entries_.begin(), entries_.end(), [priority](const Entry& e) {
        return !e.removed && e.swallow && e.priority < priority && e.target->claimsEveryTouch();
    });
}

std::vector<TouchDispatcher::Focusable> TouchDispatcher::focusable() const {
    std::vector<Focusable> out;
    for (const Entry& e : entries_) {
        if (e.removed) continue;
        // Comes before the break below, so a modal target's own spot is still listed.
        if (FocusSpot s = e.target->focusSpot(); s.kind != FocusSpot::Kind::None)
            out.push_back({e.order, e.target, s});
        // What comes after a target that takes every touch is out of a finger's reach.
        if (e.swallow && e.target->claimsEveryTouch()) break;
    }
    return out;
}

void TouchDispatcher::clear() {
    for (Entry& e : entries_) e.removed = true;
    // Touches in progress are dropped without a cancelled call to their claimants.
    active_.clear();
    compact();
}

// Deliveries can nest, so dispatching_ is a count: an inner one finishes at 1 and leaves the
// erasing to the outermost.
void TouchDispatcher::compact() {
    if (dispatching_ == 0) std::erase_if(entries_, [](const Entry& e) { return e.removed; });
}

void TouchDispatcher::setEnabled(bool on) {
    // moved and finish don't check enabled_, so touches already claimed have to be ended here.
    if (!on) cancelAll();
    enabled_ = on;
}

void TouchDispatcher::began(int id, Vec2 p) {
    if (!enabled_) return;
    if (std::any_of(active_.begin(), active_.end(), [id](const Active& a) { return a.id == id; }))
        cancelled(id);
    Active act{id, Touch{id, p, p, p}, {}};
    // Stamps are copied first because handlers may reshape entries_; a target added during this
    // touch is not asked about it.
    std::vector<unsigned> order;
    for (const Entry& e : entries_) {
        if (!e.removed) order.push_back(e.order);
    }
    ++dispatching_;
    for (unsigned o : order) {
        const Entry* e = live(o);
        if (!e) continue;  // removed by an earlier handler of this touch
        TouchTarget* target = e->target;
        bool swallow = e->swallow;
        Ptr<Ref> keep(target->touchOwner());
        if (!target->onTouchBegan(act.touch)) continue;
        act.claimants.push_back(o);
        if (swallow) break;
    }
    --dispatching_;
    // A touch nobody claimed is not kept, so its later moves and end return early.
    if (!act.claimants.empty()) active_.push_back(std::move(act));
    compact();
}

void TouchDispatcher::moved(int id, Vec2 p) {
    auto it = std::find_if(active_.begin(), active_.end(), [id](const Active& a) { return a.id == id; });
    if (it == active_.end()) return;
    // A touch begun at x 10 and moved to 14, then 19, reports previous 10, then 14.
    it->touch.previous = it->touch.location;
    it->touch.location = p;
    Touch t = it->touch;  // handlers may end touches and reshape the table
    std::vector<unsigned> claimants = it->claimants;
    ++dispatching_;
    for (unsigned o : claimants) {
        const Entry* e = live(o);
        if (!e) continue;
        TouchTarget* target = e->target;
        Ptr<Ref> keep(target->touchOwner());
        target->onTouchMoved(t);
    }
    --dispatching_;
    compact();
}

void TouchDispatcher::finish(int id, Vec2 p, bool cancel) {
    auto it = std::find_if(active_.begin(), active_.end(), [id](const Active& a) { return a.id == id; });
    if (it == active_.end()) return;
    Active act = std::move(*it);
    // Taken out before any handler runs, so one that cancels the same id finds nothing and
    // claimants aren't told twice.
    active_.erase(it);
    // A cancelled touch keeps its last known location; p is ignored.
    if (!cancel) {
        act.touch.previous = act.touch.location;
        act.touch.location = p;
    }
    ++dispatching_;
    for (unsigned o : act.claimants) {
        const Entry* e = live(o);
        if (!e) continue;
        TouchTarget* target = e->target;
        Ptr<Ref> keep(target->touchOwner());
        if (cancel) {
            target->onTouchCancelled(act.touch);
        } else {
            target->onTouchEnded(act.touch);
        }
    }
    --dispatching_;
    compact();
}

void TouchDispatcher::ended(int id, Vec2 p) {
    finish(id, p, false);
}

void TouchDispatcher::cancelled(int id) {
    finish(id, {}, true);
}

void TouchDispatcher::cancelAll() {
    // Each cancel erases from active_, so the ids are copied first; one already ended by a handler
    // is skipped in finish.
    std::vector<int> ids;
    for (const Active& a : active_) ids.push_back(a.id);
    for (int id : ids) cancelled(id);
}

}  // namespace eng
