// The window's keys and gamepad: which key does what (remappable in host-settings.plist), and the left
// stick read as a d-pad.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/input.h"

namespace host {

// What a key does in the window.
enum class KeyAction { None, Up, Down, Left, Right, Back, Confirm, Focus, Fullscreen };

class InputMap {
  public:
    // Action names as host-settings.plist's "keys" dictionary spells them, each with its default keys
    // (SDL key names: "Up", "W", "Escape", "F11", ...).
    struct Binding {
        const char* action;
        KeyAction what;
        std::vector<const char*> keys;
    };
    static const std::vector<Binding>& defaults();

    InputMap();  // the defaults
    // "keys": {action: [key name, ...]}. An action given replaces its default keys; an unknown action or
    // key name is logged (one line each) and left out; an action left with no usable key keeps its
    // defaults, so a typo never leaves the game without a way to walk or go back.
    static InputMap fromSettings(const std::map<std::string, std::vector<std::string>>& keys);

    KeyAction action(int keycode) const;
    // The key names of an action, for the log and the README's table.
    std::vector<std::string> keysOf(KeyAction a) const;

  private:
    std::map<int, KeyAction> byKey_;
};

eng::Direction directionOf(KeyAction a);  // None for the actions that are no direction

// The left stick as four held directions: past the dead zone the axis that leans furthest wins; back
// inside it, nothing is held.
class Stick {
  public:
    static constexpr int kDeadZone = 12000;  // of 32767: rests and slight drift of worn sticks stay idle

    // A new axis value (SDL's -32768..32767; x to the right, y down). Returns true when the held
    // direction changed; `held()` then tells the new one.
    bool axis(bool vertical, int value);
    eng::Direction held() const { return held_; }

  private:
    int x_ = 0, y_ = 0;
    eng::Direction held_ = eng::Direction::None;
};

}  // namespace host
