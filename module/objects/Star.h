// Stars: the station's exits, checked in once by stepping on them; and the copy of a star that flies to the
// collection button when its check-in message is closed.
#pragma once

#include "objects/SDObject.h"

class Star : public SDObject {
  public:
    // Star number within the map (its name: SDData::getStarName). Placed in every mode.
    void initStar(int number);
    // Checks the star in (message, flight), or, when it is checked already, shows its name in the top bar.
    void stamp() override;
    const char* className() const override { return "Star"; }

    int starNumber = 0;
    int checked = 0;  // 1 once checked in
};

class FakeStar : public SDObject {
  public:
    void initFakeStar();
    // Flies to the collection button; the first check-in of all unlocks that button.
    void evMesFin() override;
    const char* className() const override { return "FakeStar"; }
};
