// The push-block variants: pushed once, a counted number of times, the train that only goes up, the fitting
// block the puzzles watch, and the ice block that slides on until something stops it.
#pragma once

#include "objects/MoveBlock.h"
#include "objects/SDObjectData.h"

// Pushed once, then locked and greyed.
class OneMoveBlock : public MoveBlock {
  public:
    void initSDObject() override;
    void loop() override;
    const char* className() const override { return "OneMoveBlock"; }
};

// Shows how many pushes are left (held in scratch1); locked and greyed when none are.
class CountMoveBlock : public MoveBlock {
  public:
    using MoveBlock::initSDObject;
    void initSDObject(int pushes);
    void loop() override;
    const char* className() const override { return "CountMoveBlock"; }

  private:
    void showCount();
};

// Two cells tall; pushed only upwards, and never in free mode.
class Train : public MoveBlock {
  public:
    void initSDObject() override;
    bool isCanPushMove() override;
    const char* className() const override { return "Train"; }
};

// The block the fitting puzzles watch: never hidden by distance.
class FitBlock : public MoveBlock {
  public:
    void initSDObject() override;
    void checkVisible() override {}
    const char* className() const override { return "FitBlock"; }
};

// Slides at 2 points a frame, tile after tile, until a wall or an object stops it (enemies do not).
class IceBlock : public MoveBlock {
  public:
    void initSDObject() override;
    void loop() override;
    const char* className() const override { return "IceBlock"; }
};

// Factory makers of the block rows that take a step beyond the standard patterns.
namespace blockrows {

// "moveBlock": the plain block, given the look of a push block.
eng::Ptr<SDObject> moveBlock(const SDObjectData::Entry& entry);
// "oneBlock": a block that moves once.
inline constexpr SDObjectData::Make oneBlock = sdpattern::standard<OneMoveBlock>;
// "lockBlock": a one-time block that is locked and greyed from the start.
eng::Ptr<SDObject> lockBlock(const SDObjectData::Entry& entry);
// "countblock": pushes allowed as the number in "param".
eng::Ptr<SDObject> countBlock(const SDObjectData::Entry& entry);
// "fitBlock5": a fitting block that is not placed once event switch 42 is set.
eng::Ptr<SDObject> fitBlock5(const SDObjectData::Entry& entry);

}  // namespace blockrows
