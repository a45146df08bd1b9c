// Settings store: integers and strings by key, kept in a property list in the writable directory.
#pragma once

#include <map>
#include <mutex>
#include <string>

#include "engine/plist.h"

namespace eng {

// Thread-safe: every call takes one lock, so a host thread and the main thread may both write.
class Settings {
  public:
    // Loads `path` (a plist dictionary). A missing file is an empty store; a damaged one is moved
    // aside to path + ".bad-<n>" and the store starts empty; either way one log line.
    void open(const std::string& path);
    const std::string& path() const { return path_; }

    int getInt(const std::string& key, int def = 0) const;
    std::string getString(const std::string& key, const std::string& def = "") const;
    bool has(const std::string& key) const;
    void setInt(const std::string& key, int value);
    void setString(const std::string& key, const std::string& value);
    // Writes the store atomically; false (and one log line) when the write failed. Not durable: the
    // file is not forced to the disk (for a caller that keeps the same values safe elsewhere).
    bool flush(bool durable = true);

    // Run `fn` while holding the store's lock (for read-modify-write sequences across threads).
    template <class F>
    auto locked(F&& fn) {
        std::lock_guard<std::recursive_mutex> g(mu_);
        return fn();
    }

  private:
    mutable std::recursive_mutex mu_;
    std::string path_;
    PDict values_;
};

}  // namespace eng
