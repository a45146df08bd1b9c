// Progress state: loading, saving and the flag accessors, with range checks and host-thread safety.
#include "state/GameManager.h"

#include <cstdlib>
#include <mutex>

#include "engine/director.h"
#include "engine/engine.h"
#include "state/Utility2dx.h"

namespace {

std::atomic<GameManager*> gInstance{nullptr};
std::mutex gCreateMu;

std::string inWritableDir(const std::string& name) {
    std::string dir = eng::files().writableDir();
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir + name;
}

int flagAt(const std::vector<std::string>& flags, int i, const char* what) {
    if (i < 0 || i >= static_cast<int>(flags.size())) {
        eng::logf("%s index %d outside the %zu entries; read as 0", what, i, flags.size());
        return 0;
    }
    return std::atoi(flags[i].c_str());
}

void setFlagAt(std::vector<std::string>& flags, int i, int v, const char* what) {
    if (i < 0 || i >= static_cast<int>(flags.size())) {
        eng::logf("%s index %d outside the %zu entries; not set", what, i, flags.size());
        return;
    }
    flags[i] = std::to_string(v);
}

int valueAt(const std::map<std::string, std::string>& dict, const std::string& key) {
    auto it = dict.find(key);
    return it == dict.end() ? 0 : std::atoi(it->second.c_str());
}

// A stored map number is six digits; anything else (a hand-edited file) falls back to `def`.
std::string mapNumber(const char* key, const std::string& v, const char* def) {
    bool ok = v.size() == 6 && v.find_first_not_of("0123456789") == std::string::npos;
    if (!ok) eng::logf("settings: %s \"%s\" is not a map number; \"%s\" used", key, v.c_str(), def);
    return ok ? v : def;
}

std::string mapNumberSetting(const char* key, const char* def) {
    return mapNumber(key, eng::settings().getString(key, def), def);
}

// Settings saved on their own as well: the store's copy wins; the save's is used only when the store lost
// all of the game's settings (a file emptied by a power cut is moved aside and the store starts empty).
constexpr const char* kViewKeys[] = {"MINIMAP", "GUIDE", "REVIEW", "RESETREV", "STARBTN", "CGUIDE"};

void saveOneSetting(const char* key, int value) {
    eng::settings().locked([&] {
        eng::settings().setInt(key, value);
        eng::settings().flush();
    });
}

}  // namespace

GameManager* GameManager::sharedManager() {
    if (GameManager* gm = gInstance.load(std::memory_order_acquire)) return gm;
    std::lock_guard<std::mutex> g(gCreateMu);
    if (GameManager* gm = gInstance.load(std::memory_order_relaxed)) return gm;
    auto* gm = new GameManager();
    gm->load();
    gInstance.store(gm, std::memory_order_release);
    return gm;
}

GameManager* GameManager::existing() {
    return gInstance.load(std::memory_order_acquire);
}

void GameManager::resetForTests() {
    std::lock_guard<std::mutex> g(gCreateMu);
    delete gInstance.exchange(nullptr);
}

void GameManager::exitGame() {
    eng::engine().director().end();
}

GameManager::GameManager() : save_(inWritableDir("savedata.udy")) {}

void GameManager::readSettings() {
    eng::Settings& st = eng::settings();
    st.locked([&] {
        miniMap = st.getInt("MINIMAP", 0);
        guide = st.getInt("GUIDE", 1);
        resetRev = st.getInt("RESETREV", 0);
        starBtn = st.getInt("STARBTN", 0);
        cGuide = st.getInt("CGUIDE", 0);
        readStoredPosition();
    });
}

// The position as older builds kept it in the store; called with the store locked.
void GameManager::readStoredPosition() {
    eng::Settings& st = eng::settings();
    direct = st.getInt("DIRECT", 1);
    gateway = mapNumberSetting("GATEWAY", "300050");
    gatewayLast = mapNumberSetting("GATEWAY_LAST", "000000");
    sword = st.getInt("SWORD", 0);
}

// The save's copy of the settings: its position wins (see takePosition); the view settings fill a store
// that lost them all (see kViewKeys).
void GameManager::takeSavedSettings(const SaveData& d) {
    eng::Settings& st = eng::settings();
    st.locked([&] {
        bool lost = true, filled = false;
        for (const char* key : kViewKeys) lost = lost && !st.has(key);
        for (const char* key : kViewKeys) {
            auto it = d.settings.find(key);
            if (it == d.settings.end() || !lost) continue;
            st.setInt(key, std::atoi(it->second.c_str()));
            filled = true;
        }
        if (filled) {
            eng::logf("settings lost; taken from the save");
            st.flush();
        }
    });
    readSettings();
    takePosition(d.settings);
}

// The position (DIRECT, GATEWAY, GATEWAY_LAST, SWORD) is kept only in the save, in the same write as the
// progress, so the two always belong together. Older builds kept it in the settings store as well; that
// copy is read only for a save without one.
void GameManager::takePosition(const std::map<std::string, std::string>& saved) {
    auto at = [&](const char* key) {
        auto it = saved.find(key);
        return it == saved.end() ? nullptr : &it->second;
    };
    if (auto v = at("DIRECT")) direct = std::atoi(v->c_str());
    if (auto v = at("GATEWAY")) gateway = mapNumber("GATEWAY", *v, "300050");
    if (auto v = at("GATEWAY_LAST")) gatewayLast = mapNumber("GATEWAY_LAST", *v, "000000");
    if (auto v = at("SWORD")) sword = std::atoi(v->c_str());
}

// Where a new game begins.
void GameManager::startPosition() {
    starBtn = 0;
    cGuide = 0;
    sword = 0;
    direct = 1;
    gateway = "300050";
    gatewayLast = "000000";
}

void GameManager::load() {
    eng::Settings& st = eng::settings();
    // The store lives beside the save unless the host opened one of its own.
    if (st.path().empty()) st.open(inWritableDir("settings.plist"));
    readSettings();

    std::optional<SaveData> d = save_.load();
    saveTrouble = save_.trouble();
    if (d) {
        eng::logf("LOAD DATA");
        takeSavedSettings(*d);
        takeProgress(*d);
        takeCollection(*d);
        game_ = d->game;
        saved_ = *d;
    }
    st.locked([&] {
        int review = st.getInt("REVIEW", 1);
        // A declined or pending prompt comes back after five more chances.
        reviewStatus = review == 999 ? 5 : review;
        if (resetRev != 1) {
            reviewStatus = 1;
            resetRev = 1;
        }
    });
    if (!d) {
        eng::logf("NEW DATA");
        newSaveDictionaryMake();
        startPosition();
        game_ = SaveData::newGameId();
        eng::logf(writeGame() ? "save succese:%s" : "save Failed:%s", save_.path().c_str());
    }
    installParam = 0;
    houseAdShown = 0;
    rewordMovieError = 0;
    rewordGranted = 0;
    freeMode = 0;
    enterAtStar = 0;
    gameScene = nullptr;
    lastInterstitialTime = eng::device().nowSeconds();
}

void GameManager::saveSettingData() {
    eng::Settings& st = eng::settings();
    st.locked([&] {
        st.setInt("MINIMAP", miniMap);
        st.setInt("GUIDE", guide);
        st.setInt("REVIEW", reviewStatus);
        st.setInt("RESETREV", resetRev);
        st.flush();
    });
}

void GameManager::saveStarBtn() {
    saveOneSetting("STARBTN", starBtn);
}
void GameManager::saveCollectionGuide() {
    saveOneSetting("CGUIDE", cGuide);
}

void GameManager::saveGameData() {
    if (freeMode) return;
    if (!writeGame()) eng::logf("save Failed:%s", save_.path().c_str());
}

void GameManager::saveOnLeaving() {
    // Nothing new since a save that reached the disk: no write (a phone goes to the background often).
    if (freeMode || (!saveFailing_ && current() == saved_)) return;
    saveGameData();
}

void GameManager::endingPosition() {
    direct = 1;
    gateway = "300050";
    gatewayLast = "000000";
    enterAtStar = 0;
}

// The save holds the position with the progress and is the copy trusted on start. The settings keys of the
// position (and the two view settings a new game resets) follow it in the store, where readers of the
// store find them; after the save and without forcing them to the disk, since the save carries them too.
bool GameManager::writeGame() {
    bool ok = writeSave(current());
    eng::Settings& st = eng::settings();
    st.locked([&] {
        if (st.getInt("CGUIDE", 0) == cGuide && st.getInt("STARBTN", 0) == starBtn &&
            st.getInt("SWORD", 0) == sword && st.getInt("DIRECT", 1) == direct &&
            st.getString("GATEWAY", "") == gateway && st.getString("GATEWAY_LAST", "") == gatewayLast)
            return;
        st.setInt("CGUIDE", cGuide);
        st.setInt("STARBTN", starBtn);
        st.setInt("SWORD", sword);
        st.setInt("DIRECT", direct);
        st.setString("GATEWAY", gateway);
        st.setString("GATEWAY_LAST", gatewayLast);
        st.flush(false);
    });
    return ok;
}

void GameManager::saveCollectionData() {
    // No save file yet (its first write failed): the next save of the progress carries the collection.
    if (!eng::Files::isFile(save_.path())) return;
    // The progress and position are the save's own (free mode may have changed memory); only the
    // collection and the view settings move on.
    SaveData d = saved_;
    d.stars = stars;
    d.treasures = treasures;
    d.drops = drops;
    d.settings = settingsSnapshot(saved_.settings);
    if (!writeSave(d)) eng::logf("save Failed:%s", save_.path().c_str());
}

std::string GameManager::takeSaveNotice() {
    SaveFile::Trouble t = saveTrouble;
    saveTrouble = SaveFile::Trouble::None;
    if (t == SaveFile::Trouble::BackupLoaded)
        return Utility2dx::isJpn() ? "セーブデータを読み込めませんでした\n一つ前のセーブから再開します"
                                   : "The save could not be read.\nThe previous save was loaded.";
    if (t == SaveFile::Trouble::NewGame)
        return Utility2dx::isJpn() ? "セーブデータを読み込めませんでした\n新しいゲームを始めます"
                                   : "The save could not be read.\nA new game was started.";
    return "";
}

void GameManager::reloadSaveData() {
    eng::settings().locked([&] { readStoredPosition(); });
    takePosition(saved_.settings);
    takeProgress(saved_);
    freeMode = 0;
    enterAtStar = 0;
}

void GameManager::resetGameData() {
    startPosition();
    game_ = SaveData::newGameId();
    SaveData fresh = SaveData::fresh();
    takeProgress(fresh);
    saveGameData();
}

void GameManager::resetCollectionData() {
    takeCollection(SaveData::fresh());
    saveCollectionData();
}

void GameManager::newSaveDictionaryMake() {
    sword = 0;
    SaveData fresh = SaveData::fresh();
    takeProgress(fresh);
    takeCollection(fresh);
}

void GameManager::takeProgress(const SaveData& d) {
    eventSwitches = d.eventSwitches;
    tickets = d.tickets;
    enterAreas = d.enterAreas;
}

void GameManager::takeCollection(const SaveData& d) {
    stars = d.stars;
    treasures = d.treasures;
    drops = d.drops;
}

std::map<std::string, std::string> GameManager::settingsSnapshot(
    std::map<std::string, std::string> position) const {
    position["MINIMAP"] = std::to_string(miniMap);
    position["GUIDE"] = std::to_string(guide);
    position["REVIEW"] = std::to_string(reviewStatus);
    position["RESETREV"] = std::to_string(resetRev);
    position["STARBTN"] = std::to_string(starBtn);
    position["CGUIDE"] = std::to_string(cGuide);
    return position;
}

SaveData GameManager::current() const {
    std::map<std::string, std::string> position = {{"DIRECT", std::to_string(direct)},
                                                   {"GATEWAY", gateway},
                                                   {"GATEWAY_LAST", gatewayLast},
                                                   {"SWORD", std::to_string(sword)}};
    return {eventSwitches,
            tickets,
            enterAreas,
            stars,
            treasures,
            drops,
            settingsSnapshot(std::move(position)),
            game_,
            saved_.serial};
}

bool GameManager::writeSave(const SaveData& d) {
    // Kept even when the write fails: what was played is what Continue and free mode go back to, and the
    // next save tries to write it again.
    saved_ = d;
    eng::Status s = save_.write(d);
    if (s) {
        saveFailing_ = false;
        return true;
    }
    eng::logf("%s", s.error.c_str());
    // Told once for each stretch of failing saves; a save that works ends it.
    if (!saveFailing_)
        Utility2dx::showAlertView(Utility2dx::isJpn()
                                      ? "セーブできませんでした\n次のセーブでもう一度保存します"
                                      : "The game could not be saved.\nIt will try again at the next save.");
    saveFailing_ = true;
    return false;
}

int GameManager::checkEvSwitch(int i) const {
    return flagAt(eventSwitches, i, "event switch");
}
void GameManager::setEvSwitch(int i, int v) {
    setFlagAt(eventSwitches, i, v, "event switch");
}
int GameManager::checkTicket(int i) const {
    return flagAt(tickets, i, "ticket");
}
void GameManager::setTicket(int i) {
    setFlagAt(tickets, i, 1, "ticket");
}
int GameManager::checkTreasure(int i) const {
    return flagAt(treasures, i, "treasure");
}
void GameManager::setTreasure(int i) {
    setFlagAt(treasures, i, 1, "treasure");
}
int GameManager::checkEnterAreas(int i) const {
    return flagAt(enterAreas, i, "entered area");
}
void GameManager::setEnterAreas(int i) {
    setFlagAt(enterAreas, i, 1, "entered area");
}

std::string GameManager::starKey(int n, const char* what) const {
    if (n < 0 || n > 99) {
        eng::logf("%s number %d outside 0..99; ignored", what, n);
        return "";
    }
    return gateway.substr(0, 4) + (n < 10 ? "0" : "") + std::to_string(n);
}

void GameManager::setStar(int n) {
    if (std::string key = starKey(n, "star"); !key.empty()) stars[key] = "1";
}
int GameManager::checkStar(int n) const {
    return checkStar(starKey(n, "star"));
}
int GameManager::checkStar(const std::string& key) const {
    return valueAt(stars, key);
}

void GameManager::setDrop(int n) {
    if (std::string key = starKey(n, "drop"); !key.empty()) drops[key] = "1";
}
int GameManager::checkDrop(int n) const {
    return checkDrop(starKey(n, "drop"));
}
int GameManager::checkDrop(const std::string& key) const {
    return valueAt(drops, key);
}

void GameManager::setReviewStatus(int s) {
    // One lock around the change and its save, so a host thread never interleaves with a main-thread save.
    eng::settings().locked([&] {
        reviewStatus = (s == 0 || s == 1) ? 1000 : 999;
        saveSettingData();
    });
}
