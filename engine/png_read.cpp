// PNG decoding with libpng from bytes in memory: the header first, the pixels only when it passes.
#include <png.h>

#include <cstring>
#include <vector>

#include "engine/image_codecs.h"

namespace eng::codec {

namespace {

// Everything the decode changes after setjmp lives here, outside the function that calls it, so a longjmp
// out of libpng skips no destructor and leaves no local of ours undefined.
struct PngRead {
    std::string_view bytes;
    size_t at = 0;
    std::string error;
    std::vector<png_bytep> rows;
};

void readBytes(png_structp png, png_bytep data, size_t size) {
    auto* r = static_cast<PngRead*>(png_get_io_ptr(png));
    if (r->bytes.size() - r->at < size) png_error(png, "the file ends too soon");
    std::memcpy(data, r->bytes.data() + r->at, size);
    r->at += size;
}

[[noreturn]] void onError(png_structp png, png_const_charp message) {
    static_cast<PngRead*>(png_get_error_ptr(png))->error = message;
    png_longjmp(png, 1);
}

// A warning (an unknown or damaged ancillary chunk) changes no pixel.
void onWarning(png_structp, png_const_charp) {}

Decode run(png_structp png, png_infop info, PngRead& r, int maxSide, Image& out) {
    if (setjmp(png_jmpbuf(png))) {
        // Damaged or cut short after its header (libpng stores the size once the header's checksum
        // matched), a file still has the size that header gave: enough for a header read, and for refusing
        // a picture too large.
        const png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
        const bool sized = width > 0 && height > 0 && width <= PNG_UINT_31_MAX && height <= PNG_UINT_31_MAX;
        if (sized && (maxSide == 0 || width > png_uint_32(maxSide) || height > png_uint_32(maxSide))) {
            out.width = int(width), out.height = int(height);
            return Decode::tooLarge;
        }
        return Decode::failed;
    }
    png_set_read_fn(png, &r, readBytes);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
    if (width > png_uint_32(maxSide) || height > png_uint_32(maxSide)) {
        out.width = int(width), out.height = int(height);
        return Decode::tooLarge;
    }
    const int type = png_get_color_type(png, info), depth = png_get_bit_depth(png, info);
    const bool transparentColour = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (type == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (transparentColour) png_set_tRNS_to_alpha(png);
    if (depth == 16) png_set_strip_16(png);
    if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    if ((type & PNG_COLOR_MASK_ALPHA) == 0 && !transparentColour) png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const size_t stride = size_t(width) * 4;
    if (png_get_rowbytes(png, info) != stride) png_error(png, "unexpected row layout");
    out.width = int(width), out.height = int(height);
    out.rgba.resize(stride * height);
    r.rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y) r.rows[y] = out.rgba.data() + stride * y;
    png_read_image(png, r.rows.data());
    png_read_end(png, nullptr);
    return Decode::ok;
}

}  // namespace

bool isPng(std::string_view bytes) {
    return bytes.size() >= 8 && png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8) == 0;
}

Decode decodePng(std::string_view bytes, int maxSide, Image& out, std::string& why) {
    PngRead r{bytes};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &r, onError, onWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    Decode result = Decode::failed;
    if (!info) {
        r.error = "out of memory";
    } else {
        result = run(png, info, r, maxSide, out);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    if (result != Decode::ok) out.rgba.clear();
    if (result == Decode::failed) {
        out.width = out.height = 0;
        why = r.error;
    }
    return result;
}

}  // namespace eng::codec
