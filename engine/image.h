// Image: RGBA pixels in memory, loaded from and saved to PNG/JPEG files.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/result.h"

namespace eng {

struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // row-major from the top row, 4 bytes a pixel, straight alpha

    uint32_t pixel(int x, int y) const;  // 0xRRGGBBAA; 0 outside
};

Result<Image> loadImage(const std::string& path);
// Width and height from a PNG file's header, without decoding it; nothing for any other file.
std::optional<std::pair<int, int>> pngSize(const std::string& path);
Status savePng(const Image& img, const std::string& path);
Status saveJpeg(const Image& img, const std::string& path, int quality = 90);

}  // namespace eng
