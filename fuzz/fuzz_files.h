// Fuzz helpers: one input split into several files of a scratch folder.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fuzz {

// A folder of its own for the whole fuzzing run, emptied before each input.
inline const std::string& scratch() {
    static const std::string dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("zarva-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(d);
        return d.string();
    }();
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec)) std::filesystem::remove_all(e.path(), ec);
    return dir;
}

// The input cut at each "\n====\n" into the named files, in order (missing parts: no file).
inline void writeParts(const uint8_t* data, size_t size, const std::vector<std::string>& names) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    size_t at = 0;
    for (const std::string& name : names) {
        if (at > text.size()) break;
        size_t end = text.find("\n====\n", at);
        std::ofstream(scratch() + "/" + name, std::ios::binary)
            << text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? text.size() + 1 : end + 6;
    }
}

}  // namespace fuzz
