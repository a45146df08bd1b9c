// Save file reading, padding, writing with a backup, and recovery from a damaged file.
#include "state/SaveData.h"

#include <filesystem>

#include "engine/device.h"
#include "engine/files.h"
#include "state/SDData.h"

namespace {

std::vector<std::string> zeros(int count) {
    return std::vector<std::string>(count, "0");
}

// Text of a decimal value whatever type a foreign or hand-edited file gave it.
std::string decimalText(const eng::PValue& v) {
    return std::to_string(v.integer());
}

// Reads `key` as an array of decimal texts padded to `count`; notes the padding in `padded`.
std::vector<std::string> readArray(const eng::PValue& root, const char* key, int count, std::string& padded) {
    std::vector<std::string> out;
    if (const eng::PValue* v = root.find(key); v && v->isArray())
        for (const eng::PValue& e : v->array()) out.push_back(decimalText(e));
    if (static_cast<int>(out.size()) < count) {
        padded += " " + std::string(key) + " " + std::to_string(out.size()) + "->" + std::to_string(count);
        out.resize(count, "0");
    }
    return out;
}

// Reads `key` as a dictionary of decimal texts; every key of `known` that is missing reads "0".
std::map<std::string, std::string> readDict(const eng::PValue& root, const char* key,
                                            std::map<std::string, std::string> known, std::string& padded) {
    size_t expected = known.size(), found = 0;
    if (const eng::PValue* v = root.find(key); v && v->isDict()) {
        for (const auto& [k, e] : v->dict()) {
            found += known.count(k);
            known[k] = decimalText(e);
        }
    }
    if (found < expected) padded += " " + std::string(key) + " missing " + std::to_string(expected - found);
    return known;
}

eng::PValue arrayValue(const std::vector<std::string>& items) {
    eng::PArray a;
    for (const std::string& s : items) a.emplace_back(s);
    return a;
}

eng::PValue dictValue(const std::map<std::string, std::string>& items) {
    eng::PDict d;
    for (const auto& [k, s] : items) d.emplace(k, eng::PValue(s));
    return d;
}

// A save is readable when it parses and its root is a dictionary; `bytes` receives the file as read.
eng::Result<eng::PValue> readSave(const std::string& path, std::string* bytes = nullptr) {
    auto text = eng::Files::read(path);
    if (!text) return eng::Result<eng::PValue>::fail(path + ": cannot be read");
    auto r = eng::parsePlist(*text, path);
    if (r && !r->isDict()) return eng::Result<eng::PValue>::fail(path + ": root is not a dictionary");
    if (bytes) *bytes = std::move(*text);
    return r;
}

// Moves a damaged file to the first free "<path>.bad-<n>"; copies when renaming is refused.
std::string moveAside(const std::string& path) {
    std::string aside;
    for (int n = 1;; ++n) {
        aside = path + ".bad-" + std::to_string(n);
        if (!std::filesystem::exists(aside)) break;
    }
    std::error_code ec;
    std::filesystem::rename(path, aside, ec);
    if (!ec) return aside;
    auto bytes = eng::Files::read(path);
    if (bytes && eng::Files::writeAtomic(aside, *bytes)) return aside;
    return "";
}

}  // namespace

SaveData SaveData::fresh() {
    return {zeros(kEventSwitchCount),  zeros(kTicketCount),   zeros(kEnterAreaCount),
            SDData::getStarSaveDict(), zeros(kTreasureCount), SDData::getDropSaveDict()};
}

SaveData SaveData::fromPlist(const eng::PValue& root) {
    std::string padded;
    SaveData d;
    d.eventSwitches = readArray(root, "EVENTSWITCH", kEventSwitchCount, padded);
    d.tickets = readArray(root, "TICKET", kTicketCount, padded);
    d.enterAreas = readArray(root, "ENTER_AREA", kEnterAreaCount, padded);
    d.stars = readDict(root, "STAR", SDData::getStarSaveDict(), padded);
    d.treasures = readArray(root, "TREASURE", kTreasureCount, padded);
    d.drops = readDict(root, "DROP", SDData::getDropSaveDict(), padded);
    if (!padded.empty()) eng::logf("save data padded:%s", padded.c_str());
    return d;
}

eng::PValue SaveData::toPlist() const {
    eng::PDict root;
    root.emplace("EVENTSWITCH", arrayValue(eventSwitches));
    root.emplace("TICKET", arrayValue(tickets));
    root.emplace("ENTER_AREA", arrayValue(enterAreas));
    root.emplace("STAR", dictValue(stars));
    root.emplace("TREASURE", arrayValue(treasures));
    root.emplace("DROP", dictValue(drops));
    return root;
}

std::optional<SaveData> SaveFile::load() const {
    if (!eng::Files::isFile(path_)) return std::nullopt;
    auto main = readSave(path_);
    if (main) return SaveData::fromPlist(*main);

    std::string aside = moveAside(path_);
    std::string what = "save file unreadable (" + main.error() + "); " +
                       (aside.empty() ? "could not move it aside" : "moved to " + aside);
    auto backup = readSave(backupPath());
    if (!backup) {
        eng::logf("%s; no usable backup; starting a new game", what.c_str());
        return std::nullopt;
    }
    SaveData data = SaveData::fromPlist(*backup);
    eng::Status restored = eng::writePlist(path_, data.toPlist());
    eng::logf("%s; loaded backup %s%s", what.c_str(), backupPath().c_str(),
              restored ? "" : (" (rewrite failed: " + restored.error + ")").c_str());
    return data;
}

eng::Status SaveFile::write(const SaveData& data) const {
    std::string bytes;
    if (readSave(path_, &bytes)) {
        eng::Status kept = eng::Files::writeAtomic(backupPath(), bytes);
        if (!kept) eng::logf("save backup not kept: %s", kept.error.c_str());
    }
    return eng::writePlist(path_, data.toPlist());
}
