// Files: resource lookup through roots and search folders, the writable directory, whole reads, atomic
// writes.
#include "engine/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/archive.h"
#include "engine/engine.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

// An existing file or folder, in an archive or on the disk.
bool present(const std::string& path) {
    std::string entry;
    if (std::shared_ptr<Archive> a = Archive::holding(path, entry)) return a->has(entry);
    std::error_code ec;
    return fs::exists(path, ec);
}

}  // namespace

Files::~Files() = default;

Files::Opened Files::openRoot(const std::string& root) {
    Opened out;
    out.folder = root;
    std::error_code ec;
    if (root.empty() || fs::is_directory(root, ec)) return out;
    // The archive is the root itself or the nearest file on its way ("app.apk" of "app.apk/assets").
    for (fs::path p = fs::path(root).lexically_normal(); !p.empty() && p != p.parent_path();
         p = p.parent_path()) {
        if (!fs::is_regular_file(p, ec)) continue;
        out.archive = Archive::open(p.string());
        const std::string inside = fs::path(root).lexically_normal().lexically_relative(p).generic_string();
        if (!inside.empty() && inside != ".") out.inside = inside + "/";
        break;
    }
    return out;
}

std::string Files::lookUp(const Opened& root, const std::string& rel) {
    std::error_code ec;
    if (!root.archive) {
        std::string p = (fs::path(root.folder) / rel).string();
        return fs::exists(p, ec) ? p : "";
    }
    const std::string entry = fs::path(root.inside + rel).lexically_normal().generic_string();
    // Nothing above the root's own folder in the archive ("assets/" of an app's package).
    if (entry.empty() || entry[0] == '/' || entry.rfind("..", 0) == 0 || entry.rfind(root.inside, 0) != 0)
        return "";
    return root.archive->has(entry) ? root.archive->path() + "/" + entry : "";
}

void Files::setRoots(std::vector<std::string> roots) {
    roots_ = std::move(roots);
    opened_.clear();
    for (const std::string& r : roots_) opened_.push_back(openRoot(r));
}

void Files::addRootFront(const std::string& root) {
    roots_.insert(roots_.begin(), root);
    opened_.insert(opened_.begin(), openRoot(root));
}

void Files::setSearchFolders(std::vector<std::string> folders) {
    folders_ = std::move(folders);
}

std::string Files::fullPath(const std::string& name) const {
    if (name.empty()) return "";
    std::error_code ec;
    if (name[0] == '/') return present(name) ? name : "";
    if (fs::exists(name, ec)) return name;
    for (const Opened& root : opened_) {
        for (const std::string& folder : folders_)
            if (std::string p = lookUp(root, (fs::path(folder) / name).string()); !p.empty()) return p;
        if (std::string p = lookUp(root, name); !p.empty()) return p;
    }
    return "";
}

std::vector<std::string> Files::allPaths(const std::string& name) const {
    std::vector<std::string> out;
    auto add = [&](const std::string& p) {
        if (!p.empty() && std::find(out.begin(), out.end(), p) == out.end()) out.push_back(p);
    };
    if (name.empty()) return out;
    if (present(name)) add(name);
    if (name[0] == '/') return out;
    for (const Opened& root : opened_) {
        for (const std::string& folder : folders_) add(lookUp(root, (fs::path(folder) / name).string()));
        add(lookUp(root, name));
    }
    return out;
}

std::string Files::relativeToRoot(const std::string& path) const {
    for (const Opened& root : opened_) {
        const std::string base =
            root.archive ? root.archive->path() + "/" + root.inside : (fs::path(root.folder) / "").string();
        if (path.size() > base.size() && path.compare(0, base.size(), base) == 0)
            return path.substr(base.size());
    }
    return path;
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

Files::Read Files::read(const std::string& path, size_t maxBytes) {
    std::string entry;
    if (std::shared_ptr<Archive> a = Archive::holding(path, entry)) return a->read(entry, maxBytes);
    Read out;
    // Non-blocking, so a named pipe in the path is refused instead of waiting for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        out.failure = errno == ENOENT || errno == ENOTDIR ? ReadFailure::missing : ReadFailure::unreadable;
        return out;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        out.failure = ReadFailure::unreadable;
    } else if (!S_ISREG(st.st_mode)) {
        out.failure = ReadFailure::notFile;
    } else if (uintmax_t(st.st_size) > maxBytes) {
        out.failure = ReadFailure::tooLarge;
        out.size = uintmax_t(st.st_size);
    } else {
        out.bytes.resize(size_t(st.st_size));
        size_t got = 0;
        ssize_t n = 0;
        while (got < out.bytes.size() && (n = ::read(fd, out.bytes.data() + got, out.bytes.size() - got)) > 0)
            got += size_t(n);
        out.bytes.resize(got);  // a file cut short while it was read gives what it still held
        if (n < 0) {
            out.bytes.clear();
            out.failure = ReadFailure::unreadable;
        }
    }
    ::close(fd);
    return out;
}

namespace {

void (*gStepHook)(const char*) = nullptr;

void step(const char* name) {
    if (gStepHook) gStepHook(name);
}

// ".<name>.tmp-" beside `path`: the prefix of every temporary file a write of `path` makes.
std::string temporaryPrefix(const std::string& path) {
    fs::path target(path);
    return (target.parent_path() / ("." + target.filename().string() + ".tmp-")).string();
}

std::string folderOf(const std::string& path) {
    fs::path target(path);
    return target.has_parent_path() ? target.parent_path().string() : ".";
}

// Makes the old content of `path` (an existing file) appear as `keep`: a hard link renamed into place,
// or a copy where the file system has no links. The link is named with `unique`, the suffix of the
// write's own temporary file, which no other write uses while that file exists; so no file is created
// just to reserve a name (one inode less for the save's journal).
Status keepOld(const std::string& path, const std::string& keep, bool durable, const std::string& unique) {
    const std::string link = temporaryPrefix(keep) + unique;
    int linked = ::link(path.c_str(), link.c_str());
    if (linked != 0 && errno == EEXIST) {  // left by a killed write whose temporary had the same name
        ::unlink(link.c_str());
        linked = ::link(path.c_str(), link.c_str());
    }
    if (linked != 0) {
        Files::Read old = Files::read(path);
        if (!old) return Status::fail(path + ": cannot be read to keep it as " + keep);
        Files::WriteOptions copy;
        copy.durable = durable;
        return Files::writeAtomic(keep, old.bytes, copy);
    }
    if (::rename(link.c_str(), keep.c_str()) != 0) {
        int err = errno;
        ::unlink(link.c_str());
        return Status::fail(keep + ": cannot replace the file: " + std::strerror(err));
    }
    return {};
}

}  // namespace

Status Files::writeAtomic(const std::string& path, const std::string& data, const WriteOptions& opt) {
    auto failed = [&](const std::string& what, int err) {
        return Status::fail(path + ": " + what + ": " + std::strerror(err));
    };
    std::string tmpl = temporaryPrefix(path) + "XXXXXX";
    int fd = mkstemp(tmpl.data());
    if (fd < 0) return failed("cannot create a temporary file", errno);
    // Keep the mode an existing file had; a new one gets the usual rw-r--r--.
    struct stat st {};
    const bool existed = stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    fchmod(fd, existed ? (st.st_mode & 07777) : 0644);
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
    if ((opt.durable && ::fsync(fd) != 0) || ::close(fd) != 0) {
        int err = errno;
        ::unlink(tmpl.c_str());
        return failed("cannot flush to disk", err);
    }
    step("written");
    if (!opt.keepOldAs.empty() && existed) {
        const std::string unique = tmpl.substr(tmpl.size() - 6);
        if (Status kept = keepOld(path, opt.keepOldAs, opt.durable, unique); !kept) {
            ::unlink(tmpl.c_str());
            return kept;
        }
        step("kept");
    }
    if (::rename(tmpl.c_str(), path.c_str()) != 0) {
        int err = errno;
        ::unlink(tmpl.c_str());
        return failed("cannot replace the file", err);
    }
    step("replaced");
    // Make the renames themselves durable: one folder flush serves both names.
    if (opt.durable) {
        int dfd = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY);
        if (dfd >= 0) {
            ::fsync(dfd);
            ::close(dfd);
        }
    }
    return {};
}

int Files::removeStaleTemporaries(const std::string& path) {
    const std::string prefix = fs::path(temporaryPrefix(path)).filename().string();
    std::error_code ec;
    int removed = 0;
    for (const auto& entry : fs::directory_iterator(folderOf(path), ec)) {
        const std::string name = entry.path().filename().string();
        // Exactly what mkstemp made from our pattern: the prefix and six characters.
        if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0 &&
            entry.is_regular_file(ec) && fs::remove(entry.path(), ec))
            ++removed;
    }
    return removed;
}

std::string Files::moveAside(const std::string& path, const std::string& stem, int from) {
    std::string aside;
    std::error_code ec;
    for (int n = from;; ++n) {
        aside = stem + "-" + std::to_string(n);
        if (!fs::exists(aside, ec)) break;
    }
    if (::rename(path.c_str(), aside.c_str()) == 0) return aside;
    Read old = read(path);
    if (old && writeAtomic(aside, old.bytes)) return aside;
    return "";
}

void Files::setStepHookForTests(void (*hook)(const char* step)) {
    gStepHook = hook;
}

bool Files::isFile(const std::string& path) {
    std::string entry;
    if (std::shared_ptr<Archive> a = Archive::holding(path, entry)) return a->has(entry);
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace eng
