// Backend choice. Until the SDL drawing, TrueType and mixer backends are in the engine, the null ones stand in.
#include "host/backends.h"

#include "engine/audio.h"
#include "engine/font.h"
#include "engine/http.h"
#include "engine/render.h"

namespace host {

std::unique_ptr<eng::RenderBackend> windowRenderer(SDL_Window*) { return std::make_unique<eng::NullRenderBackend>(); }
std::unique_ptr<eng::RenderBackend> offscreenRenderer(int, int) { return std::make_unique<eng::NullRenderBackend>(); }
std::unique_ptr<eng::FontBackend> textFonts() { return std::make_unique<eng::NullFontBackend>(); }
std::unique_ptr<eng::AudioBackend> soundDevice() { return std::make_unique<eng::NullAudioBackend>(); }
std::unique_ptr<eng::HttpBackend> network() { return std::make_unique<eng::NullHttpBackend>(); }

}  // namespace host
