// Saves that fail: the progress stays in memory and is written at the next save that works, the player is
// told once for each failing stretch, a backup that cannot be made does not stop the save, the settings
// store follows each save, old games set aside are kept three deep, and the saves made on leaving.
#include "state_env.h"

namespace {

class SaveFailure : public StateTest {
  protected:
    void restart() override {
        StateTest::restart();
        eng::device().setMessageBoxHook([this](const std::string& title, const std::string& msg) {
            if (title == "alert") alerts_.push_back(msg);
        });
    }
    // A folder where the save file should be: every write of it fails, as on a full or read-only disk.
    void blockSave() const {
        std::filesystem::remove(savePath());
        std::filesystem::create_directory(savePath());
    }
    void unblockSave() const { std::filesystem::remove(savePath()); }
    std::string saved(int i) const { return readSave().find("EVENTSWITCH")->array()[size_t(i)].str(); }

    std::vector<std::string> alerts_;
};

constexpr const char* kCannotSave = "The game could not be saved.\nIt will try again at the next save.";

}  // namespace

TEST_F(SaveFailure, AFirstSaveThatFailsKeepsTheProgressAndTellsThePlayerOncePerStretch) {
    blockSave();
    restart();
    GameManager* g = gm();
    EXPECT_EQ(logLines("NEW DATA").size(), 1u);
    EXPECT_EQ(logLines("save Failed:" + savePath()).size(), 1u);
    ASSERT_EQ(alerts_, std::vector<std::string>{kCannotSave});

    // Start goes back to what was last meant to be saved: a whole new game, whose flags take values.
    g->reloadSaveData();
    EXPECT_EQ(g->eventSwitches.size(), 100u);
    g->setEvSwitch(7, 1);
    g->setTicket(2);
    g->gateway = "400102";
    g->saveGameData();        // fails again: logged, not told again
    g->saveCollectionData();  // no save file: nothing written, nothing told
    EXPECT_EQ(alerts_.size(), 1u);
    EXPECT_TRUE(std::filesystem::is_directory(savePath()));
    g->setEvSwitch(8, 1);  // played after the last save
    g->reloadSaveData();   // Continue from the title
    EXPECT_EQ(g->checkEvSwitch(7), 1);
    EXPECT_EQ(g->checkTicket(2), 1);
    EXPECT_EQ(g->checkEvSwitch(8), 0) << "as after any save, what came after it is not kept";
    EXPECT_EQ(g->gateway, "400102");
    EXPECT_TRUE(logLines("outside the").empty());

    // The disk works again: the next save writes it all and ends the stretch; a new failure is told anew.
    unblockSave();
    g->saveGameData();
    EXPECT_EQ(saved(7), "1");
    blockSave();
    g->saveGameData();
    EXPECT_EQ(alerts_.size(), 2u);

    eng::device().setLanguage("ja");
    unblockSave();
    g->saveGameData();
    blockSave();
    g->saveCollectionData();
    ASSERT_EQ(alerts_.size(), 2u) << "no file, so no write to fail";
    g->saveGameData();
    ASSERT_EQ(alerts_.size(), 3u);
    EXPECT_EQ(alerts_.back(), "セーブできませんでした\n次のセーブでもう一度保存します");
}

TEST_F(SaveFailure, AFailingSaveThatWorksAgainLeavesContinueWithWhatWasPlayedNotAStaleFile) {
    GameManager* g = gm();
    g->setEvSwitch(5, 1);
    g->saveGameData();
    std::filesystem::remove(savePath());
    std::filesystem::create_directory(savePath());  // the disk turns read-only, say
    g->setEvSwitch(6, 1);                           // the statue
    g->saveGameData();                              // the ending's save fails
    g->reloadSaveData();                            // "continue" on the title
    EXPECT_EQ(g->checkEvSwitch(6), 1);
    EXPECT_EQ(alerts_.size(), 1u);
}

TEST_F(SaveFailure, ABackupThatCannotBeMadeDoesNotStopTheSave) {
    GameManager* g = gm();
    std::filesystem::create_directory(savePath() + ".bak");
    g->setEvSwitch(3, 1);
    g->saveGameData();
    EXPECT_EQ(saved(3), "1");
    EXPECT_EQ(logLines("save backup not written").size(), 1u);
    EXPECT_TRUE(logLines("save Failed").empty());
    EXPECT_TRUE(alerts_.empty());
    restart();
    EXPECT_EQ(gm()->checkEvSwitch(3), 1);
    for (const auto& e : std::filesystem::directory_iterator(dir_))
        EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
}

TEST_F(SaveFailure, TheSettingsStoreHoldsThePositionOfEachSave) {
    GameManager* g = gm();
    g->gateway = "500112";
    g->gatewayLast = "400101";
    g->direct = 3;
    g->sword = 2;
    g->saveGameData();
    auto store = eng::readPlist(path("settings.plist"));
    ASSERT_TRUE(store.ok()) << store.error();
    EXPECT_EQ(store->find("GATEWAY")->str(), "500112");
    EXPECT_EQ(store->find("GATEWAY_LAST")->str(), "400101");
    EXPECT_EQ(store->find("DIRECT")->integer(), 3);
    EXPECT_EQ(store->find("SWORD")->integer(), 2);
    // In free mode nothing moves, the store neither.
    g->freeMode = 1;
    g->gateway = "700001";
    g->saveGameData();
    EXPECT_EQ(eng::readPlist(path("settings.plist"))->find("GATEWAY")->str(), "500112");
}

TEST_F(SaveFailure, OnlyTheThreeNewestGamesSetAsideAreKept) {
    GameManager* g = gm();
    for (int game = 1; game <= 5; ++game) {
        g->setEvSwitch(50, game);
        g->saveGameData();
        g->saveGameData();
        g->resetGameData();  // the played game's last save becomes the backup...
        g->saveGameData();   // ...and is set aside by the new game's next save
    }
    for (int n = 1; n <= 2; ++n) EXPECT_FALSE(eng::Files::isFile(savePath() + ".old-" + std::to_string(n)));
    for (int n = 3; n <= 5; ++n) {
        auto kept = eng::readPlist(savePath() + ".old-" + std::to_string(n));
        ASSERT_TRUE(kept.ok()) << n;
        EXPECT_EQ(kept->find("EVENTSWITCH")->array()[50].str(), std::to_string(n));
    }
    // A gap left by hand is not filled: the next one still comes after the newest.
    std::filesystem::remove(savePath() + ".old-3");
    g->setEvSwitch(50, 6);
    g->saveGameData();
    g->resetGameData();
    g->saveGameData();
    EXPECT_TRUE(eng::Files::isFile(savePath() + ".old-6"));
    EXPECT_FALSE(eng::Files::isFile(savePath() + ".old-3"));
}

TEST_F(SaveFailure, LeavingSavesWhatWasPlayedOnlyWhenSomethingIsNewOrUnsaved) {
    GameManager* g = gm();
    g->saveGameData();
    const std::string serial = readSave().find("SAVENO")->str();
    g->saveOnLeaving();
    EXPECT_EQ(readSave().find("SAVENO")->str(), serial) << "nothing new: nothing written";
    g->setEvSwitch(28, 1);  // a mini key taken since the map was entered
    g->saveOnLeaving();
    EXPECT_EQ(saved(28), "1");

    g->freeMode = 1;
    g->setEvSwitch(29, 1);
    g->saveOnLeaving();
    EXPECT_EQ(saved(29), "0");
    g->freeMode = 0;

    // The last save failed: leaving tries again though memory has not moved since.
    std::filesystem::remove(savePath());
    std::filesystem::create_directory(savePath());
    g->setEvSwitch(30, 1);
    g->saveGameData();
    std::filesystem::remove(savePath());
    g->saveOnLeaving();
    EXPECT_EQ(saved(30), "1");
    restart();
    EXPECT_EQ(gm()->checkEvSwitch(30), 1);
}
