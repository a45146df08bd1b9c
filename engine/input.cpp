// Held directions: a small press-ordered stack so releasing the newest key falls back to the older one.
#include "engine/input.h"

#include <algorithm>

namespace eng {

void Input::drop(Direction d) {
    Direction* end = std::remove(stack_, stack_ + count_, d);
    count_ = static_cast<int>(end - stack_);
}

void Input::setHeld(Direction d, bool on) {
    if (d == Direction::None) return;
    if (!on && (fresh_ & bit(d))) {
        letGo_ |= bit(d);
        return;
    }
    drop(d);
    if (!on) return;
    stack_[count_++] = d;
    fresh_ |= bit(d);
    letGo_ &= ~bit(d);
}

Direction Input::held() const {
    return count_ > 0 ? stack_[count_ - 1] : Direction::None;
}

void Input::clear() {
    count_ = 0;
    fresh_ = letGo_ = 0;
}

void Input::endFrame() {
    for (Direction d : {Direction::Up, Direction::Down, Direction::Left, Direction::Right})
        if (letGo_ & bit(d)) drop(d);
    fresh_ = letGo_ = 0;
}

}  // namespace eng
