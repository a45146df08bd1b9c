// The light puzzle (three buttons, each with a four-level light, that open a gate of blue blocks) and the
// lights-out grid (nine cells to light, for a treasure box).
#pragma once

#include <array>
#include <span>
#include <vector>

#include "engine/ref.h"
#include "objects/GridPuzzles.h"
#include "objects/RaisableBlock.h"

class LightController;
class LightsOutController;

// A button of the light puzzle; its level lives in the controller's lights.
class LightBtn : public SDObject {
  public:
    void initSDObject() override;
    // Clicks and holds the player briefly; unless locked, moves its light one level on.
    void stamp() override;
    const char* className() const override { return "LightBtn"; }

    int level() const;
    // Shows the light of the current level.
    void showLevel();

    int locked = 0;                         // 1 once the puzzle is solved
    int index = 0;                          // 0..2: which of the three lights
    LightController* controller = nullptr;  // the controller outlives its buttons' scene
    eng::Sprite* light = nullptr;           // the lamp below the button, on the tile map
};

class LightController : public SDObject {
  public:
    // Tiles from the controller: the gate's blue blocks, top first, and the three buttons.
    static constexpr std::array<TileOffset, 3> kGateBlocks = {{{0, 5}, {0, 4}, {0, 3}}};
    static constexpr std::array<TileOffset, 3> kButtons = {{{-4, 1}, {-3, 1}, {-2, 1}}};
    static constexpr float kLightBelow = 48;  // points from a button down to its light
    static constexpr int kEventNo = 5;        // records the solved puzzle
    static constexpr int kOpenDelay = 100;    // frames from solving to the gate's lowering
    static constexpr int kButtonWait = 10;    // frames a press holds the player

    void initSDObject() override;
    // Lowers the gate when its count ends; tints the hint at the first press; tests the lights.
    void loop() override;
    const char* className() const override { return "LightController"; }
    // Every cell a piece of the puzzle is built on.
    static std::vector<TileOffset> footprint();

    int done = 0;
    int countdown = 0;   // frames until the gate lowers; 0 idle
    int pressCount = 0;  // presses so far; at 1 the hint starts to redden, once
    ThreeLights lights;  // the levels of the three lights
    std::array<BlueBlock*, 3> blueBlocks{};
    std::array<LightBtn*, 3> buttons{};
};

// A cell of the lights-out grid; whether it is lit is the controller's grid, the cell only shows it.
class LightsOutBlock : public SDObject {
  public:
    using SDObject::initSDObject;  // the plain set-up stays callable beside this one
    void initSDObject(int index);
    // Passes the step to the controller; once the puzzle is recorded, only clicks.
    void stamp() override;
    const char* className() const override { return "LightsOutBlock"; }
    void lightOn();
    void lightOff();
    // Shows the picture of `lit` and flashes blue.
    void toggleShown(bool lit);

    int index = 0;                              // 0..8, row by row from the top left
    LightsOutController* controller = nullptr;  // cleared when the controller goes
};

class LightsOutController : public SDObject {
  public:
    // Tiles from the controller: the nine cells in index order, and where the box drops in.
    static constexpr std::array<TileOffset, 9> kCells = {
        {{0, -1}, {1, -1}, {2, -1}, {0, -2}, {1, -2}, {2, -2}, {0, -3}, {1, -3}, {2, -3}}};
    static constexpr TileOffset kBox = {1, 1};
    static constexpr int kEventNo = 47;     // the box's record: set once the box is opened
    static constexpr int kDropDelay = 100;  // frames from the last cell lit to the box
    static constexpr int kStepWait = 10;    // frames a step holds the player

    ~LightsOutController() override;
    void initSDObject() override;
    void loop() override;
    // The controller stays unseen.
    void checkVisible() override {}
    const char* className() const override { return "LightsOutController"; }
    // A step on cell `index`: the cell and its neighbours change.
    void stampBlock(int index);
    static std::vector<TileOffset> footprint();

    int countdown = 0;
    int done = 0;
    LightsOut grid;                               // which cells are lit
    std::vector<eng::Ptr<LightsOutBlock>> cells;  // the nine cells, in index order
};
