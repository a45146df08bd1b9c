// The rules of the three stepping puzzles, searched breadth first from the start each map builds: every one
// can be solved, in the number of steps each test names; and what one step does.
#include <gtest/gtest.h>

#include "module/objects/puzzle_solver.h"
#include "objects/GridPuzzles.h"

namespace {

// Fewest presses from the start each puzzle is built in; -1 when it cannot be solved.
template <class State, class Key>
int fewestPresses(int presses, Key key) {
    auto path = shortestSolution(State{}, presses, key);
    return path ? int(path->size()) : -1;
}

}  // namespace

TEST(GridPuzzles, ThreeLightsAreSolvedInEightPresses) {
    EXPECT_EQ(fewestPresses<ThreeLights>(3, lightsKey), 8);
    ThreeLights l;
    for (int i = 0; i < 3; ++i) l.press(0);  // 2 -> 3 -> 0 -> 1
    EXPECT_EQ(l.level[0], 1);
    for (int i = 0; i < 4; ++i) l.press(1);  // a full round comes back
    EXPECT_EQ(l.level[1], 0);
}

TEST(GridPuzzles, LightsOutIsSolvedInTwoPresses) {
    EXPECT_EQ(fewestPresses<LightsOut>(LightsOut::kCells, gridKey), 2);
    struct Case {
        int cell;
        std::array<int, 5> toggled;
        int count;
    };
    // A corner toggles three cells, an edge four, the centre five: self, above, below, left, right.
    for (const Case& c : {Case{0, {0, 3, 1}, 3}, Case{2, {2, 5, 1}, 3}, Case{8, {8, 5, 7}, 3},
                          Case{1, {1, 4, 0, 2}, 4}, Case{3, {3, 0, 6, 4}, 4}, Case{4, {4, 1, 7, 3, 5}, 5}}) {
        LightsOut g;
        g.lit = 0;
        std::array<int, 5> toggled{};
        EXPECT_EQ(g.press(c.cell, &toggled), c.count) << c.cell;
        EXPECT_EQ(toggled, c.toggled) << c.cell;
        g.press(c.cell);  // a second press undoes the first
        EXPECT_EQ(g.lit, 0) << c.cell;
    }
    EXPECT_TRUE(LightsOut{}.isLit(0) && LightsOut{}.isLit(3) && !LightsOut{}.isLit(1));
}

TEST(GridPuzzles, TheSlidingBoardIsSolvedInFourteenSlides) {
    EXPECT_EQ(fewestPresses<SlidingBoard>(SlidingBoard::kSlots, boardKey), 14);
    SlidingBoard b;  // the empty space starts in slot 3 (row 1, column 0), where it ends solved
    EXPECT_EQ(b.slotOf(SlidingBoard::kEmpty), 3);
    // Only a neighbour of the space moves; the space itself and the far panels do not.
    for (int slot : {1, 2, 3, 5, 7, 8}) EXPECT_EQ(b.press(slot), SlidingBoard::kNone) << slot;
    EXPECT_EQ(b.board, SlidingBoard::kStart);
    EXPECT_EQ(b.press(4), 3);  // right of the space
    EXPECT_EQ(b.board[3], 0);
    EXPECT_EQ(b.board[4], SlidingBoard::kEmpty);
    EXPECT_EQ(b.press(-1), SlidingBoard::kNone);
    EXPECT_EQ(b.press(SlidingBoard::kNone), SlidingBoard::kNone);
    SlidingBoard solved;
    for (int k = 0; k < 9; ++k) solved.board[size_t(k)] = k;
    EXPECT_TRUE(solved.solved());
    EXPECT_FALSE(SlidingBoard{}.solved());
}
