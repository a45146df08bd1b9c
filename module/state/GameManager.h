// The game's progress state: position, progress flags, collection, view settings and the host's answers,
// kept in the settings store and the save file; the one game-wide object.
#pragma once

#include <atomic>
#include <map>
#include <string>
#include <vector>

#include "state/SaveData.h"

class GameSceneLayer;
class TitleSceneLayer;

class GameManager {
  public:
    // The one instance, created (settings and save file loaded, or a fresh save written) on first use.
    static GameManager* sharedManager();
    // The instance if it was created, else none; never loads anything (the runner's dump asks).
    static GameManager* existing();
    // Drops the instance so the next sharedManager() starts from storage again. Tests only.
    static void resetForTests();
    // Ends the program through the engine (the host confirmed leaving).
    static void exitGame();

    // Persistence. Each save flushes the settings store at its end.
    void saveSettingData();      // "MINIMAP", "GUIDE", "REVIEW", "RESETREV"
    void saveStarBtn();          // "STARBTN"
    void saveCollectionGuide();  // "CGUIDE"
    void saveGameData();         // position and progress; nothing in free mode
    void saveCollectionData();  // the collection, keeping the saved progress; every mode; none without a file
    // The app leaves the screen or is asked to end: saves as a map entry does, unless nothing changed since
    // a save that reached the disk. Nothing in free mode.
    void saveOnLeaving();
    // Where the ending leaves the player: the start of the station, facing down.
    void endingPosition();
    void reloadSaveData();       // position and progress from storage; the collection stays
    void resetGameData();        // new game
    void resetCollectionData();  // empty collection
    void newSaveDictionaryMake();

    // Progress flags. An index outside its array logs one line, reads 0 and writes nothing.
    int checkEvSwitch(int i) const;
    void setEvSwitch(int i, int v);
    int checkTicket(int i) const;
    void setTicket(int i);
    int checkTreasure(int i) const;
    void setTreasure(int i);
    int checkEnterAreas(int i) const;
    void setEnterAreas(int i);
    // Stars and drops by number (keyed by the current map code) or by whole key; absent keys read 0.
    void setStar(int n);
    int checkStar(int n) const;
    int checkStar(const std::string& key) const;
    void setDrop(int n);
    int checkDrop(int n) const;
    int checkDrop(const std::string& key) const;

    // Sword level 0..3 (slimes up to it are cut down). A pick-up only ever raises it: a lower sword taken
    // late never takes a higher level away.
    int swordLevel() const { return sword; }
    void gainSword(int level) { sword = level > sword ? level : sword; }

    // Host answers; safe to call from the host's own threads.
    void setReviewStatus(int s);  // 0 or 1: reviewed (1000), else declined (999); saves the settings
    void takeReword() { rewordGranted = 1; }
    void setRewordMovieError(int e) { rewordMovieError = e; }
    void returnInstallParam(int v) { installParam = v; }

    // What loading the save had to do; the title tells the player once (the text in both languages, or
    // "" when there is nothing to tell) and clears it.
    SaveFile::Trouble saveTrouble = SaveFile::Trouble::None;
    std::string takeSaveNotice();

    // Full path of "savedata.udy" in the writable directory.
    std::string saveFilePath() const { return save_.path(); }

    int direct = 1;                      // facing on map entry: 1 down, 2 up, 3 left, 4 right
    std::string gateway = "300050";      // current map number
    std::string gatewayLast = "000000";  // last stage map left through a warp; chooses the music
    // The settings a host thread saves along with its review answer are atomic.
    std::atomic<int> miniMap{0};               // 1 = minimap shown
    std::atomic<int> guide{1};                 // 1 = sign boards shown
    int starBtn = 0;                           // collection button marker: 0 unavailable, 1 new, 2 seen
    int cGuide = 0;                            // 1 = the collection screen's guide was shown
    int sword = 0;                             // sword level 0..3
    std::vector<std::string> eventSwitches;    // 100 decimal texts, "0" = not happened
    std::map<std::string, std::string> stars;  // star key -> "0" / "1"
    std::vector<std::string> tickets;          // 7 slots "0" / "1" (slot 6: the purple ticket)
    std::vector<std::string> treasures;        // 5 crystals "0" / "1"
    std::map<std::string, std::string> drops;  // drop key -> "0" / "1"
    std::vector<std::string> enterAreas;       // 22 entered-area flags "0" / "1"
    // Review prompt: >0 chances to wait, 0 ask now, 999 asked or declined, 1000 reviewed.
    std::atomic<int> reviewStatus{1};
    std::atomic<int> resetRev{0};           // 1 once the one-time review reset was done
    GameSceneLayer* gameScene = nullptr;    // the running game scene (not owned)
    int freeMode = 0;                       // 1 = free mode: the saved story is not touched
    int enterAtStar = 0;                    // free mode: enter at the star numbered by the entry number
    std::atomic<int> installParam{0};       // host's installed-app answer; 999 while waiting
    int houseAdShown = 0;                   // 1 once the title showed the house ad this run
    std::atomic<int> rewordMovieError{0};   // set by the host when a rewarded video failed
    TitleSceneLayer* titleLayer = nullptr;  // the running title screen (not owned)
    std::atomic<int> rewordGranted{0};      // set by the host when a rewarded video was watched
    int64_t lastInterstitialTime = 0;       // seconds; paces interstitial ads

  private:
    GameManager();
    void load();
    void readSettings();
    void readStoredPosition();
    void takeSavedSettings(const SaveData& d);
    void takePosition(const std::map<std::string, std::string>& saved);  // the keys `saved` holds
    void startPosition();
    bool writeGame();  // the save (and two view settings when they changed); false when the save failed
    void takeProgress(const SaveData& d);
    void takeCollection(const SaveData& d);
    SaveData current() const;  // memory as save data
    // The view settings in memory, added to the given position settings.
    std::map<std::string, std::string> settingsSnapshot(std::map<std::string, std::string> position) const;
    bool writeSave(const SaveData& d);
    std::string starKey(int n, const char* what) const;

    SaveFile save_;
    std::string game_;  // the id of the game being played, kept in every save
    // The save as last read, written or meant to be written (a failed write keeps it): the progress free
    // mode must not touch, and what Continue goes back to.
    SaveData saved_;
    bool saveFailing_ = false;  // the last write of the save failed; the player was told
};
