// Backend choice, the window's part (in the window module): SDL drawing into the window (or GL ES through
// SDL), the mixer.
#include <SDL.h>

#include "engine/sdl/sdl_audio.h"
#include "engine/sdl/sdl_gles.h"
#include "engine/sdl/sdl_log.h"
#include "engine/sdl/sdl_render.h"
#include "host/backends.h"

namespace host {

unsigned prepareWindow(const std::string& renderer) {
    if (renderer != "gl") return 0;
    eng::prepareGlesWindow();
    return SDL_WINDOW_OPENGL;
}

std::unique_ptr<eng::RenderBackend> windowRenderer(SDL_Window* window, const std::string& renderer) {
    eng::routeSdlLog();  // SDL's chatter goes to the game log, not the terminal
    if (renderer == "gl") {
        if (auto gl = eng::makeGlesWindowRenderer(window)) return gl;
        alertNoGles("the window draws with SDL instead.");
    }
    return eng::makeWindowRenderer(window, true, renderer == "soft");
}
std::unique_ptr<eng::AudioBackend> soundDevice() {
    eng::routeSdlLog();
    return eng::makeSdlAudio();
}

}  // namespace host
