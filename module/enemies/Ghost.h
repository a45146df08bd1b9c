// Ghosts: standing or flying along an axis; one that touches the player carries it away and the map
// starts again. GhostShot is the ghost a fire grave shoots down its line.
#pragma once

#include "enemies/Enemy.h"

class Ghost : public Enemy {
  public:
    static constexpr int kRange = 320;  // a flying ghost this far beyond the player on its axis is gone

    void initEnemy() override;
    void loop() override;
    // Catches the player: both rise off the map and the map starts again.
    void contact() override;
    // The map again from where it was entered; the music carries on.
    static void retryGame();
    const char* className() const override { return "Ghost"; }

    int axis = 0;   // 0 horizontal, 1 vertical
    int speed = 0;  // points per frame along the axis, signed; 0 stands still

  protected:
    // The ghost look every kind starts from: "obake1.png"/"obake0.png" at 0.7 s, z-order 15, axis and
    // speed 0, at `opacity`.
    void ghostLook(int opacity);
};

class GhostShot : public Ghost {
  public:
    // Set-up as a ghost, unmirrored; the grave then writes the direction code into `speed`.
    void initEnemy() override;
    // 2 points per frame by the direction code (0 down, 1 up, 2 left, 3 right) until the player is caught.
    void loop() override;
    const char* className() const override { return "GhostShot"; }
};
