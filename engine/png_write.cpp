// PNG encoding: one fixed row filter and a fast deflate level instead of a trial of every filter on every
// row, which made writing a map picture cost more than drawing it.
#include "engine/png_write.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace eng {

namespace {

// Map pictures repeat their tiles down the page, so "up" (each byte minus the one above) leaves long runs
// of zeros; level 3 is the fastest deflate that still finds them well.
constexpr int kLevel = 3;
constexpr uint8_t kFilterUp = 2;
constexpr size_t kMaxChunk = size_t{1} << 20;  // IDAT chunks of at most a megabyte

void put32(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(char((v >> shift) & 0xff));
}

void chunk(std::string& out, const char* type, const char* data, size_t size) {
    put32(out, uint32_t(size));
    const size_t start = out.size();
    out.append(type, 4);
    out.append(data, size);
    put32(out, libdeflate_crc32(0, out.data() + start, size + 4));
}

// The "up" filter of one row: each byte minus the one above, sixteen at a time (the compiler's vector code
// on every machine).
void filterUp(uint8_t* out, const uint8_t* row, const uint8_t* above, size_t n) {
    using Bytes16 = uint8_t __attribute__((vector_size(16)));
    size_t i = 0;
    for (Bytes16 a, b; i + 16 <= n; i += 16) {
        std::memcpy(&a, row + i, 16);
        std::memcpy(&b, above + i, 16);
        a -= b;
        std::memcpy(out + i, &a, 16);
    }
    for (; i < n; ++i) out[i] = uint8_t(row[i] - above[i]);
}

}  // namespace

std::string encodePng(const Image& img) {
    const size_t stride = size_t(img.width) * 4;
    if (img.width <= 0 || img.height <= 0 || img.rgba.size() != stride * size_t(img.height)) return {};
    std::string out("\x89PNG\r\n\x1a\n", 8);
    std::string head;
    put32(head, uint32_t(img.width));
    put32(head, uint32_t(img.height));
    head += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, filtered, not interlaced
    chunk(out, "IHDR", head.data(), head.size());

    // A raw deflate stream inside a zlib header and checksum of our own: zlib's checksum is far slower than
    // libdeflate's.
    z_stream zs{};
    if (deflateInit2(&zs, kLevel, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return {};
    std::string packed("\x78\x5e", 2);  // deflate with a 32 KiB window, a fast level
    uint32_t adler = 1;
    uint8_t buf[1 << 16];
    // Feeds the current line (or, finishing, what is left) and keeps what comes out.
    auto pump = [&](int flush) {
        int rc;
        do {
            zs.next_out = buf;
            zs.avail_out = sizeof buf;
            rc = deflate(&zs, flush);
            packed.append(reinterpret_cast<const char*>(buf), sizeof buf - zs.avail_out);
        } while (zs.avail_out == 0 || (flush == Z_FINISH && rc == Z_OK));
    };
    std::vector<uint8_t> line(stride + 1);
    line[0] = kFilterUp;
    for (int y = 0; y < img.height; ++y) {
        const uint8_t* row = &img.rgba[size_t(y) * stride];
        if (y == 0)
            std::copy(row, row + stride, line.begin() + 1);  // above the first row is all zeros
        else
            filterUp(line.data() + 1, row, row - stride, stride);
        adler = libdeflate_adler32(adler, line.data(), line.size());
        zs.next_in = line.data();
        zs.avail_in = uInt(line.size());
        pump(Z_NO_FLUSH);
    }
    pump(Z_FINISH);
    deflateEnd(&zs);
    put32(packed, adler);
    for (size_t at = 0; at < packed.size(); at += kMaxChunk)
        chunk(out, "IDAT", packed.data() + at, std::min(kMaxChunk, packed.size() - at));
    chunk(out, "IEND", nullptr, 0);
    return out;
}

}  // namespace eng
