// Slimes: they stand still; a sword of their level or better cuts them down, a weaker one knocks the player
// back.
#pragma once

#include "enemies/Enemy.h"

// What tells the three colours apart.
struct SraimLook {
    int level;           // the sword level that cuts this slime down
    const char* frame0;  // the two frames of its idle animation
    const char* frame1;
};

// The slime behaviour all three colours share.
class Sraim : public Enemy {
  public:
    void initEnemy() override;
    // Too weak a sword: knock-back. Strong enough: cut down with "slash.wav", the player pausing 5 frames.
    void contact() override;
    virtual const SraimLook& look() const = 0;
};

class Sraim_Green : public Sraim {
  public:
    const SraimLook& look() const override;
    const char* className() const override { return "Sraim_Green"; }
};

class Sraim_Red : public Sraim {
  public:
    const SraimLook& look() const override;
    const char* className() const override { return "Sraim_Red"; }
};

class Sraim_Black : public Sraim {
  public:
    const SraimLook& look() const override;
    const char* className() const override { return "Sraim_Black"; }
};
