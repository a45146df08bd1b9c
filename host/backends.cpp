// Backend choice: SDL drawing in the window, the exact software rasteriser off-screen, TrueType text, the
// mixer, libcurl.
#include "host/backends.h"

#include "engine/curl/curl_http.h"
#include "engine/sdl/sdl_audio.h"
#include "engine/sdl/sdl_log.h"
#include "engine/sdl/sdl_render.h"
#include "engine/soft_render.h"
#include "engine/text/ttf_font.h"

namespace host {

std::unique_ptr<eng::RenderBackend> windowRenderer(SDL_Window* window) {
    eng::routeSdlLog();  // SDL's chatter goes to the game log, not the terminal
    return eng::makeWindowRenderer(window);
}
std::unique_ptr<eng::RenderBackend> offscreenRenderer(int w, int h) {
    return eng::makeOffscreenRenderer(w, h);
}
std::unique_ptr<eng::FontBackend> textFonts() {
    return eng::makeTtfFonts();
}
std::unique_ptr<eng::AudioBackend> soundDevice() {
    eng::routeSdlLog();
    return eng::makeSdlAudio();
}
std::unique_ptr<eng::HttpBackend> network() {
    return eng::makeCurlHttp();
}

}  // namespace host
