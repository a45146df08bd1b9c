// The tower's light switches and the black switch: the remap each unpressed switch puts on its floor, the
// press that clears it, the waits of a first and a last press, the 2F gate, free mode.
#include "game/MiniMapLayer.h"
#include "module/objects/puzzle_env.h"
#include "objects/LightSwitches.h"
#include "objects/RaisableBlock.h"

namespace {

using eng::Direction;

struct Floor {
    const char* name;
    int eventNo;
    int mode;
    Direction walksRight;  // the key that moves the player right under the floor's remap
};
constexpr Floor kFloors[] = {{"hikariSwtb2", 52, 1, Direction::Left},
                             {"hikariSwtb1", 53, 2, Direction::Left},
                             {"hikariSwt1f", 54, 3, Direction::Up},
                             {"hikariSwt2f", 55, 4, Direction::Up}};

class LightSwitchTest : public PuzzleTest {};

}  // namespace

TEST_F(LightSwitchTest, AnUnpressedSwitchRemapsItsFloorUntilPressed) {
    for (const Floor& f : kFloors) {
        SCOPED_TRACE(f.name);
        clearSwitches();
        startOpen();
        auto s = build(f.name, "", 6, 5);
        ASSERT_TRUE(placed(s.get()));
        EXPECT_EQ(player()->fakeKeyMode, f.mode);
        markSounds();
        step(f.walksRight);  // onto the switch, right of the player
        EXPECT_EQ(player()->position(), cell(6, 5));
        EXPECT_EQ(player()->fakeKeyMode, 0);
        EXPECT_EQ(gm()->checkEvSwitch(f.eventNo), 1);
        EXPECT_TRUE(s->isFrame("switch_on.png"));
        EXPECT_EQ(sounds(), std::vector<std::string>{"switch.wav"});
        EXPECT_EQ(player()->waitCount, 30);  // a first press
        // Pressed: the next visit neither places it nor remaps.
        startOpen();
        auto again = build(f.name, "", 6, 5);
        EXPECT_FALSE(placed(again.get()));
        EXPECT_EQ(player()->fakeKeyMode, 0);
    }
}

TEST_F(LightSwitchTest, TheLastOfTheFourHoldsTheLongerAndSucceedsOnAnyFloor) {
    for (const Floor& last : kFloors) {
        SCOPED_TRACE(last.name);
        clearSwitches();
        for (const Floor& f : kFloors)
            if (&f != &last) gm()->setEvSwitch(f.eventNo, 1);
        startOpen();
        auto s = build(last.name, "", 5, 5);
        markSounds();
        s->stamp();
        EXPECT_EQ(sounds(), (std::vector<std::string>{"switch.wav", "success.wav"}));
        EXPECT_EQ(player()->waitCount, 100);
        s->stamp();  // pressed: nothing more
        EXPECT_EQ(sounds().size(), 2u);
    }
}

TEST_F(LightSwitchTest, The2FGateLowersOnlyWhenItsSwitchIsTheLast) {
    startOpen();
    auto first = build("hikariSwt2f", "", 17, 10);
    auto gate = all<BlueBlock>();
    ASSERT_EQ(gate.size(), 5u);
    for (size_t i = 0; i < gate.size(); ++i) EXPECT_EQ(gate[i]->position(), cell(12, 10 - int(i)));
    first->stamp();
    frames(150);
    for (BlueBlock* b : gate) EXPECT_TRUE(b->isRaised()) << "pressed first: raised for this visit";
    // The next visit: pressed, so the gate comes up lowered and the switch is absent.
    startOpen();
    auto later = build("hikariSwt2f", "", 17, 10);
    EXPECT_FALSE(placed(later.get()));
    for (BlueBlock* b : all<BlueBlock>()) EXPECT_FALSE(b->isRaised());

    clearSwitches();
    for (int n : {52, 53, 54}) gm()->setEvSwitch(n, 1);
    startOpen();
    auto lastOne = build("hikariSwt2f", "", 17, 10);
    lastOne->stamp();
    markSounds();
    frames(99);
    for (BlueBlock* b : all<BlueBlock>()) EXPECT_TRUE(b->isRaised());
    frames(1);
    EXPECT_EQ(sounds(), std::vector<std::string>{"block.wav"});
    for (BlueBlock* b : all<BlueBlock>()) EXPECT_FALSE(b->isRaised());
}

TEST_F(LightSwitchTest, InFreeModeNoneIsPlacedAndNoKeyIsRemapped) {
    gm()->freeMode = 1;
    startOpen();
    for (const char* name : {"hikariSwtb2", "hikariSwtb1", "hikariSwt1f", "hikariSwt2f", "blackSwt"})
        EXPECT_FALSE(placed(build(name, "", 6, 5).get())) << name;
    EXPECT_EQ(player()->fakeKeyMode, 0);
    EXPECT_TRUE(all<BlueBlock>().empty());
}

TEST_F(LightSwitchTest, TheBlackSwitchTurnsOnTheMapButtonAndTheMinimapOnce) {
    gm()->setEvSwitch(3, 2);  // the minimap function is had and used
    gm()->miniMap = 1;
    startOpen();
    scene()->miniMapLayer->setVisible(false);
    auto s = build("blackSwt", "", 5, 5);
    ASSERT_TRUE(placed(s.get()));
    markSounds();
    s->stamp();
    EXPECT_EQ(gm()->checkEvSwitch(24), 1);
    EXPECT_EQ(player()->waitCount, 100);
    EXPECT_EQ(sounds(), (std::vector<std::string>{"switch.wav", "success.wav"}));
    EXPECT_TRUE(s->isFrame("switch_on.png"));
    EXPECT_TRUE(scene()->miniMapLayer->isVisible());
    s->stamp();
    EXPECT_EQ(sounds().size(), 2u);
    startOpen();
    EXPECT_FALSE(placed(build("blackSwt", "", 5, 5).get()));
}
