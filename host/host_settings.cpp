// Host settings as a property list dictionary.
#include "host/host_settings.h"

#include <filesystem>

#include "engine/engine.h"
#include "engine/plist.h"

namespace host {

// load starts from the struct's defaults and overwrites them with the entries it finds in the
// property list; save writes the same entries back. The two share their key names only by
// spelling, so a new field needs a line in both. Failures are logged and never stop the host: load
// falls back to defaults, save returns false.
HostSettings HostSettings::load(const std::string& path) {
    HostSettings s;
    std::error_code ec;
    // With an error code the check does not throw; a path that cannot be examined counts as
    // missing.
    if (!std::filesystem::exists(path, ec)) return s;
    auto root = eng::readPlist(path);
    if (!root || !root->isDict()) {
        // Moved away so that a later save to this path does not overwrite what the user may want
        // to repair. An older .bad file is replaced.
        std::filesystem::rename(path, path + ".bad", ec);
        eng::device().log("host settings: " + (root ? path + " is not a dictionary" : root.error()) +
                          "; kept as " + path + ".bad, using defaults");
        return s;
    }
    const eng::PDict& d = root->dict();
    auto num = [&](const char* k, int& out) {
        if (auto it = d.find(k); it != d.end()) out = static_cast<int>(it->second.integer());
    };
    auto str = [&](const char* k, std::string& out) {
        // A missing key or a value of another type leaves the default in place.
        if (auto it = d.find(k); it != d.end() && it->second.isString()) out = it->second.str();
    };
    num("windowWidth", s.windowWidth);
    num("windowHeight", s.windowHeight);
    int full = 0;
    num("fullscreen", full);
    s.fullscreen = full != 0;
    if (auto it = d.find("keys"); it != d.end() && it->second.isDict()) {
        for (const auto& [action, names] : it->second.dict()) {
            // The entry is created even if no name below is usable. InputMap::fromSettings then
            // sees an empty list, logs it and keeps that action's defaults.
            std::vector<std::string>& list = s.keys[action];
            if (names.isString()) list.push_back(names.str());  // one key may stand alone
            for (const auto& n : names.array())
                if (n.isString()) list.push_back(n.str());
        }
    }
    str("makerUrl", s.makerUrl);
    str("reviewUrl", s.reviewUrl);
    if (auto it = d.find("installedApps"); it != d.end()) {
        for (const auto& v : it->second.array()) {
            if (v.isString()) s.installedApps.push_back(v.str());
        }
    }
    return s;
}

// The dictionary is built afresh, so entries load does not know are lost. The page addresses are
// written even when they are defaults, so an existing file keeps its old ones if the defaults
// change.
bool HostSettings::save(const std::string& path) const {
    eng::PArray apps;
    for (const auto& a : installedApps) apps.emplace_back(a);
    eng::PDict d{{"windowWidth", eng::PValue(windowWidth)},
                 {"windowHeight", eng::PValue(windowHeight)},
                 {"fullscreen", eng::PValue(fullscreen ? 1 : 0)},
                 {"installedApps", eng::PValue(apps)},
                 {"makerUrl", eng::PValue(makerUrl)},
                 {"reviewUrl", eng::PValue(reviewUrl)}};
    if (!keys.empty()) {
        eng::PDict k;
        // A key that stood alone as a string comes back as a list of one.
        for (const auto& [action, names] : keys) {
            eng::PArray list;
            for (const auto& n : names) list.emplace_back(n);
            k.emplace(action, eng::PValue(list));
        }
        d.emplace("keys", eng::PValue(k));
    }
    if (auto st = eng::writePlist(path, eng::PValue(d)); !st) {
        eng::device().log("host settings: " + st.error);
        return false;
    }
    return true;
}

}  // namespace host
