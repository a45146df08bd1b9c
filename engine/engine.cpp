// The engine context: builds every service with its null backend and tears them down in a safe order.
#include "engine/engine.h"

#include "engine/action.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/font.h"
#include "engine/http.h"
#include "engine/scene.h"
#include "engine/scheduler.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "engine/touch.h"

namespace eng {

namespace {
Engine* current = nullptr;  // stays valid while the context is being destroyed, so teardown can reach it
}

Engine::Engine()
    : director_(std::make_unique<Director>()),
      scheduler_(std::make_unique<Scheduler>()),
      actions_(std::make_unique<ActionManager>()),
      touches_(std::make_unique<TouchDispatcher>()),
      audio_(std::make_unique<Audio>()),
      http_(std::make_unique<Http>()),
      textures_(std::make_unique<TextureCache>()),
      frames_(std::make_unique<FrameCache>()),
      fonts_(std::make_unique<NullFontBackend>()) {}

Engine::~Engine() {
    // Scenes first, then whatever still holds nodes (actions, timers' captures, handlers); each service
    // stays alive while the nodes it releases unregister themselves from the others.
    director_->shutdown();
    actions_->clear();
    scheduler_->clear();
    touches_->clear();
    frames_->clear();
    textures_->clear();
}

void Engine::setFontBackend(std::unique_ptr<FontBackend> f) {
    if (f) fonts_ = std::move(f);
}

Engine& engine() {
    if (!current) current = new Engine();
    return *current;
}

Engine* currentEngine() {
    return current;
}

void resetEngine() {
    shutdownEngine();
    current = new Engine();
}

void shutdownEngine() {
    delete current;
    current = nullptr;
}

}  // namespace eng
