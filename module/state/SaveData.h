// The save file "savedata.udy": progress and collection as a property list, kept with a backup of the
// last good save and recovered from damage without ever overwriting what the player had.
#pragma once

#include <cstdint>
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
    // Added keys that older readers pass over:
    std::map<std::string, std::string> settings;  // "SETTINGS": the settings store as of this save
    std::string game;                             // "GAME": which game this is ("" in older files)
    int64_t serial = 0;                           // "SAVENO": saves of that game so far

    static SaveData fresh();  // a new game with an empty collection
    static std::string newGameId();
    // Reads a root dictionary; missing keys and short arrays are padded (one log line says which).
    static SaveData fromPlist(const eng::PValue& root);
    eng::PValue toPlist() const;
    bool operator==(const SaveData&) const = default;
};

class SaveFile {
  public:
    // What loading had to do besides reading the file; the player is told about the last two.
    enum class Trouble { None, BackupLoaded, NewGame };

    explicit SaveFile(std::string path) : path_(std::move(path)) {}
    const std::string& path() const { return path_; }
    std::string backupPath() const { return path_ + ".bak"; }

    // The saved data, or nothing when there is no save to continue. Stale temporary files go first. A
    // file that cannot be read is moved aside under a new name; whenever the file is missing or
    // unreadable the backup is loaded (and written back in its place). One log line for each of these.
    std::optional<SaveData> load();
    Trouble trouble() const { return trouble_; }
    // Writes atomically, numbering the save in its game; the file it replaces becomes the backup in the
    // same step. A backup of another game (or a later save) is first kept aside as ".old-<n>".
    eng::Status write(const SaveData& data);

  private:
    struct Lineage {
        std::string game;
        int64_t serial = 0;
    };
    bool replaces(const Lineage& backup) const;
    // Moves the backup aside as the next ".old-<n>" and removes all but the kOldKept newest; the new name,
    // or "" when it could not be moved.
    std::string keepAsOld();
    static constexpr size_t kOldKept = 3;

    std::string path_;
    Trouble trouble_ = Trouble::None;
    std::optional<Lineage> main_;    // what the file holds, as read or written here; none when unknown
    std::optional<Lineage> backup_;  // the same for the backup; none when there is none
    Lineage last_;                   // the last save read or written: the next one follows it
};
