// The player: cell-by-cell movement on the map grid, collision with the map and the objects, knock-back.
#pragma once

#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/sprite.h"

class GameSceneLayer;

class Player : public eng::Sprite {
  public:
    static constexpr int kCell = 32;        // points per cell
    static constexpr int kHalted = 999;     // a wait that lasts until someone clears it
    static constexpr int kEndingKey = 999;  // queued key that starts the ending
    static constexpr int kWalkAnimTag = 1000;

    void initPlayer();
    void loop();
    void normalLoop();
    void movingLoop();
    void setMotion();
    void stopMotion();
    void resumeMotion();
    // Remaps the scene's `pressedKey` by `fakeKeyMode`.
    void fakeKeySet();
    void setKeyReserv(int key);
    // 1 when the cell at `point` may not be entered, 0 when it may.
    int checkMapCollision(eng::Vec2 point);
    // 0 free, 1 blocked (the object was knocked), 2 a pushable object has started to move.
    int checkObjectCollision(eng::Vec2 point);
    // Knock-back by a slime: retrace the part of the step already walked, then wait.
    void sraimSnap();
    // End-of-move check: the objects of the cell, then the map's event areas.
    void stampCheck();
    // Tutorial texts of "evmessage" areas.
    void textEvent(int number);

    void onExit() override;
    const char* className() const override { return "Player"; }

    int fakeKeyMode = 0;         // key remap 0..4 (light switches)
    int stepSpeed = 0;           // points per frame: 2 walk, 1 push or knock-back, 4 slide
    int motionStopped = 0;       // 1: no walking animation
    int walkAnim = 0;            // facing of the running walk animation, 0 none
    int moveState = 0;           // 0 idle, 1 moving, 3 caught
    int direction = 1;           // facing: 1 down, 2 up, 3 left, 4 right
    int moveDirection = 0;       // key code of the current (or last) move
    int waitCount = 0;           // frames to do nothing; 999 until released
    int stepFrames = 0;          // frames left in the current move
    int messageShown = 0;        // a "message" area text is up
    int onMessageCell = 0;       // the last move ended on a "message" area
    int pendingWait = 0;         // wait to take when the current move ends
    std::vector<int> keyReserv;  // queued key codes, oldest first

  private:
    GameSceneLayer* scene() const;
    void placeAtEntry();
    // A slide area: one more cell in the key's direction, fast and without a collision test.
    void startSlide(int key);
    // A warp area: freeze, record where to go and leave through the warp scene.
    void leaveThroughWarp(const std::string& go);
    eng::Size mapSize() const;
};
