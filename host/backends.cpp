// Backend choice, the executable's part: the exact software rasteriser or GL ES off-screen, FreeType text
// on the faces fontconfig finds, libcurl from its module (the window's part is window_backends.cpp).
#include "host/backends.h"

#include "engine/device.h"
#include "engine/engine.h"
#include "engine/fontconfig/fc_faces.h"
#include "engine/gles/headless_gles.h"
#include "engine/http.h"
#include "engine/soft_render.h"
#include "engine/text/ft_font.h"
#include "host/modules.h"

namespace host {

void alertNoGles(const char* instead) {
    eng::device().messageBox("alert", std::string("GL ES drawing is not available here: ") + instead);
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
std::unique_ptr<eng::HttpBackend> network() {
    return lazyNetwork();
}

}  // namespace host
