// The picture decoders behind loadImage (libpng, libjpeg-turbo) and the JPEG encoder; engine-internal.
#pragma once

#include <string>
#include <string_view>

#include "engine/image.h"

namespace eng::codec {

enum class Decode {
    ok,        // `out` holds the pixels
    tooLarge,  // the header names a side over the limit: `out` has its width and height, no pixels
    failed,    // damaged or unsupported: `why` says what the decoder found
};

// Each decoder reads its header exactly as it then decodes (its own header read is the size probe), and
// stops before allocating a pixel when a side is over `maxSide`; maxSide 0 reads the header alone.
// RGBA out, straight alpha, 8 bits a channel: 16-bit channels keep their high byte, palettes and
// transparent colours become alpha, grey becomes RGB.
bool isPng(std::string_view bytes);
Decode decodePng(std::string_view bytes, int maxSide, Image& out, std::string& why);
bool isJpeg(std::string_view bytes);
Decode decodeJpeg(std::string_view bytes, int maxSide, Image& out, std::string& why);

// Baseline JPEG of the RGB channels (alpha dropped) at `quality` (1 to 100); empty with `why` set when
// the encoder fails.
std::string encodeJpeg(const Image& img, int quality, std::string& why);

}  // namespace eng::codec
