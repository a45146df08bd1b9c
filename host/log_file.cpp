// The log file: rotated at the start of a run, appended to line by line from any thread, capped in size.
#include "host/log_file.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>

#include "engine/engine.h"

namespace host {

namespace {

// Keeps one log file per run, with the earlier runs beside it. The sink is shared with the logging
// function, so file and mutex live as long as that function does, and the last owner closes the
// file.
struct Sink {
    std::mutex mu;
    std::FILE* file = nullptr;
    long written = 0;
    ~Sink() {
        if (file) std::fclose(file);
    }
};

}  // namespace

void LogFile::open(const std::string& dataDir) {
    namespace fs = std::filesystem;
    const fs::path base = fs::path(dataDir) / "zarva.log";
    std::error_code ec;
    // Works from the oldest down: .1 becomes .2 before zarva.log becomes .1, or a newer file would
    // overwrite one not yet moved. A missing file only sets ec.
    for (int i = kRuns - 1; i > 0; --i) {
        const fs::path from = i == 1 ? base : fs::path(base.string() + "." + std::to_string(i - 1));
        fs::rename(from, base.string() + "." + std::to_string(i), ec);
    }
    auto sink = std::make_shared<Sink>();
    sink->file = std::fopen(base.c_str(), "w");
    if (!sink->file) {
        eng::device().log("log: cannot write " + base.string() + "; the log goes to standard error only");
        return;
    }
    eng::device().setLogSink([sink](const std::string& line) {
        std::fprintf(stderr, "%s\n", line.c_str());
        std::lock_guard<std::mutex> g(sink->mu);
        // The line that crosses the limit is replaced by the closing note; later ones reach
        // standard error only.
        if (sink->written > kMaxBytes) return;
        sink->written += long(line.size()) + 1;
        std::fprintf(sink->file, "%s\n",
                     sink->written > kMaxBytes ? "(the log stops here: too long)" : line.c_str());
        std::fflush(sink->file);
    });
    open_ = true;
}

void LogFile::close() {
    if (!open_) return;
    eng::device().setLogSink(nullptr);
    open_ = false;
}

}  // namespace host
