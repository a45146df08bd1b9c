// Backend choice: SDL drawing in the window (or GL ES through SDL), the exact software rasteriser or GL ES
// off-screen, FreeType text on the faces fontconfig finds, the mixer, libcurl.
#include "host/backends.h"

#include <SDL.h>

#include "engine/curl/curl_http.h"
#include "engine/device.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/fontconfig/fc_faces.h"
#include "engine/gles/headless_gles.h"
#include "engine/sdl/sdl_audio.h"
#include "engine/sdl/sdl_gles.h"
#include "engine/sdl/sdl_log.h"
#include "engine/sdl/sdl_render.h"
#include "engine/soft_render.h"
#include "engine/text/ft_font.h"

namespace host {

namespace {
// The backend has logged why; the player is told in the host's own way, as the game's alerts are.
void alertNoGles(const char* instead) {
    eng::device().messageBox("alert", std::string("GL ES drawing is not available here: ") + instead);
}
}  // namespace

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
std::unique_ptr<eng::RenderBackend> offscreenRenderer(int w, int h) {
    return eng::makeOffscreenRenderer(w, h);
}
std::unique_ptr<eng::HeadlessGles> headlessGles() {
    auto gl = eng::HeadlessGles::make();
    if (!gl) alertNoGles("nothing is drawn.");
    return gl;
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
