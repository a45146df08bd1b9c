// The engine context: one place that owns every engine service, so tests can throw it away and start fresh.
#pragma once

#include <memory>

#include "engine/device.h"
#include "engine/files.h"
#include "engine/input.h"
#include "engine/settings.h"

namespace eng {

class Director;
class Scheduler;
class ActionManager;
class TouchDispatcher;
class Audio;
class Http;
class TextureCache;
class FrameCache;
class FontBackend;

class Engine {
  public:
    Engine();
    ~Engine();

    Device device;
    Files files;
    Settings settings;
    Input input;  // held keyboard / gamepad directions

    Director& director() { return *director_; }
    Scheduler& scheduler() { return *scheduler_; }
    ActionManager& actions() { return *actions_; }
    TouchDispatcher& touches() { return *touches_; }
    Audio& audio() { return *audio_; }
    Http& http() { return *http_; }
    TextureCache& textures() { return *textures_; }
    FrameCache& frames() { return *frames_; }
    FontBackend& fonts() { return *fonts_; }

    // Backends start as the null ones; the host swaps in the real ones before launch.
    void setFontBackend(std::unique_ptr<FontBackend> f);

  private:
    std::unique_ptr<Director> director_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actions_;
    std::unique_ptr<TouchDispatcher> touches_;
    std::unique_ptr<Audio> audio_;
    std::unique_ptr<Http> http_;
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<FrameCache> frames_;
    std::unique_ptr<FontBackend> fonts_;
};

// The current context. resetEngine() destroys it (scenes, caches, handlers) and makes a new one.
Engine& engine();
void resetEngine();
// Destroys the context for good at the end of a run, so every backend closes cleanly (no new one is made).
void shutdownEngine();
// The context if one exists, without creating one (for teardown paths that must not build a new engine).
Engine* currentEngine();

inline Device& device() {
    return engine().device;
}
inline Files& files() {
    return engine().files;
}
inline Settings& settings() {
    return engine().settings;
}
inline Input& input() {
    return engine().input;
}

}  // namespace eng
