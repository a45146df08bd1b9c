// Mouse: runs seven cells to the left and is gone; one that reaches the player ends the attempt.
#pragma once

#include "enemies/Enemy.h"

class Nezumi : public Enemy {
  public:
    static constexpr int kRun = 224;  // points a mouse runs, 2 per frame

    void initEnemy() override;
    void loop() override;
    // Catches the player, who fades out; the map starts again with the player facing front.
    void contact() override;
    static void retryGame();
    const char* className() const override { return "Nezumi"; }

    int distanceLeft = 0;  // points still to run
};
