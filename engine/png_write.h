// PNG encoding of RGBA images, tuned for speed on large pictures of tiles (map pictures, screenshots).
#pragma once

#include <string>

#include "engine/image.h"

namespace eng {

// The whole PNG file: 8-bit RGBA, every row "up"-filtered, deflated at a fast level. Lossless, so the
// pixels read back are exactly those given. Empty for an image without pixels.
std::string encodePng(const Image& img);

}  // namespace eng
