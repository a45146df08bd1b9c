// Held directions: a small press-ordered stack so releasing the newest key falls back to the older one.
#include "engine/input.h"

#include <algorithm>

namespace eng {

void Input::setHeld(Direction d, bool on) {
    if (d == Direction::None) return;
    Direction* end = std::remove(stack_, stack_ + count_, d);
    count_ = static_cast<int>(end - stack_);
    if (on) stack_[count_++] = d;
}

Direction Input::held() const {
    return count_ > 0 ? stack_[count_ - 1] : Direction::None;
}

void Input::clear() {
    count_ = 0;
}

}  // namespace eng
