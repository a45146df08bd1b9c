// Fuzz target: a sprite sheet's property list as the frame cache reads it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/plist.h"
#include "engine/sheet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto root = eng::parsePlist(std::string(reinterpret_cast<const char*>(data), size), "fuzz.plist");
    if (root.ok()) eng::parseSheet(*root, "fuzz.plist");
    return 0;
}
