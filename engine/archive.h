// Resources read in place from a zip archive (zarva-content.zip, or an app's package with them in a folder):
// entries by name, each read whole within a limit; what is wrong with an entry makes it a missing file.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "engine/files.h"

struct zip;

namespace eng {

class Archive {
  public:
    // Opens `path` (a zip file); nullptr and one log line when it is not one we can read. Entries whose name
    // leaves the archive's root or is absolute are left out, one line each.
    static std::shared_ptr<Archive> open(const std::string& path);
    ~Archive();
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    const std::string& path() const { return path_; }
    // Whether the archive holds the file `entry` ("sound/stair.wav"; no "./" or "../" parts).
    bool has(const std::string& entry) const;
    // The whole entry, or why not. An entry declared larger than `maxBytes` is refused before it is
    // inflated; one that inflates past its declared size (a zip bomb), fails its checksum or is cut short
    // gives one log line and is left out from then on, so a later lookup finds the next resource root.
    Files::Read read(const std::string& entry, size_t maxBytes);

    // The open archive that `path` ("<archive>/<entry>") goes through, and the entry's name in it; for the
    // whole-file reader, which any thread may call.
    static std::shared_ptr<Archive> holding(const std::string& path, std::string& entry);

  private:
    Archive(std::string path, struct zip* z);
    void drop(const std::string& entry, const std::string& why);

    std::string path_;
    struct zip* zip_;  // libzip is not thread-safe: every use under mu_
    mutable std::mutex mu_;
    std::unordered_map<std::string, unsigned long long> entries_;  // file name → index, under mu_
};

}  // namespace eng
