// Save file reading, padding, writing with a backup, and recovery from a damaged file.
#include "state/SaveData.h"

#include <algorithm>
#include <filesystem>
#include <random>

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

// A save is readable when it parses and its root is a dictionary. Its size is looked at before it is read.
eng::Result<eng::PValue> readSave(const std::string& path) {
    auto r = eng::readPlist(path);
    if (r && !r->isDict()) return eng::Result<eng::PValue>::fail(path + ": root is not a dictionary");
    return r;
}

}  // namespace

SaveData SaveData::fresh() {
    SaveData d;
    d.eventSwitches = zeros(kEventSwitchCount);
    d.tickets = zeros(kTicketCount);
    d.enterAreas = zeros(kEnterAreaCount);
    d.stars = SDData::getStarSaveDict();
    d.treasures = zeros(kTreasureCount);
    d.drops = SDData::getDropSaveDict();
    return d;
}

std::string SaveData::newGameId() {
    // Only needs to differ from the player's earlier games on this device.
    std::random_device rd;
    uint64_t id = (uint64_t{rd()} << 32 | rd()) >> 1;
    return std::to_string(id);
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
    if (const eng::PValue* v = root.find("SETTINGS"); v && v->isDict())
        for (const auto& [k, e] : v->dict()) d.settings[k] = e.isString() ? e.str() : decimalText(e);
    if (const eng::PValue* v = root.find("GAME")) d.game = v->isString() ? v->str() : decimalText(*v);
    if (const eng::PValue* v = root.find("SAVENO")) d.serial = v->integer();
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
    root.emplace("SETTINGS", dictValue(settings));
    root.emplace("GAME", game);
    root.emplace("SAVENO", std::to_string(serial));
    return root;
}

std::optional<SaveData> SaveFile::load() {
    trouble_ = Trouble::None;
    main_.reset();
    backup_.reset();
    last_ = {};
    if (int n = eng::Files::removeStaleTemporaries(path_) + eng::Files::removeStaleTemporaries(backupPath()))
        eng::logf("save: removed %d temporary file(s) of an interrupted save", n);

    std::optional<SaveData> backup;
    if (eng::Files::isFile(backupPath())) {
        if (auto r = readSave(backupPath())) {
            backup = SaveData::fromPlist(*r);
            backup_ = Lineage{backup->game, backup->serial};
        } else {
            std::string aside = eng::Files::moveAside(backupPath(), backupPath() + ".bad");
            eng::logf("save backup unreadable (%s); %s", r.error().c_str(),
                      aside.empty() ? "could not move it aside" : ("moved to " + aside).c_str());
        }
    }

    std::string what;
    if (eng::Files::isFile(path_)) {
        auto main = readSave(path_);
        if (main) {
            SaveData d = SaveData::fromPlist(*main);
            main_ = last_ = Lineage{d.game, d.serial};
            if (d.game.empty()) d.game = SaveData::newGameId();  // a file from before games had ids
            return d;
        }
        std::string aside = eng::Files::moveAside(path_, path_ + ".bad");
        what = "save file unreadable (" + main.error() + "); " +
               (aside.empty() ? "could not move it aside" : "moved to " + aside);
    } else if (!backup) {
        return std::nullopt;  // the first start
    } else {
        what = "save file missing";
    }
    if (!backup) {
        eng::logf("%s; no usable backup; starting a new game", what.c_str());
        trouble_ = Trouble::NewGame;
        return std::nullopt;
    }
    trouble_ = Trouble::BackupLoaded;
    last_ = *backup_;
    if (backup->game.empty()) backup->game = SaveData::newGameId();
    // Written back as it is: the backup stays the last good save.
    eng::Status restored = eng::writePlist(path_, backup->toPlist());
    if (restored) main_ = Lineage{backup->game, backup->serial};
    eng::logf("%s; loaded backup %s%s", what.c_str(), backupPath().c_str(),
              restored ? "" : (" (rewrite failed: " + restored.error + ")").c_str());
    return backup;
}

// A backup may give way only to a save of its own game that is at least as far on. One from before games
// had ids counts as the same game.
bool SaveFile::replaces(const Lineage& backup) const {
    return backup.game.empty() || (main_->game == backup.game && main_->serial >= backup.serial);
}

std::string SaveFile::keepAsOld() {
    // Numbered on from the highest, so the highest numbers are always the newest.
    const std::string stem = path_ + ".old-";
    std::vector<int> numbers;
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::path(path_).parent_path();
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().string();
        if (name.compare(0, stem.size(), stem) != 0 || name.size() == stem.size() ||
            name.size() > stem.size() + 9 ||
            name.find_first_not_of("0123456789", stem.size()) != std::string::npos)
            continue;
        numbers.push_back(std::stoi(name.substr(stem.size())));
    }
    std::sort(numbers.begin(), numbers.end());
    const std::string aside =
        eng::Files::moveAside(backupPath(), path_ + ".old", numbers.empty() ? 1 : numbers.back() + 1);
    if (aside.empty()) return aside;
    // Only the newest few are worth keeping: each new game sets one aside.
    for (size_t i = 0; i + (kOldKept - 1) < numbers.size(); ++i)
        std::filesystem::remove(stem + std::to_string(numbers[i]), ec);
    return aside;
}

eng::Status SaveFile::write(const SaveData& data) {
    SaveData out = data;
    out.serial = (data.game == last_.game ? last_.serial : 0) + 1;
    eng::Files::WriteOptions opt;
    if (main_) {  // the file there is a save we read or wrote whole: it becomes the backup
        bool keep = !backup_ || replaces(*backup_);
        if (!keep) {
            std::string aside = keepAsOld();
            keep = !aside.empty();
            eng::logf("save backup of another game %s",
                      keep ? ("kept as " + aside).c_str() : "could not be kept aside; left as it is");
        }
        if (keep) opt.keepOldAs = backupPath();
    }
    const eng::PValue tree = out.toPlist();
    eng::Status s = eng::writePlist(path_, tree, opt);
    if (s && !opt.keepOldAs.empty()) {
        backup_ = main_;
    } else if (!opt.keepOldAs.empty()) {
        // The backup could not be made (a folder in its place, say): the save itself still goes down.
        eng::Files::WriteOptions plain = opt;
        plain.keepOldAs.clear();
        if (eng::Status again = eng::writePlist(path_, tree, plain)) {
            eng::logf("save backup not written (%s); the save was written without it", s.error.c_str());
            s = again;
        }
        // The old file may or may not have become the backup before the failure.
        backup_.reset();
        if (auto r = readSave(backupPath())) {
            SaveData b = SaveData::fromPlist(*r);
            backup_ = Lineage{b.game, b.serial};
        }
    }
    if (s) main_ = last_ = Lineage{out.game, out.serial};
    return s;
}
