// Fuzz target: a TMX map with an external tileset and a template, cut from one input.
#include <cstddef>
#include <cstdint>

#include "engine/engine.h"
#include "engine/tmx.h"
#include "fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& dir = fuzz::scratch();
    eng::files().setRoots({dir});
    fuzz::writeParts(data, size, {"m.tmx", "t.tsx", "o.tx"});
    auto r = eng::loadTmx(dir + "/m.tmx");
    (void)r;
    return 0;
}
