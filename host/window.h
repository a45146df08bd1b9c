// The desktop window: SDL events to touches and keys, the fixed 60-step loop, overlay cards, recording.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/draw_list.h"
#include "engine/geometry.h"
#include "host/desktop_host.h"
#include "host/focus.h"
#include "host/input_map.h"
#include "host/json.h"
#include "host/log_file.h"
#include "host/options.h"
#include "host/overlay.h"
#include "host/recorder.h"

struct SDL_Window;
struct _SDL_GameController;
typedef struct _SDL_GameController SDL_GameController;
union SDL_Event;

namespace eng {
class RenderBackend;
}

namespace host {

class Window {
  public:
    static constexpr int kMaxCatchUp =
        4;  // steps per drawn frame after a stall; the rest of the lag is dropped

    Window(Options options, NativeEntries entries);
    ~Window();

    // Plays until the window is closed or the game ends; the process exit code.
    int run();

    // The loop's pieces, also driven directly by tests with a clock of their own.
    bool open();               // SDL, the window, backends, the game's start; false with one line on stderr
    void iterate(double now);  // events, the steps due by `now` (seconds), one drawn frame
    bool done() const { return quit_; }
    void close();  // remembers the window size, finishes the recording
    uint64_t steps() const { return steps_; }
    Json dump();
    Overlay& overlay() { return overlay_; }
    SDL_Window* sdlWindow() const { return window_; }

  private:
    void event(const SDL_Event& e);
    eng::Vec2 pixels(int wx, int wy) const;     // window units to drawable pixels
    void touch(int kind, int wx, int wy);       // 0 down, 1 move, 2 up
    void direction(eng::Direction d, bool on);  // held or let go, recorded as a script line
    void confirmKey();                          // Return, Space, the pad's A
    void focusKey();                            // Tab, the pad's Y or Start
    void padButton(int button, bool down);
    void pointerUsed();  // the mouse moved or clicked: the highlights hide
    void stickMoved(bool vertical, int value);
    void controllerAdded(int deviceIndex);
    void controllerRemoved(int instanceId);
    void toggleFullscreen();  // F11 / Alt+Enter; remembered in host-settings.plist
    void setIcon();
    // The director's frame for a drawable of pw × ph pixels: larger than it when the pictures are shrunk.
    static eng::Size frameFor(int pw, int ph);
    void backKey();
    void lifecycle(bool background);
    void step();
    void draw();
    // Lines come before the step being run (or the next one), so a replay delivers them at the same point.
    void record(const std::string& line) { recorder_.at(steps_, line); }

    Options options_;
    NativeEntries entries_;
    Overlay overlay_;
    std::string dataDir_;
    HostSettings settings_;
    std::unique_ptr<DesktopHost> host_;
    Recorder recorder_;
    SDL_Window* window_ = nullptr;
    std::unique_ptr<eng::RenderBackend> renderer_;
    std::unique_ptr<OverlayRenderer> overlayRenderer_;  // draws into next_
    // The frame just drawn and the one on the screen: a frame is presented only when it differs, or when
    // the window asks for its picture again (uncovered, resized, a new renderer).
    eng::DrawList next_, shown_;
    bool repaint_ = true;
    uint64_t presents_ = 0;
    std::unique_ptr<eng::RenderBackend> focusRenderer_;  // the highlight, under the cards
    Focus focus_;
    bool keyboard_ = false;  // a key or pad button was used since the mouse last moved
    int exitCode_ = 1;       // of a start that failed: 2 for a map that cannot be started on
    std::string scratchDir_;
    LogFile logFile_;  // the debug lines of the last few runs in the data folder  // --start-map's copy of
                       // the data folder, removed at the close
    bool sdlUp_ = false;
    bool quit_ = false;
    bool background_ = false;
    bool exposed_ = false;  // the window was uncovered and wants its frame again
    InputMap keys_;
    Stick stick_;
    std::map<int, SDL_GameController*> pads_;  // open controllers by joystick instance id
    bool touching_ = false;
    int lastX_ = 0, lastY_ = 0;  // window units of the last finger position
    uint64_t steps_ = 0;         // host steps run since the start (what a replay's frames count)
    double last_ = -1;           // seconds of the last iteration
    double lag_ = 0;             // steps due but not yet run
};

}  // namespace host
