// Step-copying ghosts: each step of the player is copied (RogueGhost) or mirrored (RogueGhostRev) onto the
// walkable cells; a player who steps next to one is frozen and caught.
#pragma once

#include "enemies/Ghost.h"

class RogueGhost : public Ghost {
  public:
    static constexpr int kCloseIn = 999;  // pause value while the ghost drifts into the frozen player

    void initEnemy() override;
    void loop() override;
    const char* className() const override { return "RogueGhost"; }

    int direction = 4;   // 0 down, 1 up, 2 left, 3 right, 4 none
    int pointsLeft = 0;  // of the copied step
    int pause = 0;       // frames until the player freezes, or 999 while closing in

  protected:
    // The ghost's direction for a step of the player with key code `key`: the same way, or the opposite.
    virtual int copiedDirection(int key) const;
    // Mirrored for a player facing right (the copying ghost) or left (the mirroring one).
    virtual bool mirrorFor(int facing) const { return facing == 4; }
    virtual eng::Color3 tint() const { return {150, 200, 255}; }

  private:
    // On the first frame of the player's step: close in when it steps next to the ghost, else copy it.
    void answerStep();
};

class RogueGhostRev : public RogueGhost {
  public:
    const char* className() const override { return "RogueGhostRev"; }

  protected:
    int copiedDirection(int key) const override;
    bool mirrorFor(int facing) const override { return facing == 3; }
    eng::Color3 tint() const override { return {255, 180, 180}; }
};
