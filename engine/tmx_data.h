// Decoding of TMX tile-layer data: CSV, XML tiles, base64 with zlib, gzip or zstd compression, bounded.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/result.h"

namespace pugi {
class xml_node;
}

namespace eng::tmxdata {

// Reads a <data> element holding exactly `cells` gids. The error names only the cause; the caller adds
// the file and layer.
Result<std::vector<uint32_t>> decode(const pugi::xml_node& data, size_t cells);

Result<std::string> base64(const std::string& text);
// Inflates a zlib ("zlib") or gzip ("gzip") stream, or decompresses zstd ("zstd"), into `out`, which has
// room for the `size` bytes expected; returns how many it wrote, refusing a stream that holds more.
Result<size_t> decompress(const std::string& method, const std::string& packed, char* out, size_t size);

}  // namespace eng::tmxdata
