// Collectible items: the held items' table (swords, boots, shovel, tickets) by record and mode, keys and mini
// keys, drops, crystals and stars with what they save, and a map left and entered again after the pick-ups.
#include "objects/Items.h"

#include <filesystem>

#include "item_env.h"
#include "objects/HeldItems.h"
#include "objects/Star.h"
#include "state/SDData.h"
#include "state/SaveData.h"

using ItemsTest = ItemTest;

namespace {

// The save file as it is on disk now.
SaveData onDisk(const std::string& dir) {
    std::optional<SaveData> d = SaveFile(dir + "/savedata.udy").load();
    return d ? *d : SaveData{};
}

}  // namespace

TEST_F(ItemsTest, HeldItemsArePlacedUntilHeldAndRecordTheirSlotOrLevel) {
    struct Case {
        const char* name;
        int sword;     // sword level before
        int heldSlot;  // a ticket slot held before, -1 none
        int freeMode;
        bool placed;
        int gainsSlot;  // slot set by the pick-up, -1 for a sword
        int swordAfter;
        const char* image;
    };
    const Case cases[] = {
        {"g_sword", 0, -1, 0, true, -1, 1, "sword_g.png"},
        {"g_sword", 1, -1, 0, false, -1, 1, "sword_g.png"},
        {"r_sword", 1, -1, 0, true, -1, 2, "sword_r.png"},
        {"g_sword", 2, -1, 0, false, -1, 2, "sword_g.png"},  // with level 2 only the black sword is placed
        {"r_sword", 2, -1, 0, false, -1, 2, "sword_r.png"},
        {"b_sword", 2, -1, 0, true, -1, 3, "sword_b.png"},
        {"b_sword", 0, -1, 1, false, -1, 0, "sword_b.png"},
        {"g_ticket", 0, -1, 0, true, 2, 0, "kippu_g.png"},
        {"r_ticket", 0, 2, 0, false, 2, 0, "kippu_r.png"},  // green and red share slot 2
        {"k_ticket", 0, -1, 0, true, 0, 0, "kippu_k.png"},
        {"br_ticket", 0, -1, 0, true, 1, 0, "kippu_t.png"},
        {"y_ticket", 0, -1, 0, true, 3, 0, "kippu_y.png"},
        {"b_ticket", 0, 4, 0, false, 4, 0, "kippu_b.png"},  // the boots hold slot 4
        {"b_ticket", 0, -1, 0, true, 4, 0, "kippu_b.png"},
        {"p_ticket", 0, -1, 0, true, 5, 0, "kippu_p.png"},
        {"pr_ticket", 0, -1, 0, true, 6, 0, "kippu_m.png"},
        {"pr_ticket", 0, -1, 1, false, 6, 0, "kippu_m.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " sword " + std::to_string(c.sword) + " slot " +
                     std::to_string(c.heldSlot) + " free " + std::to_string(c.freeMode));
        for (std::string& t : gm()->tickets) t = "0";
        if (c.heldSlot >= 0) gm()->setTicket(c.heldSlot);
        gm()->sword = c.sword;
        gm()->freeMode = c.freeMode;
        startOpen();
        eng::Ptr<SDObject> o = put(c.name, "", 1, 1);
        ASSERT_NE(o, nullptr);
        EXPECT_TRUE(o->isFrame(c.image));
        EXPECT_EQ(placed(o.get()), c.placed);
        EXPECT_EQ(o->parent() == scene()->tileMap, c.placed);
        if (!c.placed) continue;
        const int before = played("item.wav");
        placePlayer(1, 2);
        step(eng::Direction::Down);
        EXPECT_EQ(played("item.wav"), before + 1);
        EXPECT_EQ(gm()->swordLevel(), c.swordAfter);
        if (c.gainsSlot >= 0) {
            EXPECT_EQ(gm()->checkTicket(c.gainsSlot), 1);
        }
        EXPECT_EQ(player()->direction, 1);
        closeWindow();
        EXPECT_FALSE(placed(o.get()));
        EXPECT_EQ(o->parent(), nullptr);
    }
}

TEST_F(ItemsTest, ATakenSwordNeverLowersTheLevelAndABoxItemShowsThoughHeld) {
    startOpen();
    gm()->sword = 3;
    auto sword = eng::make<GreenSword>();
    sword->setPosition(cell(1, 1));
    sword->initSDObject();
    EXPECT_EQ(sword->doNotPlace, 1);
    // Held already, yet it has its picture and text for a box to hand out.
    EXPECT_TRUE(sword->isFrame("sword_g.png"));
    EXPECT_EQ(sword->firstMessage, "Got a \"Green Sword\" !!");
    scene()->tileMap->addChild(sword, 14);
    sword->stamp();
    EXPECT_EQ(gm()->swordLevel(), 3);
}

TEST_F(ItemsTest, PickUpTextsInBothLanguages) {
    struct Case {
        const char* lang;
        const char* name;
        const char* param;
        const char* first;
        std::optional<std::string> second;
    };
    const Case cases[] = {
        {"en", "g_sword", "", "Got a \"Green Sword\" !!", "You can destroy srime !"},
        {"ja", "g_sword", "", "『グリーンソード』を手に入れた！", "緑スライムを倒せるようになった！"},
        {"en", "pr_ticket", "", "Got a \"Purple Ticket\" !!", std::nullopt},
        {"ja", "k_ticket", "", "『黄緑の切符』を手に入れた！", std::nullopt},
        {"en", "key", "2000", "Got a \"Key\" !!", std::nullopt},
        {"ja", "key", "2000", "『カギ』を手に入れた！", std::nullopt},
        {"en", "drop", "1", "Got a \"Mini Jewelry\" !!", std::nullopt},
        {"ja", "crystal", "1", "『クリスタル』を手に入れた！", std::nullopt},
        {"en", "minikey", "1", "Got a \"Mini Key\" !!", std::nullopt},
        {"ja", "minikey", "1", "『小さなカギ』を手に入れた！", "もっと集めてみよう"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lang) + " " + c.name);
        eng::device().setLanguage(c.lang);
        startOpen();
        auto* item = dynamic_cast<SDItem*>(put(c.name, c.param, 1, 1).get());
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->firstMessage, c.first);
        EXPECT_EQ(item->secondMessage, c.second);
    }
    // Boots and shovel come only out of boxes; the boots' second line is Japanese only.
    for (const char* lang : {"ja", "en"}) {
        eng::device().setLanguage(lang);
        auto boots = eng::make<Boots>();
        boots->initSDObject();
        EXPECT_EQ(boots->secondMessage.has_value(), std::string(lang) == "ja");
    }
}

TEST_F(ItemsTest, KeysOpenTheirSwitchAndRefreshTheStatus) {
    struct Case {
        const char* code;
        int eventSwitch;
    };
    for (const Case& c : {Case{"2000", 17}, Case{"2001", 33}, Case{"4000", 31}}) {
        SCOPED_TRACE(c.code);
        gm()->setEvSwitch(c.eventSwitch, 0);
        gm()->setEvSwitch(33, 0);
        startOpen();
        auto key = put("key", c.code, 1, 1);
        ASSERT_TRUE(placed(key.get()));
        EXPECT_TRUE(key->isFrame("key.png"));
        key->stamp();
        EXPECT_EQ(gm()->checkEvSwitch(c.eventSwitch), 1);
        closeWindow();
        EXPECT_FALSE(placed(key.get()));
        // The status was built again: the assembled key shows in it.
        EXPECT_EQ(scene()->statusLayer->children().size(), c.eventSwitch == 33 ? 1u : 0u);
        // Taken: not placed again.
        EXPECT_FALSE(placed(put("key", c.code, 2, 2).get()));
    }
    // A code no door knows uses switch 0, which the opening set: never placed.
    startOpen();
    EXPECT_FALSE(placed(put("key", "1234", 1, 1).get()));
}

TEST_F(ItemsTest, TheFifthMiniKeyInAnyOrderAssemblesTheKey) {
    gm()->setEvSwitch(27, 1);  // the search has begun
    startOpen();
    int order[] = {3, 1, 5, 2, 4};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(order[i]);
        auto mini = put("minikey", std::to_string(order[i]).c_str(), 1, 1);
        ASSERT_TRUE(placed(mini.get()));
        const int stars = played("star.wav"), items = played("item.wav");
        mini->stamp();
        // Taken at once, with no rise.
        EXPECT_FALSE(placed(mini.get()));
        EXPECT_EQ(gm()->checkEvSwitch(27 + order[i]), 1);
        if (i == 0) {
            EXPECT_EQ(windowText(), "Got a \"Mini Key\" !!");
            EXPECT_EQ(played("star.wav"), stars + 1);
            closeWindow();
            frames(40);  // the window slides away
        } else if (i < 4) {
            EXPECT_EQ(window(), nullptr);
            EXPECT_EQ(played("star.wav"), stars + 1);
        } else {
            EXPECT_EQ(windowText(), "Got a \"Key\" !!");
            EXPECT_EQ(played("item.wav"), items + 1);
            EXPECT_EQ(gm()->checkEvSwitch(33), 1);
            closeWindow();
        }
    }
    // Mini keys out of range use switch 0: never placed.
    EXPECT_FALSE(placed(put("minikey", "6", 1, 1).get()));
}

TEST_F(ItemsTest, DropsCrystalsAndStarsAreSavedAtOnceAndFlyToTheCollectionButton) {
    startOpen();
    struct Case {
        const char* name;
        const char* param;
        const char* message;
        const char* flier;  // what flies to the button: the piece, or for a star its copy
        std::string (*saved)(const SaveData&);
    };
    const Case cases[] = {
        {"drop", "4", "Got a \"Mini Jewelry\" !!", "Drop",
         [](const SaveData& d) { return d.drops.at("994804"); }},
        {"crystal", "3", "Got a \"Crystal\" !!", "Crystal", [](const SaveData& d) { return d.treasures[3]; }},
        {"star", "2", "\"\"\nChecked in !!", "FakeStar",
         [](const SaveData& d) { return d.stars.at("994802"); }},
    };
    auto flying = [this](const char* flier) {
        int n = 0;
        for (const auto& child : scene()->children()) n += std::string(child->className()) == flier;
        return n;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto o = put(c.name, c.param, 3, 3);
        ASSERT_TRUE(placed(o.get()));
        placePlayer(3, 4);
        step(eng::Direction::Down);
        EXPECT_EQ(windowText(), c.message);
        EXPECT_EQ(c.saved(onDisk(dir_)), "1");
        closeWindow();
        EXPECT_EQ(flying(c.flier), 1);
        frames(90);
        EXPECT_EQ(flying(c.flier), 0);
    }
    // The star stays, lit; the first check-in of all unlocked the collection button.
    auto* star = static_cast<Star*>(scene()->objects.back().get());
    ASSERT_STREQ(star->className(), "Star");
    EXPECT_EQ(star->checked, 1);
    EXPECT_EQ(star->color(), (eng::Color3{255, 255, 255}));
    EXPECT_EQ(gm()->starBtn, 1);
}

TEST_F(ItemsTest, ACheckedStarShowsItsNameWhileStoodOnAndIsNotCountedAgain) {
    gm()->stars["994801"] = "1";
    startOpen();
    auto star = put("star", "1", 3, 3);
    ASSERT_EQ(static_cast<Star*>(star.get())->checked, 1);
    gm()->gateway = "300050";  // the name comes from the map number: star 1 of the first map
    placePlayer(3, 4);
    step(eng::Direction::Down);
    EXPECT_EQ(window(), nullptr);
    frames(20);
    EXPECT_EQ(scene()->messageState, 2);
    EXPECT_EQ(scene()->messageLabel->string(), SDData::getStarName("300050", 1));
    EXPECT_EQ(player()->messageShown, 1);
    step(eng::Direction::Left);
    EXPECT_EQ(player()->messageShown, 0);
    EXPECT_EQ(gm()->stars.at("300001"), "0");  // nothing was checked in
    EXPECT_EQ(gm()->starBtn, 0);
}

TEST_F(ItemsTest, ItemsTakenBeforeLeavingAreGoneOnTheNextVisitAndSavedOnce) {
    startOpen();
    // Along the bottom row: key, drop, crystal, ticket, star; each window closed before the next step.
    for (int col = 1; col <= 6; ++col) {
        step(eng::Direction::Right);
        closeWindow();
        frames(70);
    }
    EXPECT_EQ(player()->position(), cell(6, 0));
    start("994801");  // the map entered again: only the star is on it, checked in
    ASSERT_EQ(scene()->objects.size(), 1u);
    EXPECT_STREQ(scene()->objects[0]->className(), "Star");
    EXPECT_EQ(static_cast<Star*>(scene()->objects[0].get())->checked, 1);
    const SaveData disk = onDisk(dir_);
    EXPECT_EQ(disk.eventSwitches[17], "1");
    EXPECT_EQ(disk.tickets[0], "1");
    EXPECT_EQ(disk.treasures[2], "1");
    EXPECT_EQ(disk.drops.count("994801"), 1u);
    EXPECT_EQ(disk.drops.at("994801"), "1");
    EXPECT_EQ(disk.stars.at("994801"), "1");
}

TEST_F(ItemsTest, FreeModePlacesOnlyStarsDropsAndTheStatue) {
    struct Case {
        const char* name;
        const char* param;
        bool placed;
    };
    const Case cases[] = {
        {"star", "5", true},
        {"drop", "5", true},
        {"dia", "", true},
        {"key", "2000", false},
        {"minikey", "2", false},
        {"g_sword", "", false},
        {"b_ticket", "", false},
        {"box", "2000", false},
        {"tbox_swt", "", false},
        {"crystal", "4", false},
        {"door", "2001", false},
        {"door_3001", "", false},
        {"guide_onGreenTicket", "", false},
    };
    gm()->freeMode = 1;
    startOpen();
    for (const Case& c : cases) {
        eng::Ptr<SDObject> o = put(c.name, c.param, 8, 8);
        ASSERT_NE(o, nullptr) << c.name;
        EXPECT_EQ(placed(o.get()), c.placed) << c.name;
    }
}

TEST_F(ItemsTest, TheMapUnlocksTheWorldMapTheMinimapAndTheGuide) {
    startOpen();
    auto box = put("box", "35", 3, 3);
    box->knock();
    EXPECT_EQ(windowText(), "Got a \"Map\" !!");
    closeWindow();  // two pages
    for (int sw : {2, 3, 4}) EXPECT_EQ(gm()->checkEvSwitch(sw), 1) << sw;
    EXPECT_EQ(first("MapItem"), nullptr);
    EXPECT_NE(
        scene()->buttonLayer->childByTag(GameSceneLayer::kMapBtnTag)->childByTag(GameSceneLayer::kBtnStarTag),
        nullptr);
}
