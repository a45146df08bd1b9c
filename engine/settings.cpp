// Settings store: a plist dictionary of integers and strings behind one lock, damaged files moved aside.
#include "engine/settings.h"

#include <climits>

#include "engine/engine.h"

namespace eng {

// Holds one dictionary in memory: open() fills it from a plist, the getters and setters work on
// it, and flush() writes it back whole to the path open() remembered. A setter changes memory
// alone, so a value reaches the file only with a later flush(). Opening again drops whatever was
// held, unflushed changes included. Each function takes the same recursive lock, so they can also
// be called from inside locked().
void Settings::open(const std::string& path) {
    std::lock_guard<std::recursive_mutex> g(mu_);
    // Set before the early returns below, so that flush() can still write a new file after a
    // missing or damaged one.
    path_ = path;
    values_.clear();
    if (int n = Files::removeStaleTemporaries(path))
        device().log("settings: removed " + std::to_string(n) + " temporary file(s) of an interrupted write");
    if (!Files::isFile(path)) {
        device().log("settings: no file at " + path + ", starting empty");
        return;
    }
    Result<PValue> r = readPlist(path);
    // An empty text means the file is usable; a readable plist with another kind of root counts as
    // damaged too.
    std::string why = r.ok() ? (r->isDict() ? "" : path + ": the root is not a dictionary") : r.error();
    if (why.empty()) {
        values_ = r->dict();
        return;
    }
    std::string aside = Files::moveAside(path, path + ".bad");
    if (!aside.empty()) {
        device().log("settings: " + why + "; moved aside to " + aside + ", starting empty");
    } else {
        device().log("settings: " + why + "; could not move it aside, starting empty");
    }
}

int Settings::getInt(const std::string& key, int def) const {
    std::lock_guard<std::recursive_mutex> g(mu_);
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    const PValue& v = it->second;
    // Containers and empty values give the default; other types go through integer().
    if (v.isDict() || v.isArray() || v.type() == PValue::Type::None) return def;
    int64_t i = v.integer();
    // Clamped, not cut to 32 bits: a stored 3000000000 reads as 2147483647 instead of turning
    // negative.
    return i > INT_MAX ? INT_MAX : i < INT_MIN ? INT_MIN : static_cast<int>(i);
}

std::string Settings::getString(const std::string& key, const std::string& def) const {
    std::lock_guard<std::recursive_mutex> g(mu_);
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (it->second.isString()) return it->second.str();
    // A number saved with setInt() reads back as text, 5 as "5"; other non-text types give the
    // default.
    if (it->second.type() == PValue::Type::Int) return std::to_string(it->second.integer());
    return def;
}

bool Settings::has(const std::string& key) const {
    std::lock_guard<std::recursive_mutex> g(mu_);
    return values_.count(key) > 0;
}

void Settings::setInt(const std::string& key, int value) {
    std::lock_guard<std::recursive_mutex> g(mu_);
    values_[key] = PValue(value);
}

void Settings::setString(const std::string& key, const std::string& value) {
    std::lock_guard<std::recursive_mutex> g(mu_);
    values_[key] = PValue(value);
}

bool Settings::flush(bool durable) {
    // The write happens under the lock too, so two flushes cannot land an older copy over a newer one.
    std::lock_guard<std::recursive_mutex> g(mu_);
    if (path_.empty()) {
        device().log("settings: not saved: no file was opened");
        return false;
    }
    Files::WriteOptions opt;
    opt.durable = durable;
    Status s = writePlist(path_, PValue(values_), opt);
    if (!s) device().log("settings: not saved: " + s.error);
    return s.ok();
}

}  // namespace eng
