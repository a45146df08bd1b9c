// Helpers for data-layer tests and benchmarks: a temporary folder, running a peer program, packing layer
// data.
#pragma once

#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace testutil {

class TempDir {
  public:
    TempDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "zarva-test-XXXXXX").string();
        path_ = mkdtemp(tmpl.data()) ? tmpl : "";
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    void write(const std::string& name, const std::string& text) const {
        std::ofstream(file(name), std::ios::binary) << text;
    }

  private:
    std::string path_;
};

struct RunResult {
    int status = -1;  // exit status, -1 when it did not run
    std::string out;  // standard output
};

// Runs a fixed command line (no outside input goes into it) and captures its standard output.
inline RunResult run(const std::string& command) {
    RunResult r;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

inline std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Tile data as a TMX file stores it: zlib-compressed, then base64.
inline std::string zlibBase64(const std::string& raw) {
    uLongf n = compressBound(raw.size());
    std::string packed(n, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &n, reinterpret_cast<const Bytef*>(raw.data()),
             raw.size());
    packed.resize(n);
    static const char* abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < packed.size(); i += 3) {
        uint32_t v = uint32_t(uint8_t(packed[i])) << 16;
        if (i + 1 < packed.size()) v |= uint32_t(uint8_t(packed[i + 1])) << 8;
        if (i + 2 < packed.size()) v |= uint8_t(packed[i + 2]);
        out += abc[v >> 18];
        out += abc[(v >> 12) & 63];
        out += i + 1 < packed.size() ? abc[(v >> 6) & 63] : '=';
        out += i + 2 < packed.size() ? abc[v & 63] : '=';
    }
    return out;
}

}  // namespace testutil
