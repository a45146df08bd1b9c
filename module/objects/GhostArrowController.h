// The route-ghost puzzle of the graveyard garden: a floor button lets a ghost out of the broken grave; led by
// two pushable arrow blocks it reaches the goal grave, and the green ticket's box drops in.
#pragma once

#include <vector>

#include "engine/ref.h"
#include "objects/GridPuzzles.h"
#include "objects/SDObject.h"

class Debri;
class FitBlock;

class GhostArrowController : public SDObject {
  public:
    void initSDObject() override;
    void stamp() override;
    void loop() override;
    const char* className() const override { return "GhostArrowController"; }

    static constexpr int kBoxCode = 36;  // the box it hands out records its opening in switch 36
    // The cells of its graves, arrow blocks and box, in tiles from it.
    static std::vector<TileOffset> footprint();
    int countdown = 0;  // frames from success to the box; scratch2 is set by a ghost at the goal
    int done = 0;
    eng::Ptr<Debri> brokenGrave, goalGrave;
    eng::Ptr<FitBlock> upArrow, rightArrow;
};
