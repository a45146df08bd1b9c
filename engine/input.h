// Held directions from a keyboard or gamepad, for games whose on-screen pad should read them like touches.
#pragma once

namespace eng {

enum class Direction { None, Up, Down, Left, Right };

class Input {
  public:
    // The most recently pressed direction that is still held wins.
    void setHeld(Direction d, bool on);
    Direction held() const;
    void clear();

  private:
    Direction stack_[4] = {};  // pressed order, newest last
    int count_ = 0;
};

}  // namespace eng
