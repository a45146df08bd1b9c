// The sliding puzzle on a scene: the board in its start order, a step slides a panel into the space beside
// it, the solved board drops the box, and what the record of the floor (42) and a later entry do.
#include "module/objects/puzzle_env.h"
#include "module/objects/puzzle_solver.h"
#include "objects/SlidingPuzzle.h"

namespace {

using eng::Direction;

class SlidingPuzzleTest : public PuzzleTest {
  protected:
    PuzzleController* enter() {
        start("990201");
        placePlayer(1, 1);
        return build<PuzzleController>("puzzleCont", kAt);
    }
    eng::Vec2 slotAt(int slot) const {
        const TileOffset o = PuzzleController::kSlots[size_t(slot)];
        return tiles(kAt, o.dx, o.dy);
    }
    // Every shown panel stands on the slot the board gives it.
    void expectDrawnAsBoard(const PuzzleController& c) const {
        for (int j = 0; j < 9; ++j) {
            const int id = c.rules.board[size_t(j)];
            if (id == SlidingBoard::kEmpty) continue;
            EXPECT_EQ(c.panels[size_t(id)]->position(), slotAt(j)) << "slot " << j;
        }
    }
    static constexpr eng::Vec2 kAt{20 * 32 + 16, 10 * 32 + 16};
};

}  // namespace

TEST_F(SlidingPuzzleTest, BuildsTheBoardInItsStartOrderWithTheSpaceOffTheBoard) {
    PuzzleController* c = enter();
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(c->isVisible());
    ASSERT_EQ(mapSprites("puzzleHoll.png").size(), 1u);
    EXPECT_EQ(mapSprites("puzzleHoll.png")[0]->position(), tiles(kAt, 2, -1));
    EXPECT_EQ(c->rules.board, SlidingBoard::kStart);
    expectDrawnAsBoard(*c);
    for (int id = 0; id < 9; ++id) {
        EXPECT_TRUE(c->panels[size_t(id)]->isFrame("puzzle" + std::to_string(id + 1) + ".png"));
        EXPECT_EQ(c->panels[size_t(id)]->parent() != nullptr, id != SlidingBoard::kEmpty) << id;
    }
    EXPECT_EQ(c->panels[SlidingBoard::kEmpty]->position(), tiles(kAt, -1, 0));
}

TEST_F(SlidingPuzzleTest, APanelBesideTheSpaceSlidesAndOthersOnlyHoldThePlayer) {
    PuzzleController* c = enter();
    ASSERT_NE(c, nullptr);
    c->panels[size_t(c->rules.board[8])]->stamp();  // far from the space
    EXPECT_EQ(player()->waitCount, 10);
    EXPECT_EQ(c->rules.board, SlidingBoard::kStart);
    player()->waitCount = 0;
    c->panels[SlidingBoard::kEmpty]->stamp();  // the space's resting tile
    EXPECT_EQ(player()->waitCount, 0);

    PuzzlePanel* p = c->panels[size_t(c->rules.board[4])].get();  // right of the space
    p->stamp();
    EXPECT_EQ(c->rules.board[3], p->id);
    frames(12);  // 0.2 s
    expectDrawnAsBoard(*c);
    EXPECT_EQ(c->panels[SlidingBoard::kEmpty]->position(), tiles(kAt, -1, 0));
    EXPECT_EQ(played("switch.wav"), 0);
}

TEST_F(SlidingPuzzleTest, TheSolvedBoardHoldsThePlayerAndDropsTheBox) {
    PuzzleController* c = enter();
    ASSERT_NE(c, nullptr);
    for (int slot : solutionOf(c->rules, 9, boardKey)) {
        c->stampPanel(slot);
        frames(12);
    }
    expectDrawnAsBoard(*c);
    EXPECT_EQ(c->done, 1);
    EXPECT_EQ(played("success.wav"), 1);
    EXPECT_GT(player()->waitCount, 80);
    frames(100);
    ASSERT_EQ(objectsOf("Box").size(), 1u);
    EXPECT_EQ(played("star.wav"), 1);
    frames(6);
    EXPECT_EQ(objectsOf("Box")[0]->position(), tiles(kAt, 3, 1));
    player()->waitCount = 0;
    c->panels[1]->stamp();  // done: nothing moves any more
    EXPECT_EQ(player()->waitCount, 0);
    EXPECT_TRUE(c->rules.solved());

    // Nothing is recorded: the next entry builds the start order again.
    c = enter();
    EXPECT_EQ(c->rules.board, SlidingBoard::kStart);
    EXPECT_TRUE(objectsOf("Box").empty());
}

TEST_F(SlidingPuzzleTest, TheFloorsRecordTakesThePuzzleAway) {
    gm()->setEvSwitch(PuzzleController::kGoneEventNo, 1);
    start("990201");
    const size_t before = scene()->objects.size();
    PuzzleController* c = build<PuzzleController>("puzzleCont", kAt);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->doNotPlace, 1);
    EXPECT_EQ(scene()->objects.size(), before);
    EXPECT_TRUE(mapSprites("puzzleHoll.png").empty());
}
