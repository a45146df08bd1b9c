// The SDL window loop: input to the game, fixed steps with capped catch-up, overlay cards, session recording.
#include "host/window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iostream>

#include "engine/app.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/font.h"
#include "engine/http.h"
#include "engine/image.h"
#include "engine/scene.h"
#include "engine/touch.h"
#include "host/backends.h"
#include "host/dump.h"
#include "host/launch.h"
#include "host/start_map.h"
#include "host/url.h"

namespace host {

namespace {

constexpr int kFinger = 0;
constexpr double kStepsPerSecond = 60;

constexpr float kFullWidth = 640, kFullHeight = 1136;  // the game's pictures at one pixel a texel

struct PadDir {
    int button;
    eng::Direction dir;
};
constexpr PadDir kPad[] = {{SDL_CONTROLLER_BUTTON_DPAD_UP, eng::Direction::Up},
                           {SDL_CONTROLLER_BUTTON_DPAD_DOWN, eng::Direction::Down},
                           {SDL_CONTROLLER_BUTTON_DPAD_LEFT, eng::Direction::Left},
                           {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, eng::Direction::Right}};

const char* dirName(eng::Direction d) {
    switch (d) {
        case eng::Direction::Up:
            return "up";
        case eng::Direction::Down:
            return "down";
        case eng::Direction::Left:
            return "left";
        default:
            return "right";
    }
}

}  // namespace

Window::Window(Options options, NativeEntries entries)
    : options_(std::move(options)), entries_(std::move(entries)) {}

Window::~Window() {
    close();
}

bool Window::open() {
    // The window's class is the launcher's (StartupWMClass), so a desktop groups them; a user's own wins.
    setenv("SDL_VIDEO_X11_WMCLASS", "zarva-dungeon", 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", "zarva-dungeon", 0);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::cerr << "zarva: no display (" << SDL_GetError()
                  << "); to run without a window: zarva --headless --script FILE (see zarva --help)\n";
        return false;
    }
    sdlUp_ = true;
    eng::Engine& e = eng::engine();
    if (options_.startMap) {
        // A map maker's start plays on a copy of the save: the real one is never touched.
        const std::string from = options_.dataDir.empty() ? e.files.writableDir() : options_.dataDir;
        auto scratch = scratchCopy(from);
        if (!scratch) {
            std::cerr << "zarva: --start-map: " << scratch.error() << "\n";
            exitCode_ = 2;
            return false;
        }
        scratchDir_ = *scratch;
        options_.dataDir = *scratch;
    }
    configureEngine(options_, false);
    // With no display SDL quietly picks a driver that shows nothing: say so, the game still runs.
    if (const char* driver = SDL_GetCurrentVideoDriver();
        driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0))
        eng::logf("display: no display (video driver %s); the game runs without a visible window", driver);
    dataDir_ = e.files.writableDir();
    logFile_.open(dataDir_);
    settings_ = HostSettings::load(HostSettings::fileIn(dataDir_));
    keys_ = InputMap::fromSettings(settings_.keys);
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        e.device.log("input: no game controller support");
    } else if (const std::string db = dataDir_ + "/gamecontrollerdb.txt"; eng::Files::isFile(db)) {
        // Mappings for pads SDL does not know, in the community's file format.
        const int n = SDL_GameControllerAddMappingsFromFile(db.c_str());
        e.device.log(n < 0 ? "input: " + db + ": " + SDL_GetError()
                           : "input: " + std::to_string(n) + " controller mappings from " + db);
    }

    if (!options_.record.empty()) {
        // A replay must see the same random numbers and wall clock as this session.
        const uint64_t seed = options_.seed ? *options_.seed : static_cast<uint64_t>(std::time(nullptr));
        const double clock = options_.clock ? *options_.clock : std::floor(e.device.now());
        e.device.seed(seed);
        e.device.fixClock(clock);
        recorder_.open(options_.record, seed, clock, e.device.language());
    }

    int w = 640, h = 1136;
    if (options_.scale) {
        w = 320 * options_.scale;
        h = 568 * options_.scale;
    } else {
        if (settings_.windowWidth >= 160 && settings_.windowHeight >= 284) {
            w = settings_.windowWidth;
            h = settings_.windowHeight;
        }
        // Shrink to the screen, keeping the shape, rather than open past its edge.
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0 &&
            (w > usable.w || h > usable.h)) {
            const double f = std::min(double(usable.w) / w, double(usable.h) / h);
            w = std::max(1, int(w * f));
            h = std::max(1, int(h * f));
        }
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options_.fullscreen || settings_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    flags |= prepareWindow(options_.renderer);
    window_ = SDL_CreateWindow("Zarva Dungeon", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window_) {
        std::cerr << "zarva: cannot open a window (" << SDL_GetError() << ")\n";
        return false;
    }
    setIcon();
    e.setFontBackend(textFonts());
    if (networkOn(options_, false)) e.http().setBackend(network());
    e.audio().setBackend(soundDevice());  // with no sound device: silent, one log line
    host_ = std::make_unique<DesktopHost>(entries_, overlay_, settings_, dataDir_, options_.videoFails,
                                          spawnDetached);
    host_->setRecord([this](const std::string& line) { record(line); });
    host_->attach();
    // After the host, which shows the alert when GL ES cannot be had.
    renderer_ = windowRenderer(window_, options_.renderer);
    if (!renderer_) {
        std::cerr << "zarva: cannot draw into the window (" << SDL_GetError() << ")\n";
        return false;
    }
    overlayRenderer_ = std::make_unique<OverlayRenderer>(next_, overlay_, e.fonts());
    focusRenderer_ = std::make_unique<FocusRenderer>(*overlayRenderer_, focus_);

    int pw = w, ph = h;
    if (SDL_Renderer* r = SDL_GetRenderer(window_)) SDL_GetRendererOutputSize(r, &pw, &ph);
    e.director().setIntegerScaling(options_.integerScale);
    const eng::Size frame = frameFor(pw, ph);
    e.director().setFrameSize(frame);
    if (entries_.init) entries_.init(int(frame.width), int(frame.height));
    if (options_.startMap) {
        const std::string why =
            entries_.startMap ? entries_.startMap(*options_.startMap) : "this game cannot start on a map";
        if (!why.empty()) {
            std::cerr << "zarva: --start-map: " << why << "\n";
            exitCode_ = 2;
            return false;
        }
    }
    return true;
}

void Window::setIcon() {
    const std::string path = eng::engine().files.fullPath("icon/zarva-dungeon.png");
    auto img = path.empty() ? eng::Result<eng::Image>::fail("icon/zarva-dungeon.png: not found")
                            : eng::loadImage(path);
    if (!img) {
        eng::device().log("window: no icon (" + img.error() + ")");
        return;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(img->rgba.data(), img->width, img->height, 32,
                                                        img->width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return;
    SDL_SetWindowIcon(window_, s);
    SDL_FreeSurface(s);
}

eng::Size Window::frameFor(int pw, int ph) {
    // A window smaller than the pictures draws the frame at their full size and shrinks it smoothly as
    // a whole, so thin lines stay lines; a larger one draws straight into the window, pixels sharp.
    const float shrink = std::min(float(pw) / kFullWidth, float(ph) / kFullHeight);
    if (shrink >= 1 || pw <= 0 || ph <= 0) return {float(pw), float(ph)};
    return {std::ceil(float(pw) / shrink), std::ceil(float(ph) / shrink)};
}

void Window::toggleFullscreen() {
    const bool full = SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP);
    if (!full) SDL_GetWindowSize(window_, &settings_.windowWidth, &settings_.windowHeight);
    if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        eng::device().log(std::string("window: cannot change full screen: ") + SDL_GetError());
        return;
    }
    settings_.fullscreen = !full;
}

eng::Vec2 Window::pixels(int wx, int wy) const {
    // Mouse positions come in window units; on a high-density screen a unit is several pixels.
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    const eng::Size px = eng::engine().director().frameSize();
    return {float(wx) * px.width / float(std::max(ww, 1)), float(wy) * px.height / float(std::max(wh, 1))};
}

void Window::touch(int kind, int wx, int wy) {
    const eng::Vec2 p = eng::engine().director().toDesign(pixels(wx, wy));
    eng::TouchDispatcher& t = eng::engine().touches();
    lastX_ = wx;
    lastY_ = wy;
    const std::string at = Recorder::point(p.x, p.y);
    if (kind == 0) {
        t.began(kFinger, p);
        record("down " + at);
    } else if (kind == 1) {
        t.moved(kFinger, p);
        record("move " + at);
    } else {
        t.ended(kFinger, p);
        record("up " + at);
    }
}

void Window::direction(eng::Direction d, bool on) {
    if (d == eng::Direction::None) return;
    if (on) keyboard_ = true;
    // A host card holds the keys as it holds the mouse, moving between its buttons; letting go always
    // passes, so nothing stays held.
    if (on && overlay_.active()) {
        overlay_.moveFocus(d == eng::Direction::Left || d == eng::Direction::Up ? -1 : 1);
        return;
    }
    record(std::string("key ") + dirName(d) + (on ? " on" : " off"));
    if (!(on && focus_.direction(d))) eng::input().setHeld(d, on);
}

void Window::confirmKey() {
    keyboard_ = true;
    if (overlay_.active()) {
        overlay_.confirm();
        return;
    }
    if (touching_) return;  // the mouse holds the one finger
    record("key confirm");
    focus_.confirm();
}

void Window::focusKey() {
    keyboard_ = true;
    if (overlay_.active()) {
        overlay_.moveFocus(1);
        return;
    }
    record("key focus");
    focus_.focusKey();
}

void Window::pointerUsed() {
    keyboard_ = false;
    focus_.hide();
}

void Window::padButton(int button, bool down) {
    for (const auto& p : kPad)
        if (p.button == button) direction(p.dir, down);
    if (!down) return;
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            confirmKey();
            break;
        case SDL_CONTROLLER_BUTTON_B:
        case SDL_CONTROLLER_BUTTON_BACK:
            keyboard_ = true;
            backKey();
            break;
        case SDL_CONTROLLER_BUTTON_Y:
        case SDL_CONTROLLER_BUTTON_START:
            focusKey();
            break;
        default:
            break;
    }
}

void Window::stickMoved(bool vertical, int value) {
    const eng::Direction before = stick_.held();
    if (!stick_.axis(vertical, value)) return;
    direction(before, false);
    direction(stick_.held(), true);
}

void Window::controllerAdded(int deviceIndex) {
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) {
        eng::device().log(std::string("input: ") + SDL_GetError());
        return;
    }
    const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    if (pads_.count(id)) {
        SDL_GameControllerClose(pad);  // SDL announces pads present at start twice
        return;
    }
    pads_[id] = pad;
    eng::device().log(std::string("input: controller \"") + (SDL_GameControllerName(pad) ?: "?") +
                      "\" connected");
}

void Window::controllerRemoved(int instanceId) {
    auto it = pads_.find(instanceId);
    if (it == pads_.end()) return;
    SDL_GameControllerClose(it->second);
    pads_.erase(it);
    // A pad pulled out mid-walk must not leave the player walking, not even for a tap's frame.
    for (eng::Direction d; (d = eng::input().held()) != eng::Direction::None;) {
        eng::input().release(d);
        record(std::string("key ") + dirName(d) + " off");
    }
    stick_ = Stick();
    eng::device().log("input: controller disconnected");
}

void Window::backKey() {
    if (overlay_.active()) {
        overlay_.dismiss();
        return;
    }
    auto send = [this] {
        eng::engine().director().backKey();
        record("key back");
    };
    // In the game the back key ends the program at once: a window asks first, as the title does.
    const eng::Scene* s = eng::engine().director().runningScene();
    if (host_ && s && !s->children().empty() &&
        std::strcmp(s->children().front()->className(), "GameSceneLayer") == 0) {
        host_->askQuit(send);
        return;
    }
    send();
}

void Window::lifecycle(bool background) {
    if (background == background_) return;
    background_ = background;
    eng::AppDelegate* app = eng::appDelegate();
    if (!app) return;
    background ? app->onBackground() : app->onForeground();
    record(background ? "app background" : "app foreground");
}

void Window::event(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button != SDL_BUTTON_LEFT) break;
            pointerUsed();
            if (overlay_.active()) {
                const eng::Size px = eng::engine().director().frameSize();
                overlay_.click(pixels(e.button.x, e.button.y), int(px.width), int(px.height));
                break;
            }
            touching_ = true;
            touch(0, e.button.x, e.button.y);
            break;
        case SDL_MOUSEMOTION:
            pointerUsed();
            if (touching_ && (e.motion.x != lastX_ || e.motion.y != lastY_)) touch(1, e.motion.x, e.motion.y);
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && touching_) {
                touching_ = false;
                touch(2, e.button.x, e.button.y);
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.key.repeat) break;
            const bool down = e.type == SDL_KEYDOWN;
            const SDL_Keycode sym = e.key.keysym.sym;
            if (down && (sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT)) {
                toggleFullscreen();
                break;
            }
            const KeyAction a = keys_.action(sym);
            if (a == KeyAction::Back && down) {
                keyboard_ = true;
                backKey();
            }
            if (a == KeyAction::Confirm && down) confirmKey();
            if (a == KeyAction::Focus && down) focusKey();
            if (a == KeyAction::Fullscreen && down) toggleFullscreen();
            direction(directionOf(a), down);
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            controllerAdded(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            controllerRemoved(e.cdevice.which);
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
                stickMoved(e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY, e.caxis.value);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            padButton(e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        }
        case SDL_RENDER_DEVICE_RESET: {
            // The drawing context is gone: a new renderer uploads every texture again, and the game is told
            // through its start entry, as a phone's host does when its surface is re-created.
            focusRenderer_.reset();
            overlayRenderer_.reset();
            renderer_.reset();
            renderer_ = windowRenderer(window_, options_.renderer);
            if (!renderer_) {
                std::cerr << "zarva: the window cannot draw any more (" << SDL_GetError() << ")\n";
                quit_ = true;
                break;
            }
            overlayRenderer_ = std::make_unique<OverlayRenderer>(next_, overlay_, eng::engine().fonts());
            focusRenderer_ = std::make_unique<FocusRenderer>(*overlayRenderer_, focus_);
            repaint_ = true;
            const eng::Size px = eng::engine().director().frameSize();
            if (entries_.init) entries_.init(int(px.width), int(px.height));
            break;
        }

        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                    lifecycle(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED:
                    lifecycle(false);
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                    exposed_ = true;  // in the background the last frame is shown again, not advanced
                    repaint_ = true;
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    repaint_ = true;  // the same frame may sit elsewhere in a window of another size
                    break;
                case SDL_WINDOWEVENT_LEAVE:
                    // A finger that leaves the screen ends its touch where it was last seen.
                    if (touching_) {
                        touching_ = false;
                        touch(2, lastX_, lastY_);
                    }
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
}

void Window::step() {
    overlay_.step();
    host_->deliverAnswers([this](const std::string& line) { record(line); });
    eng::Director& d = eng::engine().director();
    awaitAnswers(options_, false);
    d.step();
    focus_.afterStep();
    ++steps_;
    if (d.ended()) quit_ = true;
}

void Window::draw() {
    int pw = 0, ph = 0;
    if (SDL_Renderer* r = SDL_GetRenderer(window_)) SDL_GetRendererOutputSize(r, &pw, &ph);
    if (pw <= 0 || ph <= 0) SDL_GetWindowSizeInPixels(window_, &pw, &ph);
    eng::Director& d = eng::engine().director();
    const eng::Size frame = frameFor(pw, ph);
    if (pw > 0 && ph > 0 && (d.frameSize().width != frame.width || d.frameSize().height != frame.height))
        d.setFrameSize(frame);
    overlayRenderer_->setFocusShown(keyboard_);
    d.render(*focusRenderer_);
    if (!repaint_ && next_.sameAs(shown_)) return;
    next_.replay(*renderer_);
    std::swap(next_, shown_);
    repaint_ = false;
    if (++presents_ == 1) eng::logf("window: first frame presented");
}

void Window::iterate(double now) {
    for (SDL_Event e; SDL_PollEvent(&e);) event(e);
    if (background_) {
        // The game is stopped: no steps and no drawing, only the last frame shown again when uncovered.
        if (exposed_ && !quit_) draw();
        exposed_ = false;
        last_ = -1;  // coming back starts a fresh clock, not a burst of catch-up steps
        return;
    }
    exposed_ = false;
    if (last_ < 0) last_ = now;
    // Lag counted in steps (exactly 60 a second), so whole seconds always give whole steps.
    lag_ = std::min(lag_ + (now - last_) * kStepsPerSecond, double(kMaxCatchUp));
    last_ = now;
    while (!quit_ && lag_ >= 1 - 1e-6) {
        step();
        lag_ -= 1;
    }
    if (!quit_) draw();
}

int Window::run() {
    if (!open()) return exitCode_;
    const double freq = double(SDL_GetPerformanceFrequency());
    const double started = double(SDL_GetPerformanceCounter()) / freq;
    while (!quit_) {
        iterate(double(SDL_GetPerformanceCounter()) / freq);
        // Asleep until something happens to the window or, while playing, until the next step is due.
        const double untilStep = (1 - lag_) * 1000 / kStepsPerSecond;
        SDL_WaitEventTimeout(nullptr, background_ ? 250 : std::max(1, int(std::ceil(untilStep))));
    }
    eng::logf("window: %llu steps, %llu frames presented in %.1f s", static_cast<unsigned long long>(steps_),
              static_cast<unsigned long long>(presents_),
              double(SDL_GetPerformanceCounter()) / freq - started);
    close();
    return 0;
}

Json Window::dump() {
    return makeDump(host_ ? host_->sent() : std::vector<HostCommand>{}, focus_.dump());
}

void Window::close() {
    if (window_) {
        // The window closes, whatever closed it: the game saves what was played.
        if (eng::AppDelegate* app = eng::appDelegate()) app->onEnd();
        // A size given for one run (--scale) is not the one to remember.
        if (!options_.scale &&
            !(SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP))) {
            SDL_GetWindowSize(window_, &settings_.windowWidth, &settings_.windowHeight);
        }
        // Only the window's size and full screen are ours to change; the rest is kept as the user wrote it.
        HostSettings now = HostSettings::load(HostSettings::fileIn(dataDir_));
        now.windowWidth = settings_.windowWidth;
        now.windowHeight = settings_.windowHeight;
        now.fullscreen = settings_.fullscreen;
        now.save(HostSettings::fileIn(dataDir_));
    }
    recorder_.finish(steps_);
    if (sdlUp_) {
        // The mixer goes with SDL; the game may still ask for sounds while it is torn down.
        eng::engine().audio().setBackend(std::make_unique<eng::NullAudioBackend>());
    }
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
    pads_.clear();
    focusRenderer_.reset();
    overlayRenderer_.reset();
    renderer_.reset();
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (sdlUp_) SDL_Quit();
    sdlUp_ = false;
    logFile_.close();
    if (!scratchDir_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(scratchDir_, ec);
        scratchDir_.clear();
    }
}

}  // namespace host
