// Routes SDL's own log messages (warnings and worse) into the engine log instead of stderr.
#include "engine/sdl/sdl_log.h"

#include <SDL.h>

#include <mutex>

#include "engine/device.h"

namespace eng {

namespace {

void toEngineLog(void*, int, SDL_LogPriority, const char* message) {
    logf("SDL: %s", message);
}

}  // namespace

void routeSdlLog() {
    static std::once_flag once;
    std::call_once(once, [] {
        SDL_LogSetAllPriority(SDL_LOG_PRIORITY_WARN);
        SDL_LogSetOutputFunction(toEngineLog, nullptr);
    });
}

}  // namespace eng
