// The window's log file: the debug lines of the last few runs in the data folder, beside standard error.
#pragma once

#include <string>

namespace host {

class LogFile {
  public:
    static constexpr int kRuns = 3;                  // zarva.log, then zarva.log.1 and zarva.log.2
    static constexpr long kMaxBytes = 1024L * 1024;  // a run writes at most this much into its file

    // Moves the older runs' files along (dropping the oldest) and routes the engine's log lines to
    // standard error and `dataDir`/zarva.log. A file that cannot be written leaves standard error alone.
    void open(const std::string& dataDir);
    // The log goes back to standard error only.
    void close();
    ~LogFile() { close(); }

  private:
    bool open_ = false;
};

}  // namespace host
