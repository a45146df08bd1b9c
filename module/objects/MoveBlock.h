// Movable blocks: the push mechanics every block shares (three target tests, one cell per push, locking).
#pragma once

#include "engine/geometry.h"
#include "objects/SDObject.h"

class MoveBlock : public SDObject {
  public:
    static constexpr int kTile = 32;                          // points a push covers
    static constexpr eng::Color3 kLockedTint{200, 200, 200};  // a block that will not move again

    void initSDObject() override;
    void loop() override;
    bool isCanPushMove() override;

    // Each true when a block may not enter the cell centred on `p`.
    bool checkMapCollision(eng::Vec2 p) const;     // off the map, or a cell without a "collision" tile
    bool checkObjectCollision(eng::Vec2 p) const;  // an object that stops blocks overlaps the cell
    bool checkEnemyCollision(eng::Vec2 p) const;   // an enemy overlaps the cell
    // Locked for good, and greyed.
    void setLock();

    // One point along a key code's direction (1 up, 2 down, 3 left, 4 right); none for other codes.
    static eng::Vec2 stepOf(int direction);

    const char* className() const override { return "MoveBlock"; }

    int direction = 0;   // key code of the current push
    int framesLeft = 0;  // points still to travel in the current push; 0 at rest
    int locked = 0;      // 1: every push is refused

  protected:
    // The three tests on `target`, then the push starts in the player's direction.
    bool pushTo(eng::Vec2 target);
    // Starts a push in the player's direction without testing anything.
    void startPush();
    // One frame of movement at `speed` points; true on the frame a push comes to its end.
    bool moveStep(int speed = 1);
};
