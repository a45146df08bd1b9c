// The eye block: solid always; once the colour box is opened (switch 18 = 1) a walk up into it clears its
// three floor pieces over 370 frames with the player held; free mode keeps only the block.
#include "module/objects/puzzle_env.h"
#include "objects/EyeBlock.h"

namespace {

using eng::Direction;

class EyeBlockTest : public PuzzleTest {
  protected:
    // The block at (10, 10), the player just below it.
    eng::Ptr<SDObject> startBelowBlock() {
        startOpen();
        auto b = build("eye", "", 10, 10);
        placePlayer(10, 9);
        return b;
    }
};

}  // namespace

TEST_F(EyeBlockTest, WalkingUpIntoItAfterTheBoxClearsThePiecesOneByOne) {
    gm()->setEvSwitch(18, 1);
    auto block = startBelowBlock();
    auto pieces = all<EyeFloor>();
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[0]->position(), cell(9, 8));
    EXPECT_TRUE(pieces[0]->isFrame("eyefloor_top.png"));
    EXPECT_EQ(pieces[2]->position(), cell(9, 6));
    EXPECT_EQ(pieces[2]->collisionFlg, 1);
    markSounds();
    hold(Direction::Up, 1);
    EXPECT_EQ(player()->position(), cell(10, 9)) << "the block is solid";
    EXPECT_EQ(gm()->checkEvSwitch(18), 2);
    EXPECT_TRUE(block->isFrame("eyeblock_on.png"));
    EXPECT_EQ(player()->waitCount, Player::kHalted);
    frames(90 - 1);  // the lowest piece goes at 280, 90 frames in
    EXPECT_EQ(all<EyeFloor>().size(), 3u);
    frames(1 + 60);  // faded out a second later
    EXPECT_EQ(all<EyeFloor>().size(), 2u);
    frames(60 + 60 + 60);  // 220 and 160, each gone a second later
    EXPECT_TRUE(all<EyeFloor>().empty());
    frames(369 - 331);  // 370 frames from the knock in all
    EXPECT_EQ(player()->waitCount, Player::kHalted);
    frames(1);
    EXPECT_EQ(player()->waitCount, 0);
    EXPECT_EQ(sounds(),
              (std::vector<std::string>{"switch.wav", "block.wav", "block.wav", "block.wav", "success.wav"}));
    // Opened: the next visit shows the open eye and no pieces.
    startOpen();
    auto again = build("eye", "", 10, 10);
    EXPECT_TRUE(again->isFrame("eyeblock_on.png"));
    EXPECT_TRUE(all<EyeFloor>().empty());
}

TEST_F(EyeBlockTest, ItActsOnlyFacingUpAndOnlyWhileSwitch18IsOne) {
    struct Case {
        int sw18;
        Direction from;  // the player walks into the block this way
        int col, row;
    };
    for (const Case& c : {Case{0, Direction::Up, 10, 9}, Case{2, Direction::Up, 10, 9},
                          Case{1, Direction::Left, 11, 10}, Case{1, Direction::Down, 10, 11}}) {
        gm()->setEvSwitch(18, c.sw18);
        startOpen();
        auto block = build("eye", "", 10, 10);
        placePlayer(c.col, c.row);
        hold(c.from, 1);
        EXPECT_EQ(player()->position(), cell(c.col, c.row));
        EXPECT_EQ(gm()->checkEvSwitch(18), c.sw18);
        EXPECT_EQ(player()->waitCount, 0);
    }
}

TEST_F(EyeBlockTest, InFreeModeItIsASolidBlockWithoutPieces) {
    gm()->freeMode = 1;
    gm()->setEvSwitch(18, 1);
    auto block = startBelowBlock();
    EXPECT_TRUE(placed(block.get()));
    EXPECT_TRUE(all<EyeFloor>().empty());
    hold(Direction::Up, 1);
    EXPECT_EQ(player()->position(), cell(10, 9));
    EXPECT_EQ(gm()->checkEvSwitch(18), 1);
}
