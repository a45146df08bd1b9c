// Image: RGBA pixels in memory, loaded from and saved to PNG/JPEG files.
#pragma once

#include <cstdint>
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

// The largest side a picture may have: twice our largest texture (the 2048-pixel sprite sheet), and what
// every phone's GPU takes. A larger picture is refused from its header, before a pixel is decoded.
constexpr int kMaxImageSide = 4096;

// PNG or JPEG only; refused before a pixel is decoded when the header names a side over kMaxImageSide.
Result<Image> loadImage(const std::string& path);
// The same from the file's bytes; `name` names the picture in errors.
Result<Image> decodeImage(const std::string& bytes, const std::string& name);

// Width and height as the picture's own decoder reads its header, or why the picture is refused (not a
// PNG or JPEG, a damaged header, or larger than kMaxImageSide on a side).
Result<std::pair<int, int>> checkedImageSize(const std::string& path);
Status savePng(const Image& img, const std::string& path);
Status saveJpeg(const Image& img, const std::string& path, int quality = 90);

}  // namespace eng
