// The game's assertion line for faults correct data cannot produce: logged, and play goes on.
#pragma once

#include <source_location>
#include <string_view>

#include "engine/device.h"

// Logs "Assert failed: <message>" and the line naming the source file, function and line of the caller.
inline void gameAssertLog(const char* message, std::source_location at = std::source_location::current()) {
    std::string_view file = at.file_name();
    if (auto slash = file.rfind('/'); slash != std::string_view::npos) file.remove_prefix(slash + 1);
    eng::logf("Assert failed: %s", message);
    eng::logf("%.*s function:%s line:%d", int(file.size()), file.data(), at.function_name(), int(at.line()));
}
