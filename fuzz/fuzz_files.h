// Fuzz helpers: one input split into several parts or files of a scratch folder.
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

// The input cut at each "\n====\n".
inline std::vector<std::string> splitParts(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> out;
    for (size_t at = 0;;) {
        size_t end = text.find("\n====\n", at);
        out.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
        if (end == std::string::npos) return out;
        at = end + 6;
    }
}

// The input's parts written to the named files of the scratch folder, in order (missing parts: no file).
inline void writeParts(const uint8_t* data, size_t size, const std::vector<std::string>& names) {
    const std::vector<std::string> parts = splitParts(data, size);
    for (size_t i = 0; i < names.size() && i < parts.size(); ++i)
        std::ofstream(scratch() + "/" + names[i], std::ios::binary) << parts[i];
}

}  // namespace fuzz
