// The block-fitting controllers: each builds its puzzle from its layout when the map is entered, watches
// for the solution every frame, records it and opens its gate; and the floor button two of them use.
#pragma once

#include <vector>

#include "engine/ref.h"
#include "objects/FitPuzzles.h"
#include "objects/MoveBlocks.h"
#include "objects/RaisableBlock.h"
#include "objects/SDObject.h"
#include "objects/SDObjectData.h"

// On while the player stands on it; the player and pushed blocks pass over it.
class FlatBtn : public SDObject {
  public:
    void initSDObject() override;
    void loop() override;
    void stamp() override;
    void btnOn() { pressed = 1; }
    void btnOff() { pressed = 0; }
    const char* className() const override { return "FlatBtn"; }

    int pressed = 0;
};

// What every fitting controller shares: building the pieces of its layout, the success sequence and the
// gate opening 100 frames after it.
class BlockFitController : public SDObject {
  public:
    void loop() override;

  protected:
    // The common set-up: the base, the image, and hidden unless `visible`.
    void initController(bool visible);
    // In free mode the puzzle is not built and the controller not placed: true then.
    bool skipInFreeMode();
    // Builds the layout's pieces at their offsets, in the layout's order.
    void buildPieces(const fitpuzzle::Layout& layout);
    // Records the solution, holds the player, chimes, and opens the gate 100 frames later.
    void success(int eventSwitch, int value);
    // Lowers every gate block at once, for a puzzle found solved on entry.
    void restoreOpen();
    // The puzzle's own check, each frame until done.
    virtual void check() = 0;
    eng::Vec2 at(const fitpuzzle::Row& r) const;

    std::vector<eng::Ptr<BlueBlock>> blueBlocks;
    std::vector<eng::Ptr<FitBlock>> fitBlocks;
    std::vector<eng::Ptr<IceBlock>> iceBlocks;
    std::vector<eng::Ptr<FlatBtn>> buttons;
    std::vector<eng::Ptr<eng::Sprite>> holes;
    eng::Ptr<Train> train;
    eng::Ptr<CountMoveBlock> countBlock;
    int countdown = 0;  // frames until the gate opens; 0 idle
    int done = 0;       // 1 once solved
};

// A fit block on one button while the player stands on the other.
class DoubleBlockController : public BlockFitController {
  public:
    void initSDObject() override;
    const char* className() const override { return "DoubleBlockController"; }

  private:
    void check() override;
    int marked = 0;  // the button the fit block rests on: 0 none, 1 first, 2 second
};

// Three fit blocks into three holes; the controller itself is the reset switch.
class FitBlockController : public BlockFitController {
  public:
    void initSDObject() override;
    void stamp() override;
    const char* className() const override { return "FitBlockController"; }

  private:
    void check() override;
};

// Three ice blocks into three holes, any block in any hole.
class IceBlockController : public BlockFitController {
  public:
    void initSDObject() override;
    const char* className() const override { return "IceBlockController"; }

  protected:
    void initIce(const fitpuzzle::Layout& layout);

  private:
    void check() override;
    int eventSwitch = 0;
};

// The ice puzzle of map 7000.
class IceBlockController7000 : public IceBlockController {
  public:
    void initSDObject() override;
    const char* className() const override { return "IceBlockController7000"; }
};

// The gate is open while the player stands on the button, and for good once the train's top rests on it.
class HachiBlockController : public BlockFitController {
  public:
    void initSDObject() override;
    const char* className() const override { return "HachiBlockController"; }

  private:
    void check() override;
    int gateLowered = 0;  // 1 while the gate stands open
};

// The controllers' factory rows.
namespace fitrows {
inline constexpr SDObjectData::Make doubleBlock = sdpattern::standard<DoubleBlockController>;
inline constexpr SDObjectData::Make fitBlock = sdpattern::standard<FitBlockController>;
inline constexpr SDObjectData::Make iceBlock = sdpattern::standard<IceBlockController>;
inline constexpr SDObjectData::Make iceBlock7000 = sdpattern::standard<IceBlockController7000>;
inline constexpr SDObjectData::Make hachiBlock = sdpattern::standard<HachiBlockController>;
}  // namespace fitrows
