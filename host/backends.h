// The engine backends the host runs the game on: one place that picks them for the window and headless runs.
#pragma once

#include <memory>
#include <string>

struct SDL_Window;

namespace eng {
class AudioBackend;
class FontBackend;
class HeadlessGles;
class HttpBackend;
class RenderBackend;
}  // namespace eng

namespace host {

// The window module's (window_backends.cpp).
// What --renderer asks for: "" (the window's SDL renderer; headless, soft), "soft" or "gl".
// A GL ES window that cannot be had falls back to the SDL renderer; the host is told by an alert.
std::unique_ptr<eng::RenderBackend> windowRenderer(SDL_Window* window, const std::string& renderer);
// Asks SDL for what a GL ES window needs before the window is made; the window's extra flags.
unsigned prepareWindow(const std::string& renderer);
std::unique_ptr<eng::AudioBackend> soundDevice();  // silent (one log line) without a sound device

// The executable's (backends.cpp).
// The backend has logged why GL ES cannot draw; the player is told in the host's own way, as the game's
// alerts are, with what is done `instead`.
void alertNoGles(const char* instead);
std::unique_ptr<eng::RenderBackend> offscreenRenderer(int w, int h);
// GL ES without a window, the director's screenshots drawn with it too. Null when it cannot be had (one
// log line, and the host is told by an alert).
std::unique_ptr<eng::HeadlessGles> headlessGles();
std::unique_ptr<eng::FontBackend> textFonts();
std::unique_ptr<eng::HttpBackend> network();  // libcurl, its module loaded at the first request

}  // namespace host
