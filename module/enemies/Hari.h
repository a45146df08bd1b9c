// Spike trap: spikes that come out on a 180-frame cycle and catch a player standing on them.
#pragma once

#include "enemies/Enemy.h"

class Hari : public Enemy {
  public:
    static constexpr int kCycle = 180;  // frames of one cycle: retracted, half out, out for the last 61

    // Retracted for good (the light switch of B2 turns the traps off).
    void stopHari();
    void loop() override;
    // Only spikes that are out catch, and only a player standing still: idle on them for a second frame
    // (a player crossing with the key held is idle on them for just the frame its step ends).
    void contact() override;
    const char* className() const override { return "Hari"; }

    int phase = 0;       // frame of the cycle, 0..179
    int out = 0;         // 1 while the spikes are out
    int idleFrames = 0;  // frames the player has stood still on the spikes
};
