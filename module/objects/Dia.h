// The holy dog statue on its pedestal under a shaft of light: walking into it takes it and queues the last
// walk into the ending.
#pragma once

#include "objects/SDObject.h"

class Dia : public SDItem {
  public:
    static constexpr int kTakenSwitch = 6;
    static constexpr int kLastWalk = 10;  // steps to the right before the ending starts
    // Solid; once taken only the empty pedestal stands.
    void initSDObject() override;
    // Takes the statue (story mode only): it rises over the player, the ending music starts.
    void knock() override;
    // Stops the camera and queues the last walk and the ending.
    void evMesFin() override;
    const char* className() const override { return "Dia"; }
};
