// Ticket gates by slot, orientation and direction, in story and free mode; doors and their keys; the double
// door; the guide arrows.
#include "objects/Gates.h"

#include "item_env.h"

using GatesTest = ItemTest;

namespace {

// Where the player starts to walk into a gate at (3, 3) with each key, and the key.
struct Approach {
    eng::Direction key;
    int col, row, code;
};
// Every start cell is one step short of (3, 3), so one step with the key leads onto the gate: Up
// starts at row 2 and Down at row 4, as rows grow upwards. Codes 1 and 2 are the vertical keys, 3
// and 4 the sideways ones; the test below splits on that.
constexpr Approach kApproaches[] = {{eng::Direction::Up, 3, 2, 1},
                                    {eng::Direction::Down, 3, 4, 2},
                                    {eng::Direction::Left, 4, 3, 3},
                                    {eng::Direction::Right, 2, 3, 4}};

}  // namespace

// Runs each case from all four sides on a newly started map. A gate whose name ends in _x gives
// way to Up and Down, one in _y or _ys to Left and Right, and only if the ticket or free mode
// allows it.
TEST_F(GatesTest, AGateOpensAcrossItsWayWithTheTicketOfItsSlot) {
    struct Case {
        const char* param;
        int slot;  // the ticket slot held, -1 none
        int freeMode;
        bool opensUpDown, opensSideways;
    };
    const Case cases[] = {
        {"orange_x", 1, 0, true, false},    {"brown_y", 1, 0, false, true},  {"dblue_ys", 0, 0, false, true},
        {"ygreen_y", 0, 0, false, true},  // the dark blue ticket opens the yellow-green gate
        {"blue_x", 4, 0, true, false},    // as the boots do the blue one
        {"gray_x", 3, 0, true, false},      {"yellow_x", 3, 0, true, false}, {"green_x2", 2, 0, true, false},
        {"red_ys", 2, 0, false, true},      {"pink_x", 5, 0, true, false},   {"purple_y", 6, 0, false, true},
        {"green_x", 1, 0, false, false},  // the wrong slot
        {"red2_y", 2, 0, false, false},     {"red2_ys", -1, 1, false, true}, {"orange_x", -1, 1, true, false},
        {"purple_ys", -1, 0, false, false},
    };
    for (const Case& c : cases)
        for (const Approach& a : kApproaches) {
            SCOPED_TRACE(std::string(c.param) + " slot " + std::to_string(c.slot) + " free " +
                         std::to_string(c.freeMode) + " key " + std::to_string(a.code));
            // The tickets outlive startOpen, so one left from the case before could open this gate
            // and hide a wrong slot.
            for (std::string& t : gm()->tickets) t = "0";
            if (c.slot >= 0) gm()->setTicket(c.slot);
            gm()->freeMode = c.freeMode;
            startOpen();
            auto gate = put("gate", c.param, 3, 3);
            ASSERT_TRUE(placed(gate.get()));
            placePlayer(a.col, a.row);
            // The count runs on through all the cases, so only its growth during this one step
            // tells whether the gate sounded.
            const int sounds = played("gate.wav");
            hold(a.key, 1);
            // For example, orange_x with slot 1 opens for codes 1 and 2 and stays shut for 3 and
            // 4.
            const bool opens = a.code <= 2 ? c.opensUpDown : c.opensSideways;
            // The step itself is refused either way.
            EXPECT_EQ(player()->position(), cell(a.col, a.row));
            EXPECT_EQ(placed(gate.get()), !opens);
            EXPECT_EQ(played("gate.wav"), sounds + (opens ? 1 : 0));
            if (!opens) continue;
            // The local pointer still holds the gate, so it can be asked for its parent after it
            // has left the scene.
            EXPECT_EQ(gate->parent(), nullptr);
            EXPECT_EQ(player()->waitCount, 10);
            // The wait of 10 set by the opening has to run out before the player can take the step
            // into the freed cell.
            frames(10);
            step(a.key);
            EXPECT_EQ(player()->position(), cell(3, 3));
        }
}

TEST_F(GatesTest, GatesAreClosedAgainOnTheNextVisit) {
    gm()->setTicket(1);
    startOpen();
    auto gate = put("gate", "orange_x", 3, 3);
    placePlayer(3, 2);
    hold(eng::Direction::Up, 1);
    EXPECT_FALSE(placed(gate.get()));
    // The ticket is still held here, so the gate's return shows that the opening itself is not
    // remembered.
    startOpen();
    EXPECT_TRUE(placed(put("gate", "orange_x", 3, 3).get()));
}

TEST_F(GatesTest, InitGateGivesEachOrientationItsPicture) {
    startOpen();
    struct Case {
        int orientation;
        const char* image;
        int tall;
    };
    // Orientations 0, 1 and 2 stand for the name endings _x, _y and _ys; only the two sideways
    // ones are tall.
    for (const Case& c : {Case{0, "gatex_b.png", 0}, Case{1, "gatey_b.png", 1}, Case{2, "gateys_b.png", 1}}) {
        auto gate = eng::make<Gate_Blue>();
        gate->initGate(c.orientation);
        EXPECT_TRUE(gate->isFrame(c.image)) << c.image;
        EXPECT_EQ(gate->tallFlg, c.tall);
        EXPECT_EQ(gate->collisionFlg, 1);
        EXPECT_EQ(gate->drawLayerFlg, 1);
    }
    // A colour without that orientation takes its first gate and says so.
    auto yellow = eng::make<Gate_Yellow>();
    yellow->initGate(1);
    EXPECT_TRUE(yellow->isFrame("gatex_y.png"));
    EXPECT_EQ(logLines("gate \"yellow_y\" does not exist").size(), 1u);
}

TEST_F(GatesTest, ADoorOpensOnceItsKeyWasTakenAndNeverComesBack) {
    struct Case {
        const char* code;
        // The switch holds the door's whole state: 0 without the key, 1 with the key taken, 2 once
        // opened.
        int eventSwitch;
    };
    for (const Case& c : {Case{"4003", 31}, Case{"2001", 33}}) {
        SCOPED_TRACE(c.code);
        gm()->setEvSwitch(c.eventSwitch, 0);
        startOpen();
        auto door = put("door", c.code, 3, 3);
        ASSERT_TRUE(placed(door.get()));
        EXPECT_TRUE(door->isFrame("door.png"));
        placePlayer(3, 2);
        hold(eng::Direction::Up, 1);  // no key: shut, nothing changes
        EXPECT_TRUE(placed(door.get()));
        EXPECT_EQ(gm()->checkEvSwitch(c.eventSwitch), 0);
        frames(20);
        // Set while the door already stands, so the door has to read its switch when walked into,
        // not just when it is placed.
        gm()->setEvSwitch(c.eventSwitch, 1);  // the key taken
        hold(eng::Direction::Up, 1);
        EXPECT_FALSE(placed(door.get()));
        // The 2 is what keeps the door away after the next startOpen.
        EXPECT_EQ(gm()->checkEvSwitch(c.eventSwitch), 2);
        EXPECT_EQ(player()->waitCount, 10);
        EXPECT_EQ(logLines("set :" + std::to_string(c.eventSwitch)).size(), 1u);
        startOpen();
        EXPECT_FALSE(placed(put("door", c.code, 3, 3).get()));
    }
    gm()->freeMode = 1;
    // The loop left switch 31 at 0 or 2 depending on its last write; back at 0, only free mode can
    // explain the missing door.
    gm()->setEvSwitch(31, 0);
    startOpen();
    EXPECT_FALSE(placed(put("door", "4003", 3, 3).get()));
}

TEST_F(GatesTest, TheDoubleDoorOpensAsAWholeOnceThePuzzleIsSolved) {
    startOpen();
    auto left = put("door_3001", "", 3, 3);
    ASSERT_TRUE(placed(left.get()));
    // The factory hands out the left half alone; the right one, a column further, is reached
    // through it.
    auto* right = static_cast<Door3001*>(left.get())->otherHalf;
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(right->position(), cell(4, 3));
    EXPECT_EQ(right->collisionFlg, 1);
    // Below the right half, so the walk into it must also open the left one.
    placePlayer(4, 2);
    hold(eng::Direction::Up, 1);  // not solved: both stay
    // Five items of the map plus the two halves.
    EXPECT_EQ(scene()->objects.size(), 7u);
    frames(20);
    gm()->setEvSwitch(Door3001::kSwitch, 1);
    hold(eng::Direction::Up, 1);
    EXPECT_EQ(gm()->checkEvSwitch(Door3001::kSwitch), 2);
    EXPECT_FALSE(placed(left.get()));
    // The right half is known only by a plain pointer that may dangle once it is removed, so the
    // count speaks for it.
    EXPECT_EQ(scene()->objects.size(), 5u);  // the map's five items
    // Next visit neither half is placed.
    startOpen();
    put("door_3001", "", 3, 3);
    EXPECT_EQ(scene()->objects.size(), 5u);
}

TEST_F(GatesTest, GuideArrowsBlinkOnceTheOpeningWasSeenUntilTheirSwitch) {
    struct Case {
        const char* name;
        int hideSwitch;
        const char* image;
    };
    for (const Case& c : {Case{"guide_onGreenTicket", 2, "arrowGuide_x.png"},
                          Case{"guide_onGreenTicketY", 5, "arrowGuide_y.png"}}) {
        SCOPED_TRACE(c.name);
        // Switch 0 records that the opening was seen. The first round leaves it at 1, which would
        // make the second arrow blink too early.
        gm()->setEvSwitch(0, 0);
        gm()->setEvSwitch(c.hideSwitch, 0);
        startOpen();
        auto guide = put(c.name, "", 8, 8);
        ASSERT_TRUE(placed(guide.get()));
        EXPECT_TRUE(guide->isFrame(c.image));
        EXPECT_FALSE(guide->isVisible());
        // Longer than the 60 frames sampled below, in which a blinking arrow does show, so this is
        // no mere dark phase.
        frames(90);
        EXPECT_FALSE(guide->isVisible());
        gm()->setEvSwitch(0, 1);
        int shown = 0;
        // Each round runs one frame, then adds 1 if the arrow is visible; a total strictly between
        // 0 and 60 proves both phases.
        for (int i = 0; i < 60; ++i) frames(1), shown += guide->isVisible();
        EXPECT_GT(shown, 0);
        EXPECT_LT(shown, 60);
        guide->checkVisible();  // far from the player, but never culled
        gm()->setEvSwitch(c.hideSwitch, 1);
        // The hiding switch is checked on a new visit, where the arrow is not placed at all.
        startOpen();
        EXPECT_FALSE(placed(put(c.name, "", 8, 8).get()));
    }
}
