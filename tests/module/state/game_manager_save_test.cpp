// Progress state persistence: first start, round trips, damaged saves, padding and the free-mode rule.
#include <cstdio>

#include "state/SDData.h"
#include "state_env.h"

namespace {

// Counts of entries and of non-"0" values under each key of a save root.
std::string shape(const eng::PValue& root) {
    std::string out;
    for (const char* key : {"EVENTSWITCH", "TICKET", "ENTER_AREA", "STAR", "TREASURE", "DROP"}) {
        const eng::PValue* v = root.find(key);
        size_t n = 0, set = 0;
        // Array and dictionary entries are counted alike, and a missing key gives 0/0. Seven
        // tickets with one in hand read "TICKET:7/1"; any value other than "0" counts as set, so a
        // switch at 2 counts once.
        if (v && v->isArray())
            for (const eng::PValue& e : v->array()) ++n, set += e.str() != "0";
        if (v && v->isDict())
            for (const auto& [k, e] : v->dict()) ++n, set += e.str() != "0";
        out += std::string(key) + ":" + std::to_string(n) + "/" + std::to_string(set) + " ";
    }
    return out;
}

// Gives the result of std::system, where 0 means success. The test that uses it needs plistutil on
// the path and fails without it.
int run(const std::string& cmd) {
    return std::system(cmd.c_str());
}

}  // namespace

using GameManagerSave = StateTest;

TEST_F(GameManagerSave, FirstStartWritesAFreshSaveThatAPeerReads) {
    GameManager* g = gm();
    // The first start both creates the state and writes it, so the file can be read without a save
    // call.
    EXPECT_EQ(logLines("NEW DATA").size(), 1u);
    EXPECT_EQ(logLines("save succese:" + savePath()).size(), 1u);
    EXPECT_EQ(g->gateway, "300050");
    EXPECT_EQ(g->direct, 1);
    EXPECT_EQ(g->gatewayLast, "000000");
    EXPECT_EQ(shape(readSave()),
              "EVENTSWITCH:100/0 TICKET:7/0 ENTER_AREA:22/0 STAR:33/0 TREASURE:5/0 DROP:14/0 ");

    // plistutil reads the file as we do: through its binary form and back, the tree is unchanged.
    std::string bin = path("peer.bin"), xml = path("peer.xml");
    ASSERT_EQ(run("plistutil -i " + savePath() + " -f bin -o " + bin), 0);
    ASSERT_EQ(run("plistutil -i " + bin + " -f xml -o " + xml), 0);
    auto peer = eng::readPlist(xml);
    ASSERT_TRUE(peer.ok()) << peer.error();
    EXPECT_EQ(*peer, readSave());
}

TEST_F(GameManagerSave, ProgressAndPositionSurviveARestart) {
    GameManager* g = gm();
    // Has to come before setStar and setDrop, which build their keys from the current position:
    // 400102 and number 1 give 400101.
    g->gateway = "400102";
    g->gatewayLast = "300050";
    g->direct = 4;
    g->sword = 2;
    g->starBtn = 1;
    g->setEvSwitch(27, 2);
    g->setTicket(6);
    g->setEnterAreas(21);
    g->setStar(1);
    g->setDrop(1);
    g->setTreasure(4);
    g->saveGameData();

    restart();
    g = gm();
    EXPECT_EQ(logLines("LOAD DATA").size(), 1u);
    EXPECT_EQ(g->gateway, "400102");
    EXPECT_EQ(g->gatewayLast, "300050");
    EXPECT_EQ(g->direct, 4);
    EXPECT_EQ(g->sword, 2);
    EXPECT_EQ(g->starBtn, 1);
    EXPECT_EQ(g->checkEvSwitch(27), 2);
    EXPECT_EQ(g->checkTicket(6), 1);
    EXPECT_EQ(g->checkEnterAreas(21), 1);
    EXPECT_EQ(g->checkStar("400101"), 1);
    EXPECT_EQ(g->checkDrop("400101"), 1);
    EXPECT_EQ(g->checkTreasure(4), 1);
    // Star 400101 is one of the 33 keys a new save already has, so that count stays. Drop 400101
    // is not among the 14 prepared ones and is added, which makes 15.
    EXPECT_EQ(shape(readSave()),
              "EVENTSWITCH:100/1 TICKET:7/1 ENTER_AREA:22/1 STAR:33/1 TREASURE:5/1 DROP:15/1 ");
}

TEST_F(GameManagerSave, StarAndDropKeysUseTheMapCodeAndTwoDigits) {
    GameManager* g = gm();
    g->gateway = "400050";
    g->setStar(5);
    g->setStar(10);
    g->setDrop(1);
    EXPECT_EQ(g->checkStar("400005"), 1);
    EXPECT_EQ(g->checkStar("400010"), 1);
    // A plain number refers to the current map, here 4000, so this is the same star as "400005".
    EXPECT_EQ(g->checkStar(5), 1);
    EXPECT_EQ(g->checkDrop("400001"), 1);
    EXPECT_EQ(g->checkStar("499999"), 0);  // absent key
    // On another map the same number 5 means another key, which is not set.
    g->gateway = "000022";
    EXPECT_EQ(g->checkStar(5), 0);
}

TEST_F(GameManagerSave, EveryWriteKeepsThePreviousSaveAsBackup) {
    GameManager* g = gm();
    g->setEvSwitch(0, 1);
    g->saveGameData();
    g->setEvSwitch(1, 3);
    g->saveGameData();
    // The second save moved the first one to the backup, so the backup has one switch set and the
    // current file two.
    auto backup = eng::readPlist(savePath() + ".bak");
    ASSERT_TRUE(backup.ok());
    EXPECT_EQ(shape(*backup),
              "EVENTSWITCH:100/1 TICKET:7/0 ENTER_AREA:22/0 STAR:33/0 TREASURE:5/0 DROP:14/0 ");
    EXPECT_EQ(shape(readSave()),
              "EVENTSWITCH:100/2 TICKET:7/0 ENTER_AREA:22/0 STAR:33/0 TREASURE:5/0 DROP:14/0 ");
}

TEST_F(GameManagerSave, DamagedSaveIsMovedAsideAndTheBackupLoaded) {
    struct Case {
        const char* what;
        std::string text;
    };
    // The first two texts cannot be parsed. The third is well formed, but its root is an array
    // where a dictionary is needed, and it must be treated as damaged too.
    const Case cases[] = {
        {"garbage", "this is not a property list"},
        {"truncated",
         "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>EVENTSWITCH</key><array><str"},
        {"wrong root",
         "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><string>1</string></array></plist>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case expects the name .bad-1, so the file set aside by the case before must be
        // gone.
        wipe();
        gm()->setEvSwitch(5, 1);
        // After one save the backup would still be the fresh one without switch 5. The second save
        // pushes the good one into the backup, which is what the restart has to find.
        gm()->saveGameData();  // the good save
        gm()->saveGameData();  // ... now also the backup
        writeFile("savedata.udy", c.text);

        restart();
        GameManager* g = gm();
        EXPECT_EQ(g->checkEvSwitch(5), 1) << "backup progress loaded";
        auto aside = eng::Files::read(savePath() + ".bad-1");
        ASSERT_TRUE(aside);
        EXPECT_EQ(aside.bytes, c.text) << "moved aside unchanged";
        EXPECT_EQ(logLines("moved to " + savePath() + ".bad-1; loaded backup").size(), 1u);
        // The main file has been written again from the backup, so the next start does not meet
        // the damage a second time.
        EXPECT_EQ(shape(readSave()),
                  "EVENTSWITCH:100/1 TICKET:7/0 ENTER_AREA:22/0 STAR:33/0 TREASURE:5/0 DROP:14/0 ");
    }
}

TEST_F(GameManagerSave, DamagedSaveWithoutBackupStartsANewGameAndKeepsEveryBadFile) {
    gm();
    // The name .bad-1 is taken, so the new damaged file must become .bad-2 and leave the older one
    // as it was.
    writeFile("savedata.udy.bad-1", "an older damaged save");
    writeFile("savedata.udy", "<plist version=\"1.0\"><dict>");
    // With no backup left, the restart has nothing to fall back on and must begin a new game.
    std::filesystem::remove(savePath() + ".bak");

    restart();
    GameManager* g = gm();
    EXPECT_EQ(logLines("no usable backup; starting a new game").size(), 1u);
    EXPECT_EQ(logLines("NEW DATA").size(), 1u);
    EXPECT_EQ(g->checkEvSwitch(0), 0);
    EXPECT_EQ(eng::Files::read(savePath() + ".bad-1").bytes, "an older damaged save");
    EXPECT_EQ(eng::Files::read(savePath() + ".bad-2").bytes, "<plist version=\"1.0\"><dict>");
    EXPECT_EQ(shape(readSave()),
              "EVENTSWITCH:100/0 TICKET:7/0 ENTER_AREA:22/0 STAR:33/0 TREASURE:5/0 DROP:14/0 ");
}

TEST_F(GameManagerSave, ShortAndMissingEntriesArePadded) {
    // An older save: 60 event switches, six ticket slots, two stars, no drops at all.
    std::string xml = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>EVENTSWITCH</key><array>";
    // The last of the 60 switches is the one set. Finding it at index 59 afterwards shows that
    // padding is added behind the old entries and does not shift them.
    for (int i = 0; i < 60; ++i) xml += i == 59 ? "<string>1</string>" : "<string>0</string>";
    xml += "</array><key>TICKET</key><array>";
    for (int i = 0; i < 6; ++i) xml += "<string>1</string>";
    xml +=
        "</array><key>ENTER_AREA</key><array/><key>STAR</key><dict><key>400101</key><string>1</string>"
        "<key>900101</key><string>0</string></dict><key>TREASURE</key><array><string>1</string></array>"
        "</dict></plist>";
    // The first start writes a save of its own, so it must run before the old save is put in its
    // place.
    gm();
    writeFile("savedata.udy", xml);

    restart();
    GameManager* g = gm();
    EXPECT_EQ(g->eventSwitches.size(), 100u);
    EXPECT_EQ(g->checkEvSwitch(59), 1);
    EXPECT_EQ(g->checkEvSwitch(99), 0);
    EXPECT_EQ(g->checkTicket(5), 1);
    EXPECT_EQ(g->checkTicket(6), 0);
    EXPECT_EQ(g->checkStar("400101"), 1);
    EXPECT_EQ(g->stars.size(), 33u);
    EXPECT_EQ(g->drops.size(), 14u);
    EXPECT_EQ(logLines("save data padded").size(), 1u);
    g->saveGameData();
    // Old values survive and the gaps are filled with "0": 60 switches become 100, six tickets
    // seven. The star count is 33 and not 35, because both old keys are among the prepared ones.
    EXPECT_EQ(shape(readSave()),
              "EVENTSWITCH:100/1 TICKET:7/6 ENTER_AREA:22/0 STAR:33/1 TREASURE:5/1 DROP:14/0 ");
}

TEST_F(GameManagerSave, IndexesOutsideTheirArraysReadZeroAndWriteNothing) {
    GameManager* g = gm();
    struct Case {
        const char* what;
        // Lambdas without captures convert to plain function pointers, so the manager is passed in
        // as an argument.
        int (*check)(GameManager*);
        void (*set)(GameManager*);
    };
    // The indexes lie just past the end or at -1. For stars the limit tried is 100, the first
    // number that does not fit the two digits of a key.
    const Case cases[] = {
        {"event switch", [](GameManager* m) { return m->checkEvSwitch(100); },
         [](GameManager* m) { m->setEvSwitch(100, 1); }},
        {"event switch", [](GameManager* m) { return m->checkEvSwitch(-1); },
         [](GameManager* m) { m->setEvSwitch(-1, 1); }},
        {"ticket", [](GameManager* m) { return m->checkTicket(7); }, [](GameManager* m) { m->setTicket(7); }},
        {"treasure", [](GameManager* m) { return m->checkTreasure(5); },
         [](GameManager* m) { m->setTreasure(5); }},
        {"entered area", [](GameManager* m) { return m->checkEnterAreas(22); },
         [](GameManager* m) { m->setEnterAreas(22); }},
        {"star", [](GameManager* m) { return m->checkStar(100); }, [](GameManager* m) { m->setStar(100); }},
        {"drop", [](GameManager* m) { return m->checkDrop(-1); }, [](GameManager* m) { m->setDrop(-1); }},
    };
    // SAVENO is left out because the two trees compared lie on either side of a save, and just the
    // progress has to match.
    auto progress = [&] {  // the file without its save number
        eng::PValue root = readSave();
        root.dict().erase("SAVENO");
        return root;
    };
    eng::PValue before = progress();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Counted before the calls, as both event switch cases log under the same words and
        // earlier lines are still there.
        size_t logged = logLines(c.what).size();
        EXPECT_EQ(c.check(g), 0);
        c.set(g);
        EXPECT_EQ(logLines(c.what).size(), logged + 2) << "one line for the read, one for the write";
    }
    // A write that slipped through to memory would reach the file here and make the comparison
    // fail.
    g->saveGameData();
    EXPECT_EQ(progress(), before);
}

TEST_F(GameManagerSave, FreeModeSavesTheCollectionButNeverTheProgress) {
    GameManager* g = gm();
    g->setEvSwitch(3, 2);
    g->saveGameData();
    // From here on the changes to the position and the switches belong to free mode and must not
    // reach the file, while the star must.
    g->freeMode = 1;
    g->gateway = "400050";
    g->setEvSwitch(3, 0);
    g->setEvSwitch(40, 1);
    g->setStar(2);
    g->saveCollectionData();
    g->saveGameData();

    eng::PValue file = readSave();
    // Switch 3 keeps the 2 saved before free mode, although it is 0 in memory, and switch 40 was
    // not written. Star 2 on map 4000 is found under 400002.
    EXPECT_EQ(file.find("EVENTSWITCH")->array()[3].str(), "2");
    EXPECT_EQ(file.find("EVENTSWITCH")->array()[40].str(), "0");
    EXPECT_EQ(file.find("STAR")->find("400002")->str(), "1");
    EXPECT_EQ(file.find("SETTINGS")->find("GATEWAY")->str(), "300050");

    // Reloading ends free mode and brings back the saved position and switches; the star stays,
    // since it is in the file.
    g->reloadSaveData();
    EXPECT_EQ(g->freeMode, 0);
    EXPECT_EQ(g->gateway, "300050");
    EXPECT_EQ(g->checkEvSwitch(3), 2);
    EXPECT_EQ(g->checkEvSwitch(40), 0);
    EXPECT_EQ(g->checkStar("400002"), 1);
}

TEST_F(GameManagerSave, NewGameKeepsTheCollectionUnlessItIsResetToo) {
    GameManager* g = gm();
    g->gateway = "400050";
    g->direct = 3;
    g->setEvSwitch(0, 1);
    g->setTicket(2);
    g->setStar(1);
    g->setTreasure(0);
    g->setDrop(1);
    g->saveGameData();

    // Writes the file itself. Switches and tickets go back to 0, while the star, the treasure and
    // the drop stay set. The drop count is still 14 here because 400001 is a prepared key.
    g->resetGameData();
    EXPECT_EQ(g->gateway, "300050");
    EXPECT_EQ(g->direct, 1);
    EXPECT_EQ(shape(readSave()),
              "EVENTSWITCH:100/0 TICKET:7/0 ENTER_AREA:22/0 STAR:33/1 TREASURE:5/1 DROP:14/1 ");

    g->resetCollectionData();
    EXPECT_EQ(shape(readSave()),
              "EVENTSWITCH:100/0 TICKET:7/0 ENTER_AREA:22/0 STAR:33/0 TREASURE:5/0 DROP:14/0 ");
}

TEST_F(GameManagerSave, AStoredPositionThatIsNoMapNumberFallsBackToTheStart) {
    // The position is hand-edited in both places that keep it: the settings and the save's copy.
    gm();
    // A position is accepted here when it is six digits. "40010" is one short, and "4001a1" has
    // the right length but holds a letter; both give the start position 300050.
    const std::pair<const char*, const char*> cases[] = {{"400101", "400101"},
                                                         {"", "300050"},
                                                         {"40010", "300050"},
                                                         {"../../x", "300050"},
                                                         {"4001a1", "300050"}};
    for (auto [stored, used] : cases) {
        SCOPED_TRACE(stored);
        ASSERT_TRUE(eng::writePlist(path("settings.plist"), eng::PDict{{"GATEWAY", stored}}).ok());
        eng::PValue save = readSave();
        save.dict()["SETTINGS"].dict()["GATEWAY"] = stored;
        ASSERT_TRUE(eng::writePlist(savePath(), save).ok());
        restart();
        EXPECT_EQ(gm()->gateway, used);
        // The position is checked once after the start and again after a reload, so both ways of
        // loading it have to apply the rule.
        gm()->reloadSaveData();
        EXPECT_EQ(gm()->gateway, used);
    }
}
