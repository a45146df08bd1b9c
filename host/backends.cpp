// Backend choice: SDL drawing in the window, the exact software rasteriser off-screen, FreeType text on the
// faces fontconfig finds, the mixer, libcurl.
#include "host/backends.h"

#include "engine/curl/curl_http.h"
#include "engine/fontconfig/fc_faces.h"
#include "engine/sdl/sdl_audio.h"
#include "engine/sdl/sdl_log.h"
#include "engine/sdl/sdl_render.h"
#include "engine/soft_render.h"
#include "engine/text/ft_font.h"

namespace host {

std::unique_ptr<eng::RenderBackend> windowRenderer(SDL_Window* window) {
    eng::routeSdlLog();  // SDL's chatter goes to the game log, not the terminal
    return eng::makeWindowRenderer(window);
}
std::unique_ptr<eng::RenderBackend> offscreenRenderer(int w, int h) {
    return eng::makeOffscreenRenderer(w, h);
}
std::unique_ptr<eng::FontBackend> textFonts() {
    std::vector<std::unique_ptr<eng::FaceFinder>> finders;
    finders.push_back(eng::makeFontconfigFaces());
    return eng::makeFreeTypeFonts(std::move(finders));
}
std::unique_ptr<eng::AudioBackend> soundDevice() {
    eng::routeSdlLog();
    return eng::makeSdlAudio();
}
std::unique_ptr<eng::HttpBackend> network() {
    return eng::makeCurlHttp();
}

}  // namespace host
