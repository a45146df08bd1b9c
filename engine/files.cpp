// Files: resource lookup through roots and search folders, the writable directory, whole reads, atomic
// writes.
#include "engine/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/engine.h"

namespace eng {

namespace fs = std::filesystem;

void Files::setRoots(std::vector<std::string> roots) {
    roots_ = std::move(roots);
}

void Files::addRootFront(const std::string& root) {
    roots_.insert(roots_.begin(), root);
}

void Files::setSearchFolders(std::vector<std::string> folders) {
    folders_ = std::move(folders);
}

std::string Files::fullPath(const std::string& name) const {
    if (name.empty()) return "";
    std::error_code ec;
    if (name[0] == '/') return fs::exists(name, ec) ? name : "";
    if (fs::exists(name, ec)) return name;
    for (const std::string& root : roots_) {
        for (const std::string& folder : folders_) {
            std::string p = (fs::path(root) / folder / name).string();
            if (fs::exists(p, ec)) return p;
        }
        std::string p = (fs::path(root) / name).string();
        if (fs::exists(p, ec)) return p;
    }
    return "";
}

void Files::setWritableDir(const std::string& dir) {
    writable_ = dir;
}

std::string Files::writableDir() const {
    std::string dir = writable_;
    if (dir.empty()) {
        const char* xdg = std::getenv("XDG_DATA_HOME");
        const char* home = std::getenv("HOME");
        // XDG asks that a relative $XDG_DATA_HOME be ignored.
        if (xdg && xdg[0] == '/') {
            dir = std::string(xdg) + "/zarva-dungeon";
        } else if (home && home[0]) {
            dir = std::string(home) + "/.local/share/zarva-dungeon";
        } else {
            dir = "zarva-dungeon";
        }
    }
    if (dir.back() != '/') dir += '/';
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        fs::create_directories(dir, ec);
        if (ec) device().log("files: cannot create the writable directory " + dir + ": " + ec.message());
    }
    writable_ = dir;
    return dir;
}

std::optional<std::string> Files::read(const std::string& path) {
    if (!isFile(path)) return std::nullopt;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return std::nullopt;
    std::string out;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    bool bad = std::ferror(f) != 0;
    std::fclose(f);
    if (bad) return std::nullopt;
    return out;
}

Status Files::writeAtomic(const std::string& path, const std::string& data) {
    auto failed = [&](const std::string& what, int err) {
        return Status::fail(path + ": " + what + ": " + std::strerror(err));
    };
    fs::path target(path);
    std::string tmpl = (target.has_parent_path() ? target.parent_path() / ("." + target.filename().string())
                                                 : fs::path("." + target.filename().string()))
                           .string() +
                       ".tmp-XXXXXX";
    int fd = mkstemp(tmpl.data());
    if (fd < 0) return failed("cannot create a temporary file", errno);
    // Keep the mode an existing file had; a new one gets the usual rw-r--r--.
    struct stat st {};
    fchmod(fd, stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644);
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            int err = errno;
            ::close(fd);
            ::unlink(tmpl.c_str());
            return failed("write failed", err);
        }
        done += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        int err = errno;
        ::unlink(tmpl.c_str());
        return failed("cannot flush to disk", err);
    }
    if (::rename(tmpl.c_str(), path.c_str()) != 0) {
        int err = errno;
        ::unlink(tmpl.c_str());
        return failed("cannot replace the file", err);
    }
    // Make the rename itself durable.
    std::string dir = target.has_parent_path() ? target.parent_path().string() : ".";
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return {};
}

bool Files::isFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace eng
