// The sliding puzzle: eight panels and an empty space on a 3 x 3 board, put in order by stepping on the
// panels next to the space, for a treasure box.
#pragma once

#include <array>
#include <vector>

#include "engine/ref.h"
#include "objects/GridPuzzles.h"
#include "objects/SDObject.h"

class PuzzleController;

class PuzzlePanel : public SDObject {
  public:
    using SDObject::initSDObject;  // the plain set-up stays callable beside this one
    void initSDObject(int id);
    // The player stepped on the panel: it slides into the empty space beside it, if there is one.
    void stamp() override;
    const char* className() const override { return "PuzzlePanel"; }

    int id = 0;                              // 0..8; id 3 is the empty space, never shown
    PuzzleController* controller = nullptr;  // the controller holds the board and outlives the step
};

class PuzzleController : public SDObject {
  public:
    // Tiles from the controller: board slot j in index order, where the empty panel rests off the board,
    // the board's frame and where the box drops in.
    static constexpr std::array<TileOffset, 9> kSlots = {
        {{1, 0}, {2, 0}, {3, 0}, {1, -1}, {2, -1}, {3, -1}, {1, -2}, {2, -2}, {3, -2}}};
    static constexpr TileOffset kEmptyRest = {-1, 0};
    static constexpr TileOffset kFrame = {2, -1};
    static constexpr TileOffset kBox = {3, 1};
    static constexpr int kBoxCode = 5003;
    static constexpr int kGoneEventNo = 42;  // set by the floor's flagger: the puzzle is no longer built
    static constexpr int kDropDelay = 100;   // frames from the solved board to the box
    static constexpr int kStepWait = 10;     // frames a step holds the player
    static constexpr float kSlideTime = 0.2f;

    void initSDObject() override;
    void loop() override;
    void checkVisible() override {}  // the controller stays unseen
    const char* className() const override { return "PuzzleController"; }
    // A step on the panel of `slot`.
    void stampPanel(int slot);
    // Slides the panel of `slot` towards the empty space beside it and returns the space's slot, or 999.
    int getCanMovePanel(int slot);
    static std::vector<TileOffset> footprint();

    int countdown = 0;
    int done = 0;
    SlidingBoard rules;                             // which panel id stands in which slot
    std::array<eng::Ptr<PuzzlePanel>, 9> panels{};  // by id
};
