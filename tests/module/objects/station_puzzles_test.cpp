// Every block-fitting, ice and train puzzle placed in the station can be solved from where the story brings
// the player in: a breadth-first search over the puzzle's plain model on its real map finds the shortest
// solution, whose length the table states.
#include "module/objects/station_puzzles.h"

#include <gtest/gtest.h>

namespace {

TEST(StationPuzzles, EachPlacedPuzzleIsSolvedInItsShortestNumberOfPushes) {
    for (const stationpuzzle::Placed& placed : stationpuzzle::kPlaced) {
        SCOPED_TRACE(placed.layout->typeName);
        blocksolver::Puzzle p = stationpuzzle::model(placed);
        ASSERT_GT(p.cols, 0) << "map " << placed.map << " did not load";
        blocksolver::Solver solver(p);
        const auto s = solver.solve();
        ASSERT_TRUE(s) << "no solution";
        EXPECT_EQ(s->pushes, placed.shortestPushes)
            << "the shortest solution takes " << s->pushes << " pushes (" << s->steps << " steps)";
    }
}

}  // namespace
