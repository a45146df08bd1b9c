// TMX tile-layer data: CSV, XML tiles and base64 with optional zlib, gzip or zstd compression.
#include "engine/tmx_data.h"

#include <zlib.h>
#include <zstd.h>
#include <zstd_errors.h>

#include <charconv>
#include <pugixml.hpp>

namespace eng::tmxdata {

using Gids = std::vector<uint32_t>;

Result<std::string> base64(const std::string& text) {
    auto sextet = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        return -1;
    };
    std::string out;
    out.reserve(text.size() / 4 * 3);
    uint32_t acc = 0;
    int bits = 0, count = 0;
    bool padded = false;
    for (char c : text) {
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
        if (c == '=') {
            padded = true;
            continue;
        }
        int v = sextet(c);
        if (v < 0 || padded) return Result<std::string>::fail("bad base64 data (unexpected character)");
        acc = (acc << 6) | static_cast<uint32_t>(v);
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

Result<std::string> inflateBounded(const std::string& packed, size_t expected, bool gzip) {
    const char* kind = gzip ? "gzip" : "zlib";
    z_stream zs{};
    if (inflateInit2(&zs, gzip ? 15 + 16 : 15) != Z_OK)
        return Result<std::string>::fail("zlib failed to start");
    // One byte of room beyond the expected size shows when a stream holds too much.
    std::string out(expected + 1, '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    zs.avail_in = static_cast<uInt>(packed.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    int rc = inflate(&zs, Z_FINISH);
    size_t produced = zs.total_out;
    inflateEnd(&zs);
    if (produced > expected)
        return Result<std::string>::fail(std::string(kind) + " data holds more than the layer");
    if (rc != Z_STREAM_END) {
        std::string why = rc == Z_DATA_ERROR ? "damaged" : "truncated";
        return Result<std::string>::fail("bad " + std::string(kind) + " stream (" + why + ")");
    }
    out.resize(produced);
    return out;
}

Result<std::string> zstdBounded(const std::string& packed, size_t expected) {
    std::string out(expected + 1, '\0');
    size_t n = ZSTD_decompress(out.data(), out.size(), packed.data(), packed.size());
    if (ZSTD_isError(n)) {
        if (ZSTD_getErrorCode(n) == ZSTD_error_dstSize_tooSmall) {
            return Result<std::string>::fail("zstd data holds more than the layer");
        }
        return Result<std::string>::fail(std::string("bad zstd stream (") + ZSTD_getErrorName(n) + ")");
    }
    out.resize(n);
    return out;
}

Result<Gids> fromBytes(const std::string& bytes, size_t cells) {
    if (bytes.size() != cells * 4) {
        return Result<Gids>::fail("wrong data size (" + std::to_string(bytes.size()) + " bytes for " +
                                  std::to_string(cells) + " cells)");
    }
    Gids gids(cells);
    auto b = reinterpret_cast<const unsigned char*>(bytes.data());
    for (size_t i = 0; i < cells; ++i) {
        gids[i] = uint32_t(b[4 * i]) | uint32_t(b[4 * i + 1]) << 8 | uint32_t(b[4 * i + 2]) << 16 |
                  uint32_t(b[4 * i + 3]) << 24;
    }
    return gids;
}

// A decimal gid; `end` is left after its digits.
bool parseGid(const char* s, const char** end, uint32_t& out) {
    const char* stop = s;
    while (*stop >= '0' && *stop <= '9') ++stop;
    auto [p, ec] = std::from_chars(s, stop, out);
    *end = p;
    return ec == std::errc() && p != s;
}

Result<Gids> fromCsv(const char* text, size_t cells) {
    Gids gids;
    gids.reserve(cells);
    const char* p = text;
    auto skipSpace = [&] {
        while (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t') ++p;
    };
    skipSpace();
    while (*p) {
        uint32_t g;
        if (!parseGid(p, &p, g))
            return Result<Gids>::fail("bad CSV data near \"" + std::string(p).substr(0, 12) + "\"");
        if (gids.size() == cells)
            return Result<Gids>::fail("wrong data size (more than " + std::to_string(cells) + " cells)");
        gids.push_back(g);
        skipSpace();
        if (*p == ',') ++p;
        skipSpace();
    }
    if (gids.size() != cells) {
        return Result<Gids>::fail("wrong data size (" + std::to_string(gids.size()) + " of " +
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

Result<std::string> decompress(const std::string& method, const std::string& packed, size_t expected) {
    if (method == "zlib" || method == "gzip") return inflateBounded(packed, expected, method == "gzip");
    if (method == "zstd") return zstdBounded(packed, expected);
    return Result<std::string>::fail("unknown compression \"" + method + "\"");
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
    if (compression.empty()) return fromBytes(*raw, cells);
    auto bytes = decompress(compression, *raw, cells * 4);
    if (!bytes.ok()) return Result<Gids>::fail(bytes.error());
    return fromBytes(*bytes, cells);
}

}  // namespace eng::tmxdata
