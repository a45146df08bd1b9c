// The window drawn with GL ES 2 through SDL's GL context: the GL ES backend on the window's framebuffer,
// each frame swapped onto the screen.
#pragma once

#include <memory>

#include "engine/render.h"

struct SDL_Window;

namespace eng {

// Asks SDL for GL ES 2 contexts with 8-bit colour; before the window is made, as some video drivers pick
// the window's pixel format when it is created. The window needs SDL_WINDOW_OPENGL.
void prepareGlesWindow();

// The GL ES backend drawing into `window`, and the director's screenshots drawn into its own texture.
// Null and one log line when the window has no GL ES 2 context or the shaders do not build.
std::unique_ptr<RenderBackend> makeGlesWindowRenderer(SDL_Window* window);

}  // namespace eng
