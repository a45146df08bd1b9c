// Key bindings by name, with their defaults, and the stick's dead zone.
#include "host/input_map.h"

#include <SDL.h>

#include <cstdlib>

#include "engine/engine.h"

namespace host {

// Turns SDL key codes into actions through one map, filled from the default table and then changed
// action by action from the settings. Looking a key up is a single search in that map, and the
// four direction actions go on to engine directions. The stick is separate: each call brings one
// axis, so it keeps both last values and works the held direction out anew from the pair.
const std::vector<InputMap::Binding>& InputMap::defaults() {
    static const std::vector<Binding> rows = {
        {"up", KeyAction::Up, {"Up", "W"}},
        {"down", KeyAction::Down, {"Down", "S"}},
        {"left", KeyAction::Left, {"Left", "A"}},
        {"right", KeyAction::Right, {"Right", "D"}},
        {"back", KeyAction::Back, {"Escape", "Backspace", "AC Back"}},
        {"confirm", KeyAction::Confirm, {"Return", "Space", "Keypad Enter"}},  // presses the focused button
        {"focus", KeyAction::Focus, {"Tab"}},  // the game scene: from walking to its buttons and back
        {"fullscreen", KeyAction::Fullscreen, {"F11"}},  // Alt+Enter toggles it too
    };
    return rows;
}

InputMap::InputMap() {
    for (const Binding& b : defaults())
        for (const char* k : b.keys) byKey_[SDL_GetKeyFromName(k)] = b.what;
}

InputMap InputMap::fromSettings(const std::map<std::string, std::vector<std::string>>& keys) {
    InputMap m;
    for (const auto& [action, names] : keys) {
        const Binding* row = nullptr;
        for (const Binding& b : defaults())
            if (action == b.action) row = &b;
        if (!row) {
            eng::device().log("keys: no action \"" + action + "\"; it is left out");
            continue;
        }
        std::vector<int> codes;
        for (const std::string& n : names) {
            const SDL_Keycode code = SDL_GetKeyFromName(n.c_str());
            if (code == SDLK_UNKNOWN)
                eng::device().log("keys: no key \"" + n + "\" for " + action + "; it is left out");
            else
                codes.push_back(code);
        }
        if (codes.empty()) {
            eng::device().log(std::string("keys: ") + action + " has no usable key; its defaults stay");
            continue;
        }
        // The old keys go only now, when at least one new key is known to be usable. A key that
        // another action held passes to this one, and since the settings come sorted by action
        // name, "up" wins over "down" if both name the same key.
        std::erase_if(m.byKey_, [&](const auto& kv) { return kv.second == row->what; });
        for (int c : codes) m.byKey_[c] = row->what;
    }
    return m;
}

KeyAction InputMap::action(int keycode) const {
    auto it = byKey_.find(keycode);
    return it == byKey_.end() ? KeyAction::None : it->second;
}

std::vector<std::string> InputMap::keysOf(KeyAction a) const {
    std::vector<std::string> out;
    for (const auto& [code, what] : byKey_)
        if (what == a) out.push_back(SDL_GetKeyName(code));
    return out;
}

eng::Direction directionOf(KeyAction a) {
    switch (a) {
        case KeyAction::Up:
            return eng::Direction::Up;
        case KeyAction::Down:
            return eng::Direction::Down;
        case KeyAction::Left:
            return eng::Direction::Left;
        case KeyAction::Right:
            return eng::Direction::Right;
        default:
            return eng::Direction::None;
    }
}

// With y at rest, x = 20000 gives Right. Then y = -15000 changes nothing, as x still leans
// further, and y = -25000 turns it to Up. Equal leans count as horizontal, and a value of exactly
// 12000 is still idle.
bool Stick::axis(bool vertical, int value) {
    (vertical ? y_ : x_) = value;
    eng::Direction now = eng::Direction::None;
    const int ax = std::abs(x_), ay = std::abs(y_);
    if (ax > kDeadZone || ay > kDeadZone) {
        if (ax >= ay)
            now = x_ < 0 ? eng::Direction::Left : eng::Direction::Right;
        else
            now = y_ < 0 ? eng::Direction::Up : eng::Direction::Down;
    }
    if (now == held_) return false;
    held_ = now;
    return true;
}

}  // namespace host
