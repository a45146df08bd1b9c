// Held directions from a keyboard or gamepad, for games whose on-screen pad should read them like touches.
#pragma once

namespace eng {

enum class Direction { None, Up, Down, Left, Right };

class Input {
  public:
    // The most recently pressed direction that is still held wins. A key let go before any frame saw it
    // is held through the next frame, so a quick tap steps once, as a tap on the on-screen pad does.
    void setHeld(Direction d, bool on);
    Direction held() const;
    void clear();
    // Lets go at once, tap or not (a pad pulled out).
    void release(Direction d) { drop(d); }
    // A frame has run: the taps it has seen are let go.
    void endFrame();

  private:
    void drop(Direction d);
    static unsigned bit(Direction d) { return 1u << static_cast<unsigned>(d); }

    Direction stack_[4] = {};  // pressed order, newest last
    int count_ = 0;
    unsigned fresh_ = 0;  // pressed since the last frame (bits by direction)
    unsigned letGo_ = 0;  // of those, already let go: dropped at the end of the next frame
};

}  // namespace eng
