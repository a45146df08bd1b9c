// The save file "savedata.udy": progress and collection as a property list, kept with a backup of the
// last good save and recovered from damage without ever overwriting what the player had.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/plist.h"
#include "engine/result.h"

// Sizes of the saved arrays; shorter arrays read from older or damaged files are padded with "0".
constexpr int kEventSwitchCount = 100;
constexpr int kTicketCount = 7;  // slots 0..5 and the purple ticket's slot 6
constexpr int kEnterAreaCount = 22;
constexpr int kTreasureCount = 5;

// What the save file holds; every value is a decimal integer as text.
struct SaveData {
    std::vector<std::string> eventSwitches;    // "EVENTSWITCH"
    std::vector<std::string> tickets;          // "TICKET"
    std::vector<std::string> enterAreas;       // "ENTER_AREA"
    std::map<std::string, std::string> stars;  // "STAR"
    std::vector<std::string> treasures;        // "TREASURE"
    std::map<std::string, std::string> drops;  // "DROP"

    static SaveData fresh();  // a new game with an empty collection
    // Reads a root dictionary; missing keys and short arrays are padded (one log line says which).
    static SaveData fromPlist(const eng::PValue& root);
    eng::PValue toPlist() const;
};

class SaveFile {
  public:
    explicit SaveFile(std::string path) : path_(std::move(path)) {}
    const std::string& path() const { return path_; }
    std::string backupPath() const { return path_ + ".bak"; }

    // The saved data, or nothing when there is no save to continue. A file that cannot be read is moved
    // aside under a new name and the backup is tried (and written back in its place); one log line.
    std::optional<SaveData> load() const;
    // Keeps the current file as the backup when it reads, then writes atomically.
    eng::Status write(const SaveData& data) const;

  private:
    std::string path_;
};
