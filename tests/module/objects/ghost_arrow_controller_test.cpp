// The route-ghost puzzle: its graves and arrow blocks, a ghost led to the goal grave by a moved arrow block,
// the box 100 frames after, and a button that only clicks once the puzzle is solved.
#include "enemies/GhostArrow.h"
#include "module/objects/puzzle_env.h"
#include "objects/Box.h"
#include "objects/GhostArrowController.h"
#include "objects/MoveBlocks.h"
#include "objects/Terrain.h"

namespace {

class GhostArrowControllerTest : public PuzzleTest {
  protected:
    // The button at (5, 5) under the player: broken grave (5, 9), goal grave (9, 7), arrows (15, 7), (12, 8).
    GhostArrowController* buildPuzzle() {
        startOpen();
        built_ = build("arrowGhostCont", "", 5, 5);
        return static_cast<GhostArrowController*>(built_.get());
    }
    eng::Ptr<SDObject> built_;
};

}  // namespace

TEST_F(GhostArrowControllerTest, AGhostTurnedTowardsTheGoalGraveBringsTheBox) {
    auto* c = buildPuzzle();
    ASSERT_TRUE(placed(c));
    EXPECT_EQ(c->brokenGrave->position(), cell(5, 9));
    EXPECT_EQ(c->goalGrave->position(), cell(9, 7));
    EXPECT_EQ(c->upArrow->position(), cell(15, 7));
    EXPECT_EQ(c->rightArrow->position(), cell(12, 8));
    c->rightArrow->setPosition(cell(5, 7));  // pushed into the ghost's way: it turns right towards the goal
    stepOn(5, 5);
    EXPECT_EQ(player()->waitCount, Player::kHalted);
    ASSERT_EQ(enemiesOf<GhostArrow>().size(), 1u);
    markSounds();
    frames(64 + 128 + 1);
    EXPECT_EQ(c->done, 1);
    EXPECT_EQ(sounds(), std::vector<std::string>{"success.wav"});
    EXPECT_EQ(player()->waitCount, 100);
    frames(99);
    EXPECT_TRUE(all<Box>().empty());
    frames(1);
    ASSERT_EQ(all<Box>().size(), 1u);
    EXPECT_EQ(all<Box>()[0]->boxNumber, 36);
    // Solved: the button only clicks.
    player()->waitCount = 0;
    const size_t ghosts = enemiesOf<GhostArrow>().size();
    stepOn(5, 5);
    EXPECT_EQ(player()->waitCount, 10);
    EXPECT_EQ(enemiesOf<GhostArrow>().size(), ghosts);
}

TEST_F(GhostArrowControllerTest, AGhostThatMissesTheGoalGivesUpAndReleasesThePlayerForAnotherTry) {
    auto* c = buildPuzzle();
    c->rightArrow->setPosition(cell(5, 8));  // turned right a row too high: it passes above the goal
    stepOn(5, 5);
    frames(32 + 224);
    EXPECT_EQ(player()->waitCount, Player::kHalted);
    frames(2);  // more than 224 points right of the player
    EXPECT_EQ(player()->waitCount, 0);
    EXPECT_EQ(c->done, 0);
    frames(60);
    EXPECT_TRUE(enemiesOf<GhostArrow>().empty()) << "faded out";
    EXPECT_TRUE(all<Box>().empty());
    stepOn(5, 5);
    EXPECT_EQ(enemiesOf<GhostArrow>().size(), 1u) << "a new ghost for a new try";
}

TEST_F(GhostArrowControllerTest, TheBoxOnceOpenedStandsThereAndInFreeModeNothingDoes) {
    gm()->setEvSwitch(36, 1);
    auto* c = buildPuzzle();
    EXPECT_EQ(c->done, 1);
    ASSERT_EQ(all<Box>().size(), 1u);
    EXPECT_EQ(all<Box>()[0]->position(), cell(9, 9));
    gm()->freeMode = 1;
    auto* free = buildPuzzle();
    EXPECT_FALSE(placed(free));
    EXPECT_TRUE(all<FitBlock>().empty());
}
