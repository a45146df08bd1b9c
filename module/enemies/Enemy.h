// Enemy base: what the game loop needs of every enemy (its step, contact, collision box, state and z-order).
#pragma once

#include "engine/geometry.h"
#include "engine/sprite.h"

class Player;

class Enemy : public eng::Sprite {
  public:
    // Base set-up: placeable, z-order 12, remembers the player and joins the scene's `enemies`.
    virtual void initEnemy();
    virtual void loop() {}
    // The player's box overlaps this enemy's collision box.
    virtual void contact() {}

    // The central 40 % of the sprite, in the tile map's space.
    eng::Rect boundingBoxSD() const;
    // Finished: state 2, off the tile map and out of `enemies`.
    void enemyRemove();

    const char* className() const override { return "Enemy"; }

    int doNotPlace = 0;        // 1: the scene drops it instead of placing it
    int state = 0;             // 0 active, 1 dying or catching, 2 removed
    int zOrderNo = 12;         // z-order the scene adds it at (15 for ghosts)
    Player* player = nullptr;  // the scene's player; not owned
};
