// Recording: a window session driven through real SDL events replays headless to the same state.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "engine/engine.h"
#include "host/game_entries.h"
#include "host/host_settings.h"
#include "host/runner.h"
#include "host/window.h"
#include "state/GameManager.h"
#include "test_scene.h"

namespace fs = std::filesystem;

namespace {

void push(SDL_Event e) {
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

void mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.state = SDL_BUTTON_LMASK;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    }
    push(e);
}

void key(Uint32 type, SDL_Keycode k) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = k;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    push(e);
}

void windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    push(e);
}

// Mouse press and release at a design point, through the director's letterbox into window units.
void tapAt(host::Window& w, float x, float y, const std::function<void()>& frame) {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(w.sdlWindow(), &ww, &wh);
    const eng::Rect vp = eng::engine().director().viewport();
    const eng::Size px = eng::engine().director().frameSize();
    const eng::Size design = eng::engine().director().designSize();
    const float sx = vp.size.width / design.width, sy = vp.size.height / design.height;
    const int mx = int((vp.minX() + x * sx) * float(ww) / px.width);
    const int my = int((vp.minY() + (design.height - y) * sy) * float(wh) / px.height);
    mouse(SDL_MOUSEBUTTONDOWN, mx, my);
    frame();
    mouse(SDL_MOUSEBUTTONUP, mx, my);
    frame();
}

// The dump without the log: the window and the runner log different set-up lines by design.
std::string comparable(host::Json d) {
    d.set("log", host::Json::array());
    return d.write();
}

}  // namespace

TEST(Record, WindowSessionReplaysHeadlessToTheSameState) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const fs::path dir = fs::temp_directory_path() / ("zarva-record-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string script = (dir / "session.txt").string();

    eng::resetEngine();
    eng::device().setQuiet(true);
    // A locale the game has no texts for: the replay still gets the device's very language.
    const char* oldLang = std::getenv("LC_ALL");  // the first the locale is read from
    const bool hadLang = oldLang != nullptr;
    const std::string savedLang = hadLang ? oldLang : "";
    setenv("LC_ALL", "de_DE.UTF-8", 1);
    host::Options o;
    o.record = script;
    o.dataDir = (dir / "window").string();
    host::HostSettings installed;
    installed.installedApps = {"example.installed.app"};
    fs::create_directories(o.dataDir);
    ASSERT_TRUE(installed.save(host::HostSettings::fileIn(o.dataDir)));
    host::Json live;
    {
        host::Window w(o, testgame::entries());
        ASSERT_TRUE(w.open());
        double t = 100;
        auto frame = [&] {
            w.iterate(t);
            t += 1.0 / 60;
        };
        frame();
        for (int i = 0; i < 5; ++i) frame();
        mouse(SDL_MOUSEBUTTONDOWN, 100, 200);
        frame();
        mouse(SDL_MOUSEMOTION, 110, 190);
        frame();
        mouse(SDL_MOUSEMOTION, 120, 180);
        mouse(SDL_MOUSEBUTTONUP, 120, 180);
        frame();
        key(SDL_KEYDOWN, SDLK_d);
        for (int i = 0; i < 3; ++i) frame();
        key(SDL_KEYUP, SDLK_d);
        frame();
        windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
        for (int i = 0; i < 7; ++i) frame();
        windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
        frame();
        // A stall: only a few steps catch up, the rest of the lag is dropped.
        const uint64_t before = w.steps();
        t += 0.5;
        frame();
        EXPECT_EQ(w.steps() - before, uint64_t(host::Window::kMaxCatchUp));
        // Escape reaches the game's back key; its ExitAd question answered "stay" sends nothing.
        key(SDL_KEYDOWN, SDLK_ESCAPE);
        frame();
        ASSERT_TRUE(w.overlay().active());
        key(SDL_KEYDOWN, SDLK_ESCAPE);  // with a card up, Escape answers it and stays with the host
        frame();
        EXPECT_FALSE(w.overlay().active());
        // A click on a card's button answers it and never reaches the game.
        key(SDL_KEYDOWN, SDLK_BACKSPACE);
        frame();
        ASSERT_TRUE(w.overlay().active());
        const eng::Size px = eng::engine().director().frameSize();
        const eng::Rect stay = w.overlay().layout(int(px.width), int(px.height)).buttons.at(1);
        int ww = 0, wh = 0;
        SDL_GetWindowSize(w.sdlWindow(), &ww, &wh);
        const int cx = int((stay.minX() + stay.size.width / 2) * float(ww) / px.width);
        const int cy = int((stay.minY() + stay.size.height / 2) * float(wh) / px.height);
        mouse(SDL_MOUSEBUTTONDOWN, cx, cy);
        mouse(SDL_MOUSEBUTTONUP, cx, cy);
        frame();
        EXPECT_FALSE(w.overlay().active());
        mouse(SDL_MOUSEBUTTONDOWN, 200, 300);
        frame();
        windowEvent(SDL_WINDOWEVENT_LEAVE);  // leaving the window ends the touch
        for (int i = 0; i < 4; ++i) frame();
        // A lost drawing context: a new renderer, the start entry told again, the game goes on.
        {
            SDL_Event reset{};
            reset.type = SDL_RENDER_DEVICE_RESET;
            push(reset);
        }
        frame();
        EXPECT_EQ(testgame::answers().inits, 2);
        ASSERT_FALSE(w.done());
        // A tap at the bottom asks "checkApp"; the host settings say the app is installed.
        tapAt(w, 160, 20, frame);
        frame();
        ASSERT_NE(testgame::tapLayer(), nullptr);
        EXPECT_EQ(testgame::answers().installed, 1);
        EXPECT_EQ(testgame::tapLayer()->taps, 3);
        EXPECT_EQ(testgame::tapLayer()->heldFrames, 3);
        EXPECT_EQ(testgame::app().backgrounds, 1);
        live = w.dump();
        w.close();
    }
    hadLang ? setenv("LC_ALL", savedLang.c_str(), 1) : unsetenv("LC_ALL");
    EXPECT_NE(live.writeCompact().find("lang de"), std::string::npos);

    std::ifstream in(script);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("\nseed "), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("\nkey right on\n"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("\napp background\n"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("\nkey back\n"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("\nhost install 1\n"), std::string::npos) << text.str();

    eng::setAppDelegate(nullptr);
    eng::resetEngine();
    eng::device().setQuiet(true);
    host::Options r;
    r.headless = true;
    r.script = script;
    r.dataDir = (dir / "replay").string();
    std::ostringstream err;
    host::Runner runner(r, testgame::entries(), err);
    ASSERT_EQ(runner.runFile(), 0) << err.str();
    EXPECT_EQ(comparable(runner.dump()), comparable(live)) << text.str();

    eng::setAppDelegate(nullptr);
    eng::resetEngine();
    fs::remove_all(dir);
}

TEST(Record, RealGameWalkReplaysToTheSamePlace) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const fs::path dir = fs::temp_directory_path() / ("zarva-record-game-" + std::to_string(getpid()));
    fs::remove_all(dir);
    const std::string script = (dir / "walk.txt").string();
    const host::NativeEntries game = host::gameEntries();
    auto fresh = [] {
        eng::setAppDelegate(nullptr);
        eng::resetEngine();
        eng::device().setQuiet(true);
        GameManager::resetForTests();
    };

    fresh();
    host::Options o;
    o.record = script;
    o.dataDir = (dir / "window").string();
    o.lang = "en";
    host::Json live;
    {
        host::Window w(o, game);
        ASSERT_TRUE(w.open());
        double t = 0;
        auto frames = [&](int n) {
            for (int i = 0; i < n; ++i) w.iterate(t += 1.0 / 60);
        };
        auto tap = [&](float x, float y) { tapAt(w, x, y, [&] { frames(1); }); };
        frames(150);
        tap(160, 153);  // Start: the story opening of a new game
        frames(200);
        for (int i = 0; i < 5; ++i) {
            tap(160, 284);
            frames(90);
        }
        frames(200);
        key(SDL_KEYDOWN, SDLK_RIGHT);
        frames(40);
        key(SDL_KEYUP, SDLK_RIGHT);
        key(SDL_KEYDOWN, SDLK_w);
        frames(20);
        key(SDL_KEYUP, SDLK_w);
        frames(30);
        live = w.dump();
        w.close();
    }
    ASSERT_NE(live.find("game"), nullptr);
    ASSERT_FALSE(live.find("game")->isNull()) << live.write();
    // W (up) was the last key held: the player turned to face up (facing code 2) through the pad.
    EXPECT_EQ(live.find("game")->find("player")->find("direction")->asInt(), 2);

    fresh();
    host::Options r;
    r.headless = true;
    r.script = script;
    r.dataDir = (dir / "replay").string();
    std::ostringstream err;
    {
        host::Runner runner(r, game, err);
        ASSERT_EQ(runner.runFile(), 0) << err.str();
        EXPECT_EQ(comparable(runner.dump()), comparable(live));
    }
    fresh();
    fs::remove_all(dir);
}
