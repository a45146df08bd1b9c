// Files: resource search paths, full paths, existence, whole-file reads and atomic writes, the writable
// directory.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/result.h"

namespace eng {

class Files {
  public:
    // Resource roots are searched in order (a root given by --resources comes first); inside each root the
    // search folders ("resource-iphone-2x", ...) are tried in order, then the root itself.
    void setRoots(std::vector<std::string> roots);
    void addRootFront(const std::string& root);
    void setSearchFolders(std::vector<std::string> folders);
    const std::vector<std::string>& roots() const { return roots_; }
    const std::vector<std::string>& searchFolders() const { return folders_; }

    // Absolute or existing relative paths are returned as they are (an absolute path that does not exist
    // gives ""); otherwise the first match in the search order; "" when nothing matches.
    std::string fullPath(const std::string& name) const;
    bool exists(const std::string& name) const { return !fullPath(name).empty(); }

    // The writable directory: set explicitly (--data-dir), else $XDG_DATA_HOME/zarva-dungeon, else
    // ~/.local/share/zarva-dungeon. Created on first use. Ends in "/", so a file name can follow it.
    void setWritableDir(const std::string& dir);
    std::string writableDir() const;

    static std::optional<std::string> read(const std::string& path);
    // Temporary file in the same folder, flush, fsync, rename over `path`.
    static Status writeAtomic(const std::string& path, const std::string& data);
    static bool isFile(const std::string& path);

  private:
    std::vector<std::string> roots_;
    std::vector<std::string> folders_;
    mutable std::string writable_;
};

}  // namespace eng
