// Image files: anything SDL2_image reads becomes RGBA; PNG (our encoder) and JPEG (SDL2_image) are written
// atomically.
#include "engine/image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/png_write.h"

namespace eng {

namespace {
// Deleter for the Surface pointer, so each early return in the load and save paths still frees its
// SDL surface.
struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

// The static local runs its initialiser on the first call and later calls skip it, so loadImage
// and saveJpeg can both call this freely. The result of IMG_Init is not checked here; callers find
// out from the load or save call itself.
void initCodecs() {
    static const bool once = [] {
        IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
        return true;
    }();
    (void)once;
}

// The encoders read width * height * 4 bytes from the buffer, so the size must match exactly: 2 x
// 3 pixels need 24 bytes. Widening to size_t first keeps the product from overflowing int.
bool hasPixels(const Image& img) {
    return img.width > 0 && img.height > 0 &&
           img.rgba.size() == static_cast<size_t>(img.width) * static_cast<size_t>(img.height) * 4;
}

// Writes through a temporary file beside `path`, so a crash never leaves half a picture. `write` makes
// the temporary file, or says why it could not.
template <class Write>
Status replaceFile(const std::string& path, Write write) {
    // Beside the target, so the rename stays within one file system.
    std::string tmp = path + ".tmp";
    if (std::string why; !write(tmp, why)) {
        std::remove(tmp.c_str());
        return Status::fail(path + ": cannot write: " + why);
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::remove(tmp.c_str());
        return Status::fail(path + ": cannot replace: " + std::strerror(errno));
    }
    return {};
}
}  // namespace

uint32_t Image::pixel(int x, int y) const {
    // Must come before the index is computed, since a negative coordinate cast to size_t would
    // become huge.
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    // The fields are public, so the buffer may be shorter than width and height claim. With width
    // 10, pixel (3, 2) starts at (2 * 10 + 3) * 4 = 92 and needs bytes 92 to 95.
    if (i + 3 >= rgba.size()) return 0;
    return (uint32_t{rgba[i]} << 24) | (uint32_t{rgba[i + 1]} << 16) | (uint32_t{rgba[i + 2]} << 8) |
           rgba[i + 3];
}

Result<Image> loadImage(const std::string& path) {
    // Also narrows the accepted formats: IMG_Load could read others, but they fail here first.
    if (auto size = checkedImageSize(path); !size) return Result<Image>::fail(size.error());
    initCodecs();
    Surface raw(IMG_Load(path.c_str()));
    if (!raw) return Result<Image>::fail(path + ": cannot read image: " + IMG_GetError());
    // RGBA32 names the byte order in memory, R first on any endianness, which is the layout
    // Image::rgba uses.
    Surface s(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!s) return Result<Image>::fail(path + ": cannot convert image: " + SDL_GetError());
    Image img;
    img.width = s->w;
    img.height = s->h;
    img.rgba.resize(static_cast<size_t>(s->w) * static_cast<size_t>(s->h) * 4);
    const auto* src = static_cast<const uint8_t*>(s->pixels);
    // Copied row by row because SDL may pad rows: pitch can exceed width * 4, while Image rows are
    // packed.
    for (int y = 0; y < s->h; ++y) {
        std::memcpy(img.rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(s->w) * 4,
                    src + y * s->pitch, static_cast<size_t>(s->w) * 4);
    }
    return img;
}

std::optional<std::pair<int, int>> pngSize(const std::string& path) {
    // The signature, then the IHDR chunk: length, type, width and height, big-endian.
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // 8 bytes of signature, 4 of length, 4 of type, 4 of width and 4 of height: the type sits at
    // 12, the width at 16, the height at 20.
    uint8_t head[24];
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return std::nullopt;
    const size_t got = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    if (got != sizeof head || std::memcmp(head, kSignature, 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0)
        return std::nullopt;
    auto be32 = [&](int at) {
        return uint32_t(head[at]) << 24 | uint32_t(head[at + 1]) << 16 | uint32_t(head[at + 2]) << 8 |
               head[at + 3];
    };
    const uint32_t w = be32(16), h = be32(20);
    // PNG allows sides up to 2^31 - 1; anything this large is refused by the decoder later anyway.
    if (w == 0 || h == 0 || w > 0x7fffffff || h > 0x7fffffff) return std::nullopt;
    return std::pair{int(w), int(h)};
}

namespace {

// Width and height from a JPEG's first frame header (SOF0..SOF15 but DHT, JPG and DAC), reading the
// markers in front of it; nothing when the file is no JPEG or has no frame header near its start.
std::optional<std::pair<int, int>> jpegSize(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return std::nullopt;
    // Only the first 64 KiB are searched; a frame header behind longer metadata is not found, and
    // the picture is then refused.
    std::vector<uint8_t> head(65536);
    head.resize(std::fread(head.data(), 1, head.size(), f));
    std::fclose(f);
    if (head.size() < 4 || head[0] != 0xFF || head[1] != 0xD8) return std::nullopt;
    size_t at = 2;
    // Nine bytes reach the end of the width: marker 2, length 2, precision 1, height 2, width 2.
    while (at + 9 <= head.size() && head[at] == 0xFF) {
        const uint8_t marker = head[at + 1];
        const size_t length = size_t(head[at + 2]) << 8 | head[at + 3];
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            const int h = head[at + 5] << 8 | head[at + 6], w = head[at + 7] << 8 | head[at + 8];
            if (w == 0 || h == 0) return std::nullopt;
            return std::pair{w, h};
        }
        // The length counts its own two bytes but not the marker's. A segment at 2 with length 16
        // puts the next marker at 20.
        at += 2 + length;
    }
    return std::nullopt;
}

}  // namespace

Result<std::pair<int, int>> checkedImageSize(const std::string& path) {
    std::optional<std::pair<int, int>> size = pngSize(path);
    if (!size) size = jpegSize(path);
    if (!size) return Result<std::pair<int, int>>::fail(path + ": not a PNG or JPEG picture we can read");
    // 4096 passes, 4097 on either side is refused.
    if (size->first > kMaxImageSide || size->second > kMaxImageSide)
        return Result<std::pair<int, int>>::fail(
            path + ": picture of " + std::to_string(size->first) + " x " + std::to_string(size->second) +
            " pixels refused (at most " + std::to_string(kMaxImageSide) + " a side)");
    return *size;
}

Status savePng(const Image& img, const std::string& path) {
    if (!hasPixels(img)) return Status::fail(path + ": image has no pixels to save");
    // Encoded in full before the disk is touched, so a failure here leaves an existing file alone.
    const std::string png = encodePng(img);
    if (png.empty()) return Status::fail(path + ": cannot encode the picture");
    return replaceFile(path, [&](const std::string& tmp, std::string& why) {
        FILE* f = std::fopen(tmp.c_str(), "wb");
        bool ok = f && std::fwrite(png.data(), 1, png.size(), f) == png.size();
        // Buffered bytes may reach the disk only at close, so a full disk can first show up here.
        if (f && std::fclose(f) != 0) ok = false;
        if (!ok) why = std::strerror(errno);
        return ok;
    });
}

Status saveJpeg(const Image& img, const std::string& path, int quality) {
    if (!hasPixels(img)) return Status::fail(path + ": image has no pixels to save");
    initCodecs();
    // The surface borrows the pixels of `img` without copying or changing them, and freeing it
    // leaves them alone; `img` must outlive it.
    Surface s(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(img.rgba.data()), img.width, img.height,
                                                 32, img.width * 4, SDL_PIXELFORMAT_RGBA32));
    if (!s) return Status::fail(path + ": " + SDL_GetError());
    return replaceFile(path, [&](const std::string& tmp, std::string& why) {
        if (IMG_SaveJPG(s.get(), tmp.c_str(), quality) == 0) return true;
        why = SDL_GetError();
        return false;
    });
}

}  // namespace eng
