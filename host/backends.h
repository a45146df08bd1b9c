// The engine backends the host runs the game on: one place that picks them for the window and headless runs.
#pragma once

#include <memory>

struct SDL_Window;

namespace eng {
class AudioBackend;
class FontBackend;
class HttpBackend;
class RenderBackend;
}  // namespace eng

namespace host {

std::unique_ptr<eng::RenderBackend> windowRenderer(SDL_Window* window);  // null when the window cannot draw
std::unique_ptr<eng::RenderBackend> offscreenRenderer(int w, int h);
std::unique_ptr<eng::FontBackend> textFonts();
std::unique_ptr<eng::AudioBackend> soundDevice();  // silent (one log line) without a sound device
std::unique_ptr<eng::HttpBackend> network();

}  // namespace host
