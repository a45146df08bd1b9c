// JPEG decoding and encoding with libjpeg-turbo, in memory: the header first, the pixels only when it passes.
// jpeglib.h uses size_t and FILE without including their headers.
// clang-format off
#include <cstddef>
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#include <csetjmp>
#include <cstdlib>

#include "engine/image_codecs.h"

namespace eng::codec {

namespace {

// A progressive picture may declare any number of scans, each a pass over the whole picture; ours and a
// camera's have about ten.
constexpr int kMaxScans = 1000;

// libjpeg reports through the struct its error manager points to; ours is the first member, so the rest is
// reached from that pointer.
struct Errors {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX] = "";
};

[[noreturn]] void onError(j_common_ptr c) {
    auto* e = reinterpret_cast<Errors*>(c->err);
    c->err->format_message(c, e->message);
    std::longjmp(e->jump, 1);
}

// Warnings (data ending early, stray bytes between markers) leave a picture that still decodes: the part
// that is missing comes out grey, as other viewers show it.
void onMessage(j_common_ptr) {}

void onProgress(j_common_ptr c) {
    auto* d = reinterpret_cast<j_decompress_ptr>(c);
    if (d->input_scan_number <= kMaxScans) return;
    auto* e = reinterpret_cast<Errors*>(c->err);
    std::snprintf(e->message, sizeof e->message, "more than %d scans", kMaxScans);
    std::longjmp(e->jump, 1);
}

template <class Info>
void useErrors(Info& info, Errors& e) {
    info.err = jpeg_std_error(&e.mgr);
    e.mgr.error_exit = onError;
    e.mgr.output_message = onMessage;
}

// State the decode changes after setjmp lives here, outside the function that calls it (see run).
struct JpegRead {
    jpeg_decompress_struct info{};
    Errors errors;
    jpeg_progress_mgr progress{};
    bool created = false;
};

// Four channels are CMYK; Adobe's files store them inverted.
void cmykToRgba(Image& img, bool inverted) {
    for (size_t i = 0; i + 3 < img.rgba.size(); i += 4) {
        unsigned c = img.rgba[i], m = img.rgba[i + 1], y = img.rgba[i + 2], k = img.rgba[i + 3];
        if (!inverted) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
        img.rgba[i] = uint8_t(c * k / 255), img.rgba[i + 1] = uint8_t(m * k / 255);
        img.rgba[i + 2] = uint8_t(y * k / 255), img.rgba[i + 3] = 255;
    }
}

Decode run(JpegRead& r, std::string_view bytes, int maxSide, Image& out) {
    if (setjmp(r.errors.jump)) {
        // Damaged or cut short after its frame header, a file still has the size that header gave: enough
        // for a header read, and for refusing a picture too large.
        const JDIMENSION width = r.info.image_width, height = r.info.image_height;
        if (width > 0 && height > 0 &&
            (maxSide == 0 || width > JDIMENSION(maxSide) || height > JDIMENSION(maxSide))) {
            out.width = int(width), out.height = int(height);
            return Decode::tooLarge;
        }
        return Decode::failed;
    }
    jpeg_create_decompress(&r.info);
    r.created = true;
    r.progress.progress_monitor = onProgress;
    r.info.progress = &r.progress;
    jpeg_mem_src(&r.info, reinterpret_cast<const unsigned char*>(bytes.data()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&r.info, TRUE);
    const JDIMENSION width = r.info.image_width, height = r.info.image_height;
    if (width > JDIMENSION(maxSide) || height > JDIMENSION(maxSide)) {
        out.width = int(width), out.height = int(height);
        return Decode::tooLarge;
    }
    const bool cmyk = r.info.num_components == 4;
    r.info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
    jpeg_start_decompress(&r.info);
    if (r.info.output_width != width || r.info.output_height != height || r.info.output_components != 4) {
        std::snprintf(r.errors.message, sizeof r.errors.message, "unexpected output layout");
        return Decode::failed;
    }
    const size_t stride = size_t(width) * 4;
    out.width = int(width), out.height = int(height);
    out.rgba.resize(stride * height);
    while (r.info.output_scanline < height) {
        JSAMPROW row = out.rgba.data() + stride * r.info.output_scanline;
        jpeg_read_scanlines(&r.info, &row, 1);
    }
    if (cmyk) cmykToRgba(out, r.info.saw_Adobe_marker != 0);
    jpeg_finish_decompress(&r.info);
    return Decode::ok;
}

struct JpegWrite {
    jpeg_compress_struct info{};
    Errors errors;
    unsigned char* buffer = nullptr;  // malloc'd by libjpeg, freed by us
    unsigned long size = 0;
    bool created = false;
};

bool run(JpegWrite& w, const Image& img, int quality) {
    if (setjmp(w.errors.jump)) return false;
    jpeg_create_compress(&w.info);
    w.created = true;
    jpeg_mem_dest(&w.info, &w.buffer, &w.size);
    w.info.image_width = JDIMENSION(img.width);
    w.info.image_height = JDIMENSION(img.height);
    w.info.input_components = 4;
    w.info.in_color_space = JCS_EXT_RGBA;
    jpeg_set_defaults(&w.info);
    jpeg_set_quality(&w.info, quality, TRUE);
    jpeg_start_compress(&w.info, TRUE);
    const size_t stride = size_t(img.width) * 4;
    while (w.info.next_scanline < w.info.image_height) {
        // libjpeg's row type is not const; the encoder only reads it.
        JSAMPROW row = const_cast<uint8_t*>(img.rgba.data()) + stride * w.info.next_scanline;
        jpeg_write_scanlines(&w.info, &row, 1);
    }
    jpeg_finish_compress(&w.info);
    return true;
}

}  // namespace

bool isJpeg(std::string_view bytes) {
    return bytes.size() >= 2 && uint8_t(bytes[0]) == 0xFF && uint8_t(bytes[1]) == 0xD8;
}

Decode decodeJpeg(std::string_view bytes, int maxSide, Image& out, std::string& why) {
    JpegRead r;
    useErrors(r.info, r.errors);
    const Decode result = run(r, bytes, maxSide, out);
    if (r.created) jpeg_destroy_decompress(&r.info);
    if (result != Decode::ok) out.rgba.clear();
    if (result == Decode::failed) {
        out.width = out.height = 0;
        why = r.errors.message;
    }
    return result;
}

std::string encodeJpeg(const Image& img, int quality, std::string& why) {
    JpegWrite w;
    useErrors(w.info, w.errors);
    std::string out;
    if (run(w, img, quality)) {
        out.assign(reinterpret_cast<const char*>(w.buffer), w.size);
    } else {
        why = w.errors.message;
    }
    if (w.created) jpeg_destroy_compress(&w.info);
    std::free(w.buffer);
    return out;
}

}  // namespace eng::codec
