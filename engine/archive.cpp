// Zip archives read in place through libzip: safe entry names only, sizes checked before and while inflating.
#include "engine/archive.h"

#include <zip.h>

#include <vector>

#include "engine/engine.h"

namespace eng {

namespace {

// Every archive open in the process by its path, so the whole-file reader finds the one a path goes
// through; the Files that opened it own it.
std::mutex g_registryLock;
std::unordered_map<std::string, std::weak_ptr<Archive>> g_registry;

// A name that stays inside the archive's root: relative, no "." or ".." part, no empty part, no NUL.
bool safeName(const std::string& name) {
    if (name.empty() || name[0] == '/') return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        const std::string part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return name.find('\0') == std::string::npos;
}

std::string zipError(int code) {
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    std::string why = zip_error_strerror(&e);
    zip_error_fini(&e);
    return why;
}

}  // namespace

Archive::Archive(std::string path, struct zip* z) : path_(std::move(path)), zip_(z) {}

Archive::~Archive() {
    zip_discard(zip_);  // read-only: nothing to write back
}

std::shared_ptr<Archive> Archive::open(const std::string& path) {
    int code = 0;
    struct zip* z = zip_open(path.c_str(), ZIP_RDONLY, &code);
    if (!z) {
        logf("resources: %s is not a zip archive we can read (%s); its files are missing", path.c_str(),
             zipError(code).c_str());
        return nullptr;
    }
    std::shared_ptr<Archive> a(new Archive(path, z));
    const zip_int64_t n = zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        const char* raw = zip_get_name(z, zip_uint64_t(i), ZIP_FL_ENC_RAW);
        if (!raw) continue;
        const std::string name = raw;
        if (!name.empty() && name.back() == '/') continue;  // a folder
        if (!safeName(name)) {
            logf("resources: %s: the entry \"%s\" leaves the archive's root; left out", path.c_str(), raw);
            continue;
        }
        a->entries_.emplace(name, zip_uint64_t(i));  // the first of two entries of one name wins
    }
    std::lock_guard<std::mutex> lock(g_registryLock);
    g_registry[path] = a;
    return a;
}

bool Archive::has(const std::string& entry) const {
    std::lock_guard<std::mutex> lock(mu_);
    return entries_.count(entry) != 0;
}

void Archive::drop(const std::string& entry, const std::string& why) {
    entries_.erase(entry);
    logf("resources: %s/%s: %s; read as a missing file", path_.c_str(), entry.c_str(), why.c_str());
}

Files::Read Archive::read(const std::string& entry, size_t maxBytes) {
    Files::Read out;
    std::lock_guard<std::mutex> lock(mu_);
    auto it = entries_.find(entry);
    if (it == entries_.end()) {
        out.failure = Files::ReadFailure::missing;
        return out;
    }
    const zip_uint64_t index = it->second;
    zip_stat_t st;
    if (zip_stat_index(zip_, index, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) {
        drop(entry, "its size cannot be read");
        out.failure = Files::ReadFailure::missing;
        return out;
    }
    if (st.size > maxBytes) {  // refused before a byte is inflated, whatever it would inflate to
        out.failure = Files::ReadFailure::tooLarge;
        out.size = uintmax_t(st.size);
        return out;
    }
    zip_file_t* f = zip_fopen_index(zip_, index, 0);
    if (!f) {
        drop(entry, std::string("cannot be opened (") + zip_strerror(zip_) + ")");
        out.failure = Files::ReadFailure::missing;
        return out;
    }
    // One byte more than declared: an entry that inflates past its declared size is refused there.
    out.bytes.resize(size_t(st.size) + 1);
    size_t got = 0;
    zip_int64_t n = 0;
    while (got < out.bytes.size() && (n = zip_fread(f, out.bytes.data() + got, out.bytes.size() - got)) > 0)
        got += size_t(n);
    std::string why;
    if (n < 0)
        why = std::string("damaged (") + zip_file_strerror(f) + ")";
    else if (got > st.size)
        why = "inflates past its declared " + std::to_string(st.size) + " bytes";
    else if (got < st.size)
        why = "cut short at " + std::to_string(got) + " of " + std::to_string(st.size) + " bytes";
    zip_fclose(f);
    if (!why.empty()) {
        drop(entry, why);
        out.bytes.clear();
        out.failure = Files::ReadFailure::missing;
        return out;
    }
    out.bytes.resize(got);
    return out;
}

std::shared_ptr<Archive> Archive::holding(const std::string& path, std::string& entry) {
    std::lock_guard<std::mutex> lock(g_registryLock);
    for (auto it = g_registry.begin(); it != g_registry.end();) {
        std::shared_ptr<Archive> a = it->second.lock();
        if (!a) {
            it = g_registry.erase(it);
            continue;
        }
        const std::string& base = it->first;
        if (path.size() > base.size() + 1 && path.compare(0, base.size(), base) == 0 &&
            path[base.size()] == '/') {
            entry = path.substr(base.size() + 1);
            return a;
        }
        ++it;
    }
    return nullptr;
}

}  // namespace eng
