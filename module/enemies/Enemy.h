// Enemy base: what the game loop needs of every enemy (its step, contact, collision box, state and z-order),
// and the catch that ends an attempt.
#pragma once

#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/sprite.h"

class GameSceneLayer;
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

    // The map starts again through the warp scene, keypad input off first.
    static void restartMap();
    // The game scene is still the one on stage: a retry that comes after it was left (the back button
    // during a catch) must do nothing.
    static bool stillPlaying();

    const char* className() const override { return "Enemy"; }

    int doNotPlace = 0;        // 1: the scene drops it instead of placing it
    int state = 0;             // 0 active, 1 dying or catching, 2 removed
    int zOrderNo = 12;         // z-order the scene adds it at (15 for ghosts)
    Player* player = nullptr;  // the scene's player; not owned

  protected:
    static GameSceneLayer* scene();
    // The player is caught: frozen (moveState 3, halted), its actions stopped, the camera held.
    void catchPlayer();
    // Caught and faded out over 1 s, then `retry`; "miss.wav".
    void catchAndFade(void (*retry)());
    // Frames of an endless animation at `seconds` per frame, starting on the first.
    void animateForever(const std::vector<std::string>& frames, float seconds);
    // Faces the player: mirrored while standing left of it.
    void mirrorTowardPlayer();
    // Off the tile map (state 2); the scene's loop takes it out of `enemies` at the end of the frame.
    void leaveMap();
};
