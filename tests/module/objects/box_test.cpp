// Treasure boxes by code and content, unknown codes and empty boxes, the box switch and its dropped box, and
// the statue that queues the walk into the ending.
#include "objects/Box.h"

#include "engine/audio.h"
#include "game/MiniMapLayer.h"
#include "item_env.h"
#include "objects/Dia.h"

using BoxTest = ItemTest;

TEST_F(BoxTest, EachBoxOpensOnceAndHandsOutItsItem) {
    struct Case {
        const char* code;
        int eventSwitch;
        const char* content;
        const char* image;
    };
    const Case cases[] = {
        {"18", 18, "DarkBlueTicket", "kippu_db.png"}, {"20", 20, "Boots", "boots.png"},
        {"35", 35, "MapItem", "mapItem.png"},         {"36", 36, "GreenTicket", "kippu_g.png"},
        {"47", 47, "Shovel", "shavel.png"},           {"2000", 22, "OrangeTicket", "kippu_o.png"},
        {"8000", 51, "GrayTicket", "kippu_h.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        startOpen();
        auto box = put("box", c.code, 3, 3);
        ASSERT_TRUE(placed(box.get()));
        EXPECT_TRUE(box->isFrame("tbox.png"));
        EXPECT_EQ(box->collisionFlg, 1);
        placePlayer(3, 4);
        const int switches = played("switch.wav");
        hold(eng::Direction::Down, 1);
        EXPECT_EQ(player()->position(), cell(3, 4));  // the box stops the step
        EXPECT_TRUE(box->isFrame("tbox_o.png"));
        EXPECT_EQ(gm()->checkEvSwitch(c.eventSwitch), 1);
        EXPECT_EQ(played("switch.wav"), switches + 1);
        SDObject* item = first(c.content);
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->isFrame(c.image));
        EXPECT_EQ(item->zOrder(), 14);
        EXPECT_FALSE(windowText().empty());
        closeWindow();
        EXPECT_EQ(first(c.content), nullptr);
        frames(40);
        hold(eng::Direction::Down, 1);  // an open box gives nothing more
        EXPECT_EQ(played("switch.wav"), switches + 1);
        // Next visit: the box stands open.
        startOpen();
        EXPECT_TRUE(put("box", c.code, 3, 3)->isFrame("tbox_o.png"));
    }
}

TEST_F(BoxTest, ABoxHandsOutItsItemEvenWhenItsSlotIsHeldAlready) {
    gm()->setTicket(0);  // the yellow-green ticket holds slot 0
    startOpen();
    auto box = put("box", "18", 3, 3);
    box->knock();
    SDObject* ticket = first("DarkBlueTicket");
    ASSERT_NE(ticket, nullptr);
    EXPECT_EQ(ticket->parent(), scene()->tileMap);
    EXPECT_TRUE(ticket->isFrame("kippu_db.png"));
    EXPECT_EQ(windowText(), "Got a \"DarkBlue Ticket\" !!");
}

TEST_F(BoxTest, UnknownCodesAndEmptyBoxesAreLoggedAndPlayGoesOn) {
    startOpen();
    // Code 999 stands open for show.
    auto open = put("box", "999", 1, 1);
    EXPECT_TRUE(open->isFrame("tbox_o.png"));
    EXPECT_EQ(static_cast<Box*>(open.get())->opened, 1);
    // A code no box has: logged, box 0, which the opening set, so it stands open.
    auto unknown = put("box", "5003", 2, 2);
    EXPECT_EQ(logLines("Assert failed: NOTHING BOX EVENT").size(), 1u);
    EXPECT_TRUE(unknown->isFrame("tbox_o.png"));
    // Before the opening it is closed; opening it finds no content: logged, the box stays open and empty.
    gm()->setEvSwitch(0, 0);
    auto empty = put("box", "5003", 4, 4);
    EXPECT_TRUE(empty->isFrame("tbox.png"));
    const size_t objects = scene()->objects.size();
    empty->knock();
    EXPECT_EQ(logLines("Assert failed: NO SET BOX").size(), 1u);
    EXPECT_TRUE(empty->isFrame("tbox_o.png"));
    EXPECT_EQ(scene()->objects.size(), objects);
    EXPECT_EQ(window(), nullptr);
    empty->knock();
    EXPECT_EQ(logLines("Assert failed: NO SET BOX").size(), 1u);
    // Not placed in free mode.
    gm()->freeMode = 1;
    EXPECT_FALSE(placed(put("box", "18", 5, 5).get()));
}

TEST_F(BoxTest, TheBoxSwitchDropsTheBootsBoxFourCellsBelowOnce) {
    startOpen();
    auto sw = put("tbox_swt", "", 3, 6);
    ASSERT_TRUE(placed(sw.get()));
    EXPECT_TRUE(sw->isFrame("switch_off.png"));
    placePlayer(3, 7);
    step(eng::Direction::Down);
    EXPECT_TRUE(sw->isFrame("switch_on.png"));
    EXPECT_EQ(gm()->checkEvSwitch(19), 1);
    EXPECT_EQ(player()->waitCount, TboxSwitch::kDropFrames);
    EXPECT_EQ(first("Box"), nullptr);
    const int stars = played("star.wav");
    frames(TboxSwitch::kDropFrames + 1);
    SDObject* box = first("Box");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(played("star.wav"), stars + 1);
    frames(10);
    EXPECT_EQ(box->position(), cell(3, 2));
    EXPECT_EQ(box->zOrder(), 14);
    // A second press does nothing.
    step(eng::Direction::Up);
    step(eng::Direction::Down);
    frames(TboxSwitch::kDropFrames + 1);
    int boxes = 0;
    for (const auto& o : scene()->objects) boxes += std::string(o->className()) == "Box";
    EXPECT_EQ(boxes, 1);
    // Next visit: the switch is on and the box stands in place at once.
    startOpen();
    sw = put("tbox_swt", "", 3, 6);
    EXPECT_TRUE(sw->isFrame("switch_on.png"));
    box = first("Box");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->position(), cell(3, 2));
}

TEST_F(BoxTest, TakingTheStatueQueuesTheLastWalkAndTheEnding) {
    startOpen();
    auto dia = put("dia", "", 1, 3);
    ASSERT_TRUE(placed(dia.get()));
    EXPECT_EQ(dia->collisionFlg, 1);
    EXPECT_EQ(dia->zOrder(), 14);
    EXPECT_EQ(dia->children().size(), 2u);  // the statue and its light
    placePlayer(0, 3);
    hold(eng::Direction::Right, 1);
    EXPECT_EQ(gm()->checkEvSwitch(Dia::kTakenSwitch), 1);
    EXPECT_TRUE(dia->isFrame("hachi.png"));
    EXPECT_TRUE(dia->children().empty());
    EXPECT_FALSE(scene()->miniMapLayer->isVisible());
    EXPECT_EQ(eng::engine().audio().musicFile(), "ending.mp3");
    EXPECT_FALSE(eng::engine().audio().musicLoop());
    EXPECT_EQ(windowText(), "Got a \"Holy Dog Statue\" !!");
    closeWindow();
    EXPECT_EQ(scene()->viewAdjustStopped, 1);
    std::vector<int> walk(Dia::kLastWalk, 4);
    walk.push_back(Player::kEndingKey);
    EXPECT_EQ(player()->keyReserv, walk);
    EXPECT_FALSE(placed(dia.get()));

    // Next visit only the empty pedestal stands, solid; walking into it does nothing.
    startOpen();
    dia = put("dia", "", 1, 3);
    EXPECT_TRUE(dia->isFrame("hachibox.png"));
    EXPECT_TRUE(dia->children().empty());
    EXPECT_EQ(dia->collisionFlg, 1);
    dia->knock();
    EXPECT_EQ(window(), nullptr);
}

TEST_F(BoxTest, InFreeModeTheStatueStandsButCannotBeTaken) {
    gm()->freeMode = 1;
    startOpen();
    auto dia = put("dia", "", 1, 3);
    ASSERT_TRUE(placed(dia.get()));
    dia->knock();
    EXPECT_EQ(gm()->checkEvSwitch(Dia::kTakenSwitch), 0);
    EXPECT_EQ(window(), nullptr);
}
