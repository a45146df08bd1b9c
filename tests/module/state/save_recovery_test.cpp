// Save recovery: a missing, damaged or oversized save falls back on the backup, a new game starts at the
// start, a backup is never given up to another game, the settings follow the save, stale temporaries go.
#include <unistd.h>

#include "state_env.h"

using SaveRecovery = StateTest;

namespace {

// A game in B-something with a switch set, saved twice so the backup holds it too.
void playAndSaveTwice(GameManager* g) {
    g->gateway = "600102";
    g->direct = 3;
    g->sword = 2;
    g->setEvSwitch(5, 1);
    g->saveGameData();
    g->saveGameData();
}

}  // namespace

TEST_F(SaveRecovery, AMissingOrUnreadableSaveLoadsTheBackupAndKeepsIt) {
    struct Case {
        const char* what;
        void (*breakIt)(const std::string& save);
        const char* logged;  // part of the one line that says what happened
    };
    const Case cases[] = {
        {"missing", [](const std::string& save) { std::filesystem::remove(save); }, "save file missing"},
        {"garbage", [](const std::string& save) { std::ofstream(save) << "not a plist"; }, "unreadable"},
        // Sparse, so the test costs no disk; refused by its size before a byte of it is read.
        {"300 MB", [](const std::string& save) { std::filesystem::resize_file(save, 300u << 20); },
         "too large (314572800 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        wipe();
        playAndSaveTwice(gm());
        const std::string backup = eng::Files::read(savePath() + ".bak").bytes;
        c.breakIt(savePath());

        restart();
        GameManager* g = gm();
        EXPECT_EQ(logLines("NEW DATA").size(), 0u);
        EXPECT_EQ(logLines(c.logged).size(), 1u);
        EXPECT_EQ(logLines("loaded backup").size(), 1u);
        EXPECT_EQ(g->checkEvSwitch(5), 1);
        EXPECT_EQ(g->gateway, "600102");
        EXPECT_EQ(g->saveTrouble, SaveFile::Trouble::BackupLoaded);
        EXPECT_EQ(g->takeSaveNotice(), "The save could not be read.\nThe previous save was loaded.");
        EXPECT_EQ(g->takeSaveNotice(), "") << "told once";
        EXPECT_EQ(eng::Files::read(savePath() + ".bak").bytes, backup) << "the backup is left as it was";
        g->saveGameData();
        restart();
        EXPECT_EQ(gm()->checkEvSwitch(5), 1);
        EXPECT_FALSE(eng::Files::isFile(savePath() + ".old-1"));
    }
}

TEST_F(SaveRecovery, ADamagedSaveWithoutBackupStartsANewGameAtTheStart) {
    playAndSaveTwice(gm());
    std::filesystem::remove(savePath() + ".bak");
    writeFile("savedata.udy", "<plist");

    restart();
    GameManager* g = gm();
    EXPECT_EQ(logLines("NEW DATA").size(), 1u);
    EXPECT_EQ(g->gateway, "300050") << "not the old position from the settings";
    EXPECT_EQ(g->direct, 1);
    EXPECT_EQ(g->sword, 0);
    EXPECT_EQ(g->checkEvSwitch(5), 0);
    EXPECT_EQ(g->takeSaveNotice(), "The save could not be read.\nA new game was started.");
    EXPECT_EQ(eng::Files::read(savePath() + ".bad-1").bytes, "<plist");
}

// A save damaged by a stray control character still loads, and the game can save over it: before, every
// later save was refused, so no progress was kept again.
TEST_F(SaveRecovery, ASaveWithAControlCharacterLoadsAndIsSavedAgain) {
    playAndSaveTwice(gm());
    std::string text = eng::Files::read(savePath()).bytes;
    const size_t star = text.find("<key>STAR</key>");
    ASSERT_NE(star, std::string::npos);
    const size_t dict = text.find("<dict>", star) + 6;
    text.insert(dict, "<key>3001\x01</key><string>1</string>");
    writeFile("savedata.udy", text);

    restart();
    GameManager* g = gm();
    EXPECT_EQ(g->checkEvSwitch(5), 1);
    g->setEvSwitch(6, 1);
    g->saveGameData();
    EXPECT_EQ(logLines("save Failed").size(), 0u);
    restart();
    EXPECT_EQ(gm()->saveTrouble, SaveFile::Trouble::None);
    EXPECT_EQ(gm()->checkEvSwitch(6), 1);
}

TEST_F(SaveRecovery, ABackupOfAnotherGameIsKeptAsideNotOverwritten) {
    GameManager* g = gm();
    playAndSaveTwice(g);
    g->resetGameData();  // the played game's last save becomes the backup
    g->saveGameData();   // the new game's first save would take its place: kept aside instead
    auto kept = eng::readPlist(savePath() + ".old-1");
    ASSERT_TRUE(kept.ok()) << kept.error();
    EXPECT_EQ(kept->find("EVENTSWITCH")->array()[5].str(), "1");
    EXPECT_EQ(logLines("save backup of another game kept as " + savePath() + ".old-1").size(), 1u);
    g->saveGameData();  // the same game from now on: the backup simply moves on
    EXPECT_FALSE(eng::Files::isFile(savePath() + ".old-2"));
    auto backup = eng::readPlist(savePath() + ".bak");
    ASSERT_TRUE(backup.ok());
    EXPECT_EQ(backup->find("EVENTSWITCH")->array()[5].str(), "0");
}

TEST_F(SaveRecovery, TheSettingsFollowTheSaveThatWasWrittenWithThem) {
    GameManager* g = gm();
    g->miniMap = 1;
    g->saveSettingData();
    playAndSaveTwice(g);

    // A position left in the settings by an older build: the save's is used.
    eng::settings().setString("GATEWAY", "700050");
    eng::settings().setInt("DIRECT", 2);
    eng::settings().flush();
    restart();
    EXPECT_EQ(gm()->gateway, "600102");
    EXPECT_EQ(gm()->direct, 3);
    gm()->reloadSaveData();
    EXPECT_EQ(gm()->gateway, "600102");

    // The settings file lost: everything comes back from the save's copy.
    std::filesystem::remove(path("settings.plist"));
    restart();
    EXPECT_EQ(gm()->gateway, "600102");
    EXPECT_EQ(gm()->miniMap.load(), 1);
    EXPECT_EQ(gm()->sword, 2);
    EXPECT_EQ(logLines("settings lost; taken from the save").size(), 1u);
}

TEST_F(SaveRecovery, StaleTemporariesOfInterruptedWritesAreRemovedAtStart) {
    gm();
    const char* ours[] = {".savedata.udy.tmp-abc123", ".savedata.udy.bak.tmp-Q1w2E3",
                          ".settings.plist.tmp-zz9Zz9"};
    const char* others[] = {".savedata.udy.tmp-abc1234", "savedata.udy.tmp-abc123", ".notes.tmp-abc123"};
    for (const char* name : ours) writeFile(name, "half a save");
    for (const char* name : others) writeFile(name, "not ours");
    restart();
    gm();
    for (const char* name : ours) EXPECT_FALSE(eng::Files::isFile(path(name))) << name;
    for (const char* name : others) EXPECT_TRUE(eng::Files::isFile(path(name))) << name;
    EXPECT_EQ(logLines("removed 2 temporary file(s) of an interrupted save").size(), 1u);
    EXPECT_EQ(logLines("removed 1 temporary file(s) of an interrupted write").size(), 1u);
}
