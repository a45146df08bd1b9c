// The blocks with a story of their own: the heavy statue that gives way only to a long push and hands out a
// crystal, and the grave that topples and banishes its ghost.
#pragma once

#include "enemies/Ghost.h"
#include "engine/ref.h"
#include "objects/MoveBlock.h"

// Resistance (held in scratch2) builds up while it stands; one move, then it stays for good.
class Moai : public MoveBlock {
  public:
    static constexpr int kMaxResistance = 60;  // a second of standing still

    void initSDObject() override;
    void loop() override;
    bool isCanPushMove() override;
    const char* className() const override { return "Moai"; }
};

// Pushed anywhere without a test; when its move ends it topples, and its ghost goes with it.
class Grave : public MoveBlock {
  public:
    void initSDObject() override;
    void loop() override;
    bool isCanPushMove() override;
    // The toppled grave: the record, the ghost's end and the grave's.
    void graveFin();
    const char* className() const override { return "Grave"; }

    eng::Ptr<Ghost> ghost;  // the ghost it holds; the tile map owns it too
};
