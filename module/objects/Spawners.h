// Invisible spawners of enemies: ghosts flying across the player's row or down the player's column, and mice
// running a fixed rhythm. They count only the frames the game loop runs while the player is not caught, so a
// halted game, a caught player or a map that is left spawns nothing.
#pragma once

#include <vector>

#include "objects/SDObject.h"

// Ghosts that fly along the player's row (or near the spawner's), every 120 frames after the first 135.
class GhostController : public SDObject {
  public:
    void initSDObject() override;
    void loop() override;
    void checkVisible() override {}
    const char* className() const override { return "GhostController"; }

    static constexpr int kFirst = 135, kEvery = 120;
    int countdown = 0;
};

// Ghosts that sink down the player's column every 90 frames, until the grave of B2 is toppled (switch 45).
class GhostController2 : public SDObject {
  public:
    void initSDObject() override;
    void loop() override;
    void checkVisible() override {}
    const char* className() const override { return "GhostController2"; }

    static constexpr int kEvery = 90;
    int countdown = 0;
};

// Mice that run left from the spawner by pattern 1..4; none once the green sword is held.
class NezumiController : public SDObject {
  public:
    using SDObject::initSDObject;  // the plain set-up stays callable beside this one
    void initSDObject(int pattern);
    void loop() override;
    const char* className() const override { return "NezumiController"; }

    static constexpr int kPatternCount = 4;  // patterns 1..4

    static constexpr int kPause = 16;  // frames a pause entry waits after its own frame
    std::vector<int> pattern;          // 1 spawns a mouse, 0 pauses; empty for an unknown pattern number
    int patternIndex = 0;
    int pause = 0;
};
