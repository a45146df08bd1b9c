// Fuzz target: property-list text through the parser, and what parses through writing and reading back.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/plist.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto r = eng::parsePlist(std::string(reinterpret_cast<const char*>(data), size), "fuzz.plist");
    if (r.ok()) eng::parsePlist(eng::serializePlist(*r), "again.plist");
    return 0;
}
