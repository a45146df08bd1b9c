// Touch dispatch: targeted single-touch handlers asked in priority order, with swallowing.
#pragma once

#include <vector>

#include "engine/geometry.h"
#include "engine/ref.h"

namespace eng {

struct Touch {
    int id = 0;
    Vec2 location;  // design points, origin bottom left
    Vec2 previous;  // location at the last event
    Vec2 start;     // where it began
};

// How a keyboard or gamepad focus sees a target: the focus moves between the targets that can be pressed,
// and presses one as a finger would, with a touch at the centre of its area.
struct FocusSpot {
    enum class Kind {
        None,   // not for the focus (a panel, a hidden or disabled button)
        Press,  // a button, or a window that a tap anywhere moves on
        Pad     // a direction pad: while a finger could reach it, held direction keys walk
    };
    Kind kind = Kind::None;
    Rect area;           // world design points
    bool first = false;  // the focus rests here when its screen appears
};

// Anything that takes touches. Handlers are Ref-counted objects (nodes): the dispatcher retains a target
// while it calls it, so a target removed or released from inside its own callback lives until it returns.
class TouchTarget {
  public:
    virtual ~TouchTarget() = default;
    // Return true to claim the touch: moved/ended/cancelled then come to this target.
    virtual bool onTouchBegan(Touch& /*t*/) { return false; }
    virtual void onTouchMoved(Touch& /*t*/) {}
    virtual void onTouchEnded(Touch& /*t*/) {}
    virtual void onTouchCancelled(Touch& t) { onTouchEnded(t); }
    // The Ref that keeps the target alive (the node implementing it).
    virtual Ref* touchOwner() = 0;
    // A modal target: it claims every touch offered, so nothing it covers takes one. Input that stands in
    // for a finger (keys holding an on-screen pad) asks the dispatcher whether such a target covers it.
    virtual bool claimsEveryTouch() const { return false; }
    virtual FocusSpot focusSpot() const { return {}; }
};

class TouchDispatcher {
  public:
    // Lower priority is asked first; equal priorities in the order added. A swallowing target that claims a
    // touch hides it from everyone after it. Safe to call from inside a callback: takes effect for the next
    // event (a removed target gets no further calls at once).
    void add(TouchTarget* target, int priority, bool swallow);
    void remove(TouchTarget* target);
    bool has(TouchTarget* target) const;
    // True when a live, swallowing target asked before `priority` claims every touch: a finger could not
    // reach a target of that priority now.
    bool covered(int priority) const;
    // The targets with a focus spot that a finger could reach now (none covers them), in the order asked.
    // `id` tells a target from one added later, even at the same address.
    struct Focusable {
        unsigned id;
        TouchTarget* target;
        FocusSpot spot;
    };
    std::vector<Focusable> focusable() const;
    void clear();

    // Input, in design points. One touch at a time is enough for the game; ids keep them apart.
    void began(int id, Vec2 p);
    void moved(int id, Vec2 p);
    void ended(int id, Vec2 p);
    void cancelled(int id);
    void cancelAll();  // every touch in progress is cancelled
    // While disabled (the director does it during scene transitions) new touches go nowhere.
    void setEnabled(bool on);
    bool isEnabled() const { return enabled_; }

  private:
    struct Entry {
        TouchTarget* target;
        int priority;
        bool swallow;
        unsigned order;
        bool removed;
    };
    struct Active {
        int id;
        Touch touch;
        std::vector<unsigned> claimants;  // entry stamps, so a target removed and added again is a new one
    };
    const Entry* live(unsigned order) const;
    void compact();
    void finish(int id, Vec2 p, bool cancel);
    std::vector<Entry> entries_;
    std::vector<Active> active_;
    unsigned nextOrder_ = 0;
    int dispatching_ = 0;
    bool enabled_ = true;
};

}  // namespace eng
