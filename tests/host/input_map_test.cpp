// The window's key bindings (defaults, remapping from the settings, bad names) and the stick as a d-pad.
#include "host/input_map.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/engine.h"

using host::InputMap;
using host::KeyAction;

TEST(InputMap, DefaultsAreArrowsWasdEscapeAndF11) {
    const InputMap m;
    struct Case {
        SDL_Keycode key;
        KeyAction what;
    };
    for (const Case c : {Case{SDLK_UP, KeyAction::Up}, Case{SDLK_w, KeyAction::Up},
                         Case{SDLK_a, KeyAction::Left}, Case{SDLK_RIGHT, KeyAction::Right},
                         Case{SDLK_s, KeyAction::Down}, Case{SDLK_ESCAPE, KeyAction::Back},
                         Case{SDLK_BACKSPACE, KeyAction::Back}, Case{SDLK_RETURN, KeyAction::Confirm},
                         Case{SDLK_F11, KeyAction::Fullscreen}, Case{SDLK_q, KeyAction::None}})
        EXPECT_EQ(m.action(c.key), c.what) << SDL_GetKeyName(c.key);
}

TEST(InputMap, SettingsReplaceAnActionsKeysAndBadNamesAreLoggedAndLeftOut) {
    eng::resetEngine();
    eng::device().setQuiet(true);
    const InputMap m = InputMap::fromSettings({{"up", {"I", "Nonsense Key"}},
                                               {"left", {"J"}},
                                               {"back", {"No Such Key"}},  // nothing usable: defaults stay
                                               {"jump", {"Space"}}});
    EXPECT_EQ(m.action(SDLK_i), KeyAction::Up);
    EXPECT_EQ(m.action(SDLK_UP), KeyAction::None);  // replaced, not added to
    EXPECT_EQ(m.action(SDLK_j), KeyAction::Left);
    EXPECT_EQ(m.action(SDLK_RIGHT), KeyAction::Right);  // untouched actions keep their defaults
    EXPECT_EQ(m.action(SDLK_ESCAPE), KeyAction::Back);
    int lines = 0;
    for (const std::string& l : eng::device().recentLog()) lines += l.rfind("keys: ", 0) == 0;
    EXPECT_EQ(lines, 4);  // two unknown keys, the action left with none, the unknown action
    eng::resetEngine();
}

TEST(Stick, PastTheDeadZoneTheFurthestAxisWins) {
    struct Step {
        bool vertical;
        int value;
        eng::Direction held;
    };
    const Step steps[] = {
        {false, 8000, eng::Direction::None},    // drift inside the dead zone
        {false, 20000, eng::Direction::Right},  // pushed right
        {true, -30000, eng::Direction::Up},     // up leans further
        {false, -32768, eng::Direction::Left},  // left leans furthest
        {false, 0, eng::Direction::Up},         // let go of x: up is still held
        {true, 5000, eng::Direction::None},     // back to rest
    };
    host::Stick s;
    for (const Step& st : steps) {
        s.axis(st.vertical, st.value);
        EXPECT_EQ(s.held(), st.held) << st.vertical << " " << st.value;
    }
}
