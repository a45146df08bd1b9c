// The window's desktop conventions on SDL's dummy display: full screen by key and remembered, remapped
// keys, a game controller plugged in and out with its stick, no steps while in the background, and the game
// told once that it ends when the window closes.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/engine.h"
#include "engine/input.h"
#include "host/game_entries.h"
#include "host/host_settings.h"
#include "host/window.h"
#include "test_scene.h"

namespace fs = std::filesystem;

namespace {

// Feeds made-up SDL events to a real host window and checks what the engine and the settings file
// hold afterwards. A test queues events with the static helpers, then calls iterate, which takes
// them in and advances the game by the time it is given. That time comes from now_, which only
// grows, so results do not hang on the wall clock. Each test starts with a reset engine and an
// empty data folder; windows opened one after the other in a test share that folder, and with it
// the saved settings.
class WindowInput : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        dir_ = fs::temp_directory_path() / ("zarva-window-input-" + std::to_string(getpid()));
        // Settings left in a folder of the same name would otherwise be loaded by the first
        // window.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        eng::resetEngine();
        eng::device().setQuiet(true);
        options_.dataDir = dir_.string();
    }
    void TearDown() override {
        eng::resetEngine();
        fs::remove_all(dir_);
    }
    // SDL_PushEvent copies the event into its queue, so the address of the local parameter may be
    // passed.
    static void push(SDL_Event e) { SDL_PushEvent(&e); }
    // Only the key code and modifiers are filled in, and a pushed event does not change SDL's own
    // keyboard state, so the window has to work from the events.
    static void key(SDL_Keycode k, bool down, Uint16 mod = 0) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = k;
        e.key.keysym.mod = mod;
        push(e);
    }
    static void window(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        push(e);
    }
    std::string settingsFile() const { return host::HostSettings::fileIn(dir_.string()); }

    fs::path dir_;
    host::Options options_;
    double now_ = 100;
};

}  // namespace

// Options for one run are not remembered: a --scale 1 run leaves the stored size as it was.
TEST_F(WindowInput, AScaleGivenForOneRunIsNotRemembered) {
    host::HostSettings s;
    s.windowWidth = 500;
    s.windowHeight = 888;
    ASSERT_TRUE(s.save(settingsFile()));
    host::Options once = options_;
    once.scale = 1;
    {
        host::Window w(once, testgame::entries());
        ASSERT_TRUE(w.open());
        w.iterate(now_ += 1 / 60.0);
        w.close();
    }
    const host::HostSettings after = host::HostSettings::load(settingsFile());
    EXPECT_EQ(after.windowWidth, 500);
    EXPECT_EQ(after.windowHeight, 888);
}

TEST_F(WindowInput, F11AndAltEnterToggleFullScreenAndTheChoiceIsRemembered) {
    {
        host::Window w(options_, testgame::entries());
        ASSERT_TRUE(w.open());
        key(SDLK_F11, true);
        w.iterate(now_ += 1 / 60.0);
        // The flag contains the bit of ordinary full screen too, so this is nonzero for either
        // kind.
        EXPECT_TRUE(SDL_GetWindowFlags(w.sdlWindow()) & SDL_WINDOW_FULLSCREEN_DESKTOP);
        key(SDLK_RETURN, true, KMOD_LALT);
        w.iterate(now_ += 1 / 60.0);
        EXPECT_FALSE(SDL_GetWindowFlags(w.sdlWindow()) & SDL_WINDOW_FULLSCREEN_DESKTOP);
        // The third toggle leaves the window in full screen when it closes, which differs from how
        // it started and so shows that the choice was saved.
        key(SDLK_F11, true);
        w.iterate(now_ += 1 / 60.0);
        w.close();
    }
    EXPECT_TRUE(host::HostSettings::load(settingsFile()).fullscreen);
    // Calling entries() again resets the answers, so this second window launches the game anew.
    host::Window again(options_, testgame::entries());
    ASSERT_TRUE(again.open());
    EXPECT_TRUE(SDL_GetWindowFlags(again.sdlWindow()) & SDL_WINDOW_FULLSCREEN_DESKTOP);
}

TEST_F(WindowInput, KeysRemappedInTheSettingsWalkAndTheOldOnesNoLonger) {
    host::HostSettings s;
    s.keys = {{"up", {"I"}}, {"left", {"J"}}};
    // The file has to be there before open(), which is to pick up the keys; only "up" and "left"
    // are named in it.
    ASSERT_TRUE(s.save(settingsFile()));
    host::Window w(options_, testgame::entries());
    ASSERT_TRUE(w.open());
    key(SDLK_i, true);
    w.iterate(now_ += 1 / 60.0);
    EXPECT_EQ(eng::input().held(), eng::Direction::Up);
    key(SDLK_i, false);
    key(SDLK_UP, true);  // no longer bound
    w.iterate(now_ += 1 / 60.0);
    EXPECT_EQ(eng::input().held(), eng::Direction::None);
    key(SDLK_RIGHT, true);  // untouched actions keep their keys
    w.iterate(now_ += 1 / 60.0);
    EXPECT_EQ(eng::input().held(), eng::Direction::Right);
    w.close();
    // Closing the window must not replace the player's keys with the defaults.
    EXPECT_EQ(host::HostSettings::load(settingsFile()).keys.at("up"), std::vector<std::string>{"I"});
}

TEST_F(WindowInput, AControllerPluggedInWalksWithItsStickAndLetsGoWhenPulledOut) {
    // The dummy display's window never has the focus, and SDL drops a pad's moves without it.
    setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
    host::Window w(options_, testgame::entries());
    ASSERT_TRUE(w.open());
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    w.iterate(now_ += 1 / 60.0);  // the hot-plug event opens it
    // SDL finds a joystick by instance id only while it is open, so a null here means the window
    // has not opened the pad.
    SDL_Joystick* stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    ASSERT_NE(stick, nullptr) << "the window did not open the controller";
    // SDL passes on an axis's first value only once it has moved from it.
    for (int value : {-100, -30000}) {
        // The axis runs from -32768 to 32767: -100 is next to the centre, and -30000 is about nine
        // tenths of the way left.
        SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, Sint16(value));
        SDL_JoystickUpdate();
        w.iterate(now_ += 1 / 60.0);
    }
    EXPECT_EQ(eng::input().held(), eng::Direction::Left);
    // The stick is still pushed left here, so the direction can only go away through the handling
    // of the removal.
    SDL_JoystickDetachVirtual(index);
    w.iterate(now_ += 1 / 60.0);
    EXPECT_EQ(eng::input().held(), eng::Direction::None);
}

TEST_F(WindowInput, NothingRunsInTheBackgroundAndComingBackCatchesNothingUp) {
    host::Window w(options_, testgame::entries());
    ASSERT_TRUE(w.open());
    w.iterate(now_ += 1 / 60.0);
    w.iterate(now_ += 1 / 60.0);
    window(SDL_WINDOWEVENT_FOCUS_LOST);
    w.iterate(now_ += 1 / 60.0);
    // Taken after the iterate that receives the focus event, so a step made in that call does not
    // count against the background.
    const uint64_t before = w.steps();
    for (int i = 0; i < 30; ++i) w.iterate(now_ += 1 / 60.0);
    EXPECT_EQ(w.steps(), before);
    window(SDL_WINDOWEVENT_FOCUS_GAINED);
    w.iterate(now_ += 10);  // ten seconds later: a fresh clock, not a burst of steps
    w.iterate(now_ += 1 / 60.0);
    // Caught up at 60 a second, the ten seconds would add 600 steps; the bound leaves room for one
    // step in each of the two calls.
    EXPECT_LE(w.steps(), before + 2);
}

TEST_F(WindowInput, ClosingTheWindowTellsTheGameOnceThatItEnds) {
    {
        host::Window w(options_, testgame::entries());
        ASSERT_TRUE(w.open());
        w.iterate(now_ += 1 / 60.0);
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        push(quit);
        w.iterate(now_ += 1 / 60.0);
        EXPECT_EQ(testgame::app().ends, 0);
        w.close();
        EXPECT_EQ(testgame::app().ends, 1);
    }
    EXPECT_EQ(testgame::app().ends, 1) << "not again when the window object goes";
}

// In the game the back key would end the program at once: the window asks first; "Stay" keeps playing.
TEST_F(WindowInput, TheBackKeyInTheGameAsksBeforeItQuits) {
    host::Options o = options_;
    o.startMap = host::MapStart{"3000", "50", false};
    host::Window w(o, host::gameEntries());
    ASSERT_TRUE(w.open());
    for (int i = 0; i < 30; ++i) w.iterate(now_ += 1 / 60.0);
    key(SDLK_ESCAPE, true);
    w.iterate(now_ += 1 / 60.0);
    ASSERT_TRUE(w.overlay().active());
    EXPECT_EQ(w.overlay().front()->text, "Quit the game?");
    key(SDLK_RIGHT, true);  // "Stay"
    key(SDLK_RETURN, true);
    w.iterate(now_ += 1 / 60.0);
    EXPECT_FALSE(w.overlay().active());
    EXPECT_FALSE(w.done());
    key(SDLK_ESCAPE, true);
    key(SDLK_RETURN, true);  // "Quit"
    for (int i = 0; i < 3; ++i) w.iterate(now_ += 1 / 60.0);
    EXPECT_TRUE(w.done());
    w.close();
}

// The window's debug lines go to a log file in the data folder too, one file a run, the last three kept.
TEST_F(WindowInput, TheLogOfTheLastThreeRunsIsKeptInTheDataFolder) {
    for (int run = 0; run < 4; ++run) {
        host::Window w(options_, testgame::entries());
        ASSERT_TRUE(w.open());
        eng::device().log("run " + std::to_string(run));
        w.close();
    }
    auto text = [&](const char* name) {
        std::ifstream in(dir_ / name);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    EXPECT_NE(text("zarva.log").find("run 3"), std::string::npos);
    EXPECT_NE(text("zarva.log.1").find("run 2"), std::string::npos);
    EXPECT_NE(text("zarva.log.2").find("run 1"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir_ / "zarva.log.3"));
}
