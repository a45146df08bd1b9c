// Route ghost: follows the arrow blocks of its controller's route down, up and right; reaching the goal on
// the walkable cells solves the route, leaving them or running too far ahead of the player fails it.
#pragma once

#include "enemies/Ghost.h"

class SDObject;

class GhostArrow : public Ghost {
  public:
    static constexpr int kLead = 224;  // points right of the player beyond which the ghost gives up

    void initEnemy() override;
    void loop() override;
    const char* className() const override { return "GhostArrow"; }

    // Filled in by the controller that lets the ghost loose; none of them owned.
    SDObject* goal = nullptr;
    SDObject* turnUp = nullptr;      // on this mark the ghost turns up
    SDObject* turnRight = nullptr;   // on this mark the ghost turns right
    SDObject* controller = nullptr;  // its second scratch integer becomes 1 on success
    int direction = 0;               // 0 down, 1 up, 3 right, 4 stopped

  private:
    // Fades out and lets the player go on; `solved` also tells the controller.
    void finish(bool solved);
};
