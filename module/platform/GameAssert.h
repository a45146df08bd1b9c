// The game's assertion line for faults correct data cannot produce: logged, and play goes on.
#pragma once

#include <string_view>

#include "engine/device.h"

// Logs "Assert failed: <message>" and the line naming the source file, function and line of the caller.
// The caller's place comes from builtins GCC and clang share (clang 14 cannot build std::source_location
// against libstdc++ 12).
inline void gameAssertLog(const char* message, const char* fileName = __builtin_FILE(),
                          const char* function = __builtin_FUNCTION(), int line = __builtin_LINE()) {
    std::string_view file = fileName;
    if (auto slash = file.rfind('/'); slash != std::string_view::npos) file.remove_prefix(slash + 1);
    eng::logf("Assert failed: %s", message);
    eng::logf("%.*s function:%s line:%d", int(file.size()), file.data(), function, line);
}
