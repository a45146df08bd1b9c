// Files: resource search paths, full paths, existence, whole-file reads and atomic writes, the writable
// directory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/result.h"

namespace eng {

class Archive;

class Files {
  public:
    // Resource roots are searched in order (a root given by --resources comes first); inside each root the
    // search folders ("resource-iphone-2x", ...) are tried in order, then the root itself. A root is a
    // folder or a zip archive read in place ("zarva-content.zip"), or a folder inside one ("app.apk/assets");
    // a file found in an archive has the path "<archive>/<entry>", which read() and isFile() take.
    void setRoots(std::vector<std::string> roots);
    void addRootFront(const std::string& root);
    void setSearchFolders(std::vector<std::string> folders);
    const std::vector<std::string>& roots() const { return roots_; }
    ~Files();
    const std::vector<std::string>& searchFolders() const { return folders_; }

    // Absolute or existing relative paths are returned as they are (an absolute path that does not exist
    // gives ""); otherwise the first match in the search order; "" when nothing matches.
    std::string fullPath(const std::string& name) const;
    bool exists(const std::string& name) const { return !fullPath(name).empty(); }
    // Every match of a relative name, in the search order (a --resources copy, then the shipped ones).
    std::vector<std::string> allPaths(const std::string& name) const;

    // The writable directory: set explicitly (--data-dir), else $XDG_DATA_HOME/zarva-dungeon, else
    // ~/.local/share/zarva-dungeon. Created on first use. Ends in "/", so a file name can follow it.
    void setWritableDir(const std::string& dir);
    std::string writableDir() const;

    // Why a whole-file read gave nothing; `none` when it gave the file.
    enum class ReadFailure { none, missing, notFile, tooLarge, unreadable };
    struct Read {
        std::string bytes;  // the whole file; empty after a failure
        ReadFailure failure = ReadFailure::none;
        uintmax_t size = 0;  // set when the file was too large, for the message
        explicit operator bool() const { return failure == ReadFailure::none; }
    };
    // Larger than any file the game reads whole, small enough to refuse before allocating.
    static constexpr size_t kReadLimit = 64 * 1024 * 1024;
    // One open and one fstat, then one string of the file's size: a map load reads its tilesets and
    // templates too. A file over `maxBytes` is refused before anything is read.
    static Read read(const std::string& path, size_t maxBytes = kReadLimit);

    struct WriteOptions {
        // Flush the file and its folder to the disk. Without it the rename is still atomic for the
        // process (a kill leaves the old or the new file whole), not for a power cut.
        bool durable = true;
        // When set and `path` exists: its old content becomes this file (same folder) before `path` is
        // replaced, so at every moment both names hold a whole file.
        std::string keepOldAs;
    };
    // Temporary file ".<name>.tmp-XXXXXX" in the same folder, flush, fsync, rename over `path`.
    static Status writeAtomic(const std::string& path, const std::string& data, const WriteOptions& opt);
    static Status writeAtomic(const std::string& path, const std::string& data) {
        return writeAtomic(path, data, WriteOptions{});
    }
    // Removes the temporary files a killed writeAtomic of `path` left beside it; returns how many.
    static int removeStaleTemporaries(const std::string& path);
    // Moves `path` to the first free "<stem>-<n>" from n = `from` on (copies when renaming is refused), so an
    // earlier copy is never overwritten. The new name, or "" when neither worked.
    static std::string moveAside(const std::string& path, const std::string& stem, int from = 1);
    static bool isFile(const std::string& path);

    // `path` named by its place under the resource root that holds it ("sound/stair.wav"), as an app's
    // assets name it; `path` itself when no root holds it.
    std::string relativeToRoot(const std::string& path) const;

    // Tests only: called after each step of writeAtomic ("written", "kept", "replaced"), so a test
    // process can stop between them. Null: no hook.
    static void setStepHookForTests(void (*hook)(const char* step));

  private:
    // A root as opened: a folder, or an archive and the folder inside it ("" or "assets/").
    struct Opened {
        std::string folder;
        std::shared_ptr<Archive> archive;
        std::string inside;
    };
    static Opened openRoot(const std::string& root);
    // `rel` under the root, or "" when it holds no such file.
    static std::string lookUp(const Opened& root, const std::string& rel);

    std::vector<std::string> roots_;
    std::vector<Opened> opened_;  // one a root, in the same order
    std::vector<std::string> folders_;
    mutable std::string writable_;
};

}  // namespace eng
