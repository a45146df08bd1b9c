// Falling rocks: a hidden stone that drops two pieces of debris behind the player the first time it
// crosses the stone's column; they stay for good.
#pragma once

#include <array>

#include "objects/SDObject.h"

class FallStone : public SDObject {
  public:
    void initSDObject() override;
    void loop() override;
    // The rocks have landed: a thud, the view shakes, the player may go on facing right.
    void fallEnd();
    const char* className() const override { return "FallStone"; }

  private:
    // The two rocks at their resting places, on the tile map.
    std::array<SDObject*, 2> dropRocks();
};
