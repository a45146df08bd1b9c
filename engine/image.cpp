// Image files: PNG (libpng) and JPEG (libjpeg-turbo) become RGBA, sized by their decoder's own header read
// before a pixel is decoded; PNG (our encoder) and JPEG are written atomically.
#include "engine/image.h"

#include "engine/files.h"
#include "engine/image_codecs.h"
#include "engine/png_write.h"

namespace eng {

namespace {

// The encoders read width * height * 4 bytes from the buffer, so the size must match exactly: 2 x
// 3 pixels need 24 bytes. Widening to size_t first keeps the product from overflowing int.
bool hasPixels(const Image& img) {
    return img.width > 0 && img.height > 0 &&
           img.rgba.size() == static_cast<size_t>(img.width) * static_cast<size_t>(img.height) * 4;
}

// The file's bytes, or why there are none, in the words that follow its name.
Result<std::string> readPicture(const std::string& path) {
    Files::Read file = Files::read(path);
    if (file) return std::move(file.bytes);
    switch (file.failure) {
        case Files::ReadFailure::missing:
            return Result<std::string>::fail(path + ": no such file");
        case Files::ReadFailure::notFile:
            return Result<std::string>::fail(path + ": not a regular file");
        case Files::ReadFailure::tooLarge:
            return Result<std::string>::fail(path + ": larger than " + std::to_string(Files::kReadLimit) +
                                             " bytes");
        default:
            return Result<std::string>::fail(path + ": cannot be read");
    }
}

// Decodes `bytes` with the decoder its signature names; maxSide 0 reads the header alone (see
// image_codecs.h). Errors name the picture.
Result<Image> decode(const std::string& bytes, const std::string& name, int maxSide) {
    using codec::Decode;
    Image img;
    std::string why;
    Decode got = Decode::failed;
    if (codec::isPng(bytes)) {
        got = codec::decodePng(bytes, maxSide, img, why);
    } else if (codec::isJpeg(bytes)) {
        got = codec::decodeJpeg(bytes, maxSide, img, why);
    } else {
        return Result<Image>::fail(name + ": not a PNG or JPEG picture we can read");
    }
    if (got == Decode::failed) return Result<Image>::fail(name + ": cannot read picture: " + why);
    if (got == Decode::tooLarge && (img.width > kMaxImageSide || img.height > kMaxImageSide))
        return Result<Image>::fail(name + ": picture of " + std::to_string(img.width) + " x " +
                                   std::to_string(img.height) + " pixels refused (at most " +
                                   std::to_string(kMaxImageSide) + " a side)");
    return img;
}

Status writePicture(const std::string& path, const std::string& bytes) {
    Files::WriteOptions opt;
    opt.durable = false;  // pictures are made again; a power cut may cost one, never a half one
    return Files::writeAtomic(path, bytes, opt);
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

Result<Image> decodeImage(const std::string& bytes, const std::string& name) {
    return decode(bytes, name, kMaxImageSide);
}

Result<Image> loadImage(const std::string& path) {
    Result<std::string> bytes = readPicture(path);
    if (!bytes) return Result<Image>::fail(bytes.error());
    return decodeImage(*bytes, path);
}

Result<std::pair<int, int>> checkedImageSize(const std::string& path) {
    Result<std::string> bytes = readPicture(path);
    if (!bytes) return Result<std::pair<int, int>>::fail(bytes.error());
    Result<Image> header = decode(*bytes, path, 0);
    if (!header) return Result<std::pair<int, int>>::fail(header.error());
    return std::pair{header->width, header->height};
}

Status savePng(const Image& img, const std::string& path) {
    if (!hasPixels(img)) return Status::fail(path + ": image has no pixels to save");
    const std::string png = encodePng(img);
    if (png.empty()) return Status::fail(path + ": cannot encode the picture");
    return writePicture(path, png);
}

Status saveJpeg(const Image& img, const std::string& path, int quality) {
    if (!hasPixels(img)) return Status::fail(path + ": image has no pixels to save");
    std::string why;
    const std::string jpeg = codec::encodeJpeg(img, quality, why);
    if (jpeg.empty()) return Status::fail(path + ": cannot encode the picture: " + why);
    return writePicture(path, jpeg);
}

}  // namespace eng
