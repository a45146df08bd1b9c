// TMX tile-layer data: CSV, XML tiles and base64 with optional zlib, gzip or zstd compression.
#include "engine/tmx_data.h"

#include <libdeflate.h>
#include <zlib.h>
#include <zstd.h>
#include <zstd_errors.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <pugixml.hpp>

namespace eng::tmxdata {

using Gids = std::vector<uint32_t>;

namespace {

// Each byte's value as a base64 digit: 0..63, kSkip for white space, kPad for '=', kBad otherwise.
constexpr uint8_t kSkip = 64, kPad = 65, kBad = 66;
constexpr std::array<uint8_t, 256> kSextets = [] {
    std::array<uint8_t, 256> t{};
    t.fill(kBad);
    const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (int i = 0; i < 64; ++i) t[uint8_t(digits[i])] = uint8_t(i);
    for (char c : {' ', '\n', '\r', '\t'}) t[uint8_t(c)] = kSkip;
    t['='] = kPad;
    return t;
}();

}  // namespace

Result<std::string> base64(const std::string& text) {
    std::string out;
    out.reserve(text.size() / 4 * 3);
    uint32_t acc = 0;
    int bits = 0, count = 0;
    bool padded = false;
    for (char c : text) {
        const uint8_t v = kSextets[uint8_t(c)];
        if (v == kSkip) continue;
        if (v == kPad) {
            padded = true;
            continue;
        }
        if (v == kBad || padded) return Result<std::string>::fail("bad base64 data (unexpected character)");
        acc = (acc << 6) | v;
        bits += 6;
        ++count;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((acc >> bits) & 0xff));
        }
    }
    if (count % 4 == 1) return Result<std::string>::fail("bad base64 data (truncated)");
    return out;
}

namespace {

// Fills `out` (`size` bytes) from a zlib or gzip stream with zlib's streaming inflate, which can tell a
// damaged stream from a truncated one; returns the bytes written.
Result<size_t> zlibInflateInto(const std::string& packed, char* out, size_t size, bool gzip) {
    const char* kind = gzip ? "gzip" : "zlib";
    z_stream zs{};
    if (inflateInit2(&zs, gzip ? 15 + 16 : 15) != Z_OK) return Result<size_t>::fail("zlib failed to start");
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    zs.avail_in = static_cast<uInt>(packed.size());
    zs.next_out = reinterpret_cast<Bytef*>(out);
    zs.avail_out = static_cast<uInt>(size);
    int rc = inflate(&zs, Z_FINISH);
    bool tooMuch = false;
    if (rc != Z_STREAM_END && zs.avail_out == 0) {
        // Full before the stream's end: one more byte tells a stream that holds more from one cut short.
        Bytef extra;
        zs.next_out = &extra;
        zs.avail_out = 1;
        rc = inflate(&zs, Z_FINISH);
        tooMuch = zs.avail_out == 0;
    }
    const size_t produced = zs.total_out;
    inflateEnd(&zs);
    if (tooMuch) return Result<size_t>::fail(std::string(kind) + " data holds more than the layer");
    if (rc != Z_STREAM_END) {
        std::string why = rc == Z_DATA_ERROR ? "damaged" : "truncated";
        return Result<size_t>::fail("bad " + std::string(kind) + " stream (" + why + ")");
    }
    return produced;
}

// One decompressor a thread, kept: making one costs about as much as inflating a layer.
libdeflate_decompressor* deflateDecompressor() {
    struct Free {
        void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
    };
    thread_local std::unique_ptr<libdeflate_decompressor, Free> d(libdeflate_alloc_decompressor());
    return d.get();
}

// libdeflate inflates a whole buffer and checks its checksum several times faster than zlib; a stream it
// refuses goes through zlib again, for the reason.
Result<size_t> inflateInto(const std::string& packed, char* out, size_t size, bool gzip) {
    if (libdeflate_decompressor* d = deflateDecompressor()) {
        size_t n = 0;
        const libdeflate_result rc =
            gzip ? libdeflate_gzip_decompress(d, packed.data(), packed.size(), out, size, &n)
                 : libdeflate_zlib_decompress(d, packed.data(), packed.size(), out, size, &n);
        if (rc == LIBDEFLATE_SUCCESS) return n;
    }
    return zlibInflateInto(packed, out, size, gzip);
}

Result<size_t> zstdInto(const std::string& packed, char* out, size_t size) {
    size_t n = ZSTD_decompress(out, size, packed.data(), packed.size());
    if (ZSTD_isError(n)) {
        if (ZSTD_getErrorCode(n) == ZSTD_error_dstSize_tooSmall) {
            return Result<size_t>::fail("zstd data holds more than the layer");
        }
        return Result<size_t>::fail(std::string("bad zstd stream (") + ZSTD_getErrorName(n) + ")");
    }
    return n;
}

Result<Gids> sizeError(size_t bytes, size_t cells) {
    return Result<Gids>::fail("wrong data size (" + std::to_string(bytes) + " bytes for " +
                              std::to_string(cells) + " cells)");
}

// Gids are stored little-endian; `gids` holds their bytes as read.
void fromLittleEndian(Gids& gids) {
    if constexpr (std::endian::native != std::endian::little) {
        for (uint32_t& g : gids) {
            auto b = reinterpret_cast<const unsigned char*>(&g);
            g = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
        }
    }
}

// A decimal gid; `end` is left after its digits. One pass: a map's layers hold many thousands.
bool parseGid(const char* s, const char** end, uint32_t& out) {
    uint64_t v = 0;
    const char* p = s;
    for (unsigned d; (d = unsigned(*p) - '0') < 10; ++p) {
        v = v * 10 + d;  // at most UINT32_MAX before, so this cannot overflow
        if (v > UINT32_MAX) {
            while (unsigned(*p) - '0' < 10) ++p;
            *end = p;
            return false;
        }
    }
    *end = p;
    out = uint32_t(v);
    return p != s;
}

const char* skipSpace(const char* p) {
    while (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t') ++p;
    return p;
}

Result<Gids> fromCsv(const char* text, size_t cells) {
    Gids gids(cells);
    // Through a local pointer: a store through gids[n] would make the compiler reload the vector's.
    uint32_t* out = gids.data();
    uint32_t* const last = out + cells;
    const char* p = skipSpace(text);
    while (*p) {
        uint32_t g;
        if (!parseGid(p, &p, g))
            return Result<Gids>::fail("bad CSV data near \"" + std::string(p).substr(0, 12) + "\"");
        if (out == last)
            return Result<Gids>::fail("wrong data size (more than " + std::to_string(cells) + " cells)");
        *out++ = g;
        // Most gids are followed straight by a comma and the next one's digits.
        if (*p == ',' && unsigned(p[1]) - '0' < 10) {
            ++p;
            continue;
        }
        p = skipSpace(p);
        if (*p == ',') p = skipSpace(p + 1);
    }
    if (out != last) {
        return Result<Gids>::fail("wrong data size (" + std::to_string(out - gids.data()) + " of " +
                                  std::to_string(cells) + " cells)");
    }
    return gids;
}

Result<Gids> fromTiles(const pugi::xml_node& data, size_t cells) {
    Gids gids;
    gids.reserve(cells);
    for (pugi::xml_node t : data.children("tile")) {
        if (gids.size() == cells)
            return Result<Gids>::fail("wrong data size (more than " + std::to_string(cells) + " tiles)");
        uint32_t g = 0;
        const char* s = t.attribute("gid").value();
        const char* end = s;
        if (*s && (!parseGid(s, &end, g) || *end))
            return Result<Gids>::fail(std::string("bad tile gid \"") + s + "\"");
        gids.push_back(g);
    }
    if (gids.size() != cells) {
        return Result<Gids>::fail("wrong data size (" + std::to_string(gids.size()) + " of " +
                                  std::to_string(cells) + " tiles)");
    }
    return gids;
}

}  // namespace

Result<size_t> decompress(const std::string& method, const std::string& packed, char* out, size_t size) {
    if (method == "zlib" || method == "gzip") return inflateInto(packed, out, size, method == "gzip");
    if (method == "zstd") return zstdInto(packed, out, size);
    return Result<size_t>::fail("unknown compression \"" + method + "\"");
}

Result<std::vector<uint32_t>> decode(const pugi::xml_node& data, size_t cells) {
    if (data.child("chunk")) return Result<Gids>::fail("chunked data (infinite maps are not supported)");
    std::string encoding = data.attribute("encoding").value();
    std::string compression = data.attribute("compression").value();
    if (encoding.empty()) {
        if (!compression.empty()) return Result<Gids>::fail("compression without an encoding");
        return fromTiles(data, cells);
    }
    if (encoding == "csv") {
        if (!compression.empty()) return Result<Gids>::fail("compressed CSV data");
        return fromCsv(data.child_value(), cells);
    }
    if (encoding != "base64") return Result<Gids>::fail("unknown encoding \"" + encoding + "\"");
    auto raw = base64(data.child_value());
    if (!raw.ok()) return Result<Gids>::fail(raw.error());
    if (compression.empty() && raw->size() != cells * 4) return sizeError(raw->size(), cells);
    // The layer's bytes go straight into its gids.
    Gids gids(cells);
    char* bytes = reinterpret_cast<char*>(gids.data());
    if (compression.empty()) {
        std::memcpy(bytes, raw->data(), raw->size());
    } else {
        auto n = decompress(compression, *raw, bytes, cells * 4);
        if (!n.ok()) return Result<Gids>::fail(n.error());
        if (*n != cells * 4) return sizeError(*n, cells);
    }
    fromLittleEndian(gids);
    return gids;
}

}  // namespace eng::tmxdata
