// The rules of the three stepping puzzles as plain values: what a step does and when each is solved. The
// puzzle objects draw these; tests search them without a scene.
#pragma once

#include <array>
#include <cstdint>

// Three lights of four levels each; a press on a light moves it one level on, 3 wraps round to 0.
struct ThreeLights {
    static constexpr int kLevels = 4;
    static constexpr std::array<int, 3> kStart = {2, 0, 0};  // light 1 starts at level 2
    static constexpr std::array<int, 3> kGoal = {1, 3, 2};   // the levels that open the gate

    std::array<int, 3> level = kStart;

    void press(int light) { level[light] = (level[light] + 1) % kLevels; }
    bool solved() const { return level == kGoal; }
};

// A 3 x 3 lights-out grid, cells numbered row by row from the top left: a step toggles the cell and its four
// neighbours inside the grid.
struct LightsOut {
    static constexpr int kCells = 9;
    static constexpr uint16_t kStart = 0b000'001'001;  // cells 0 and 3 lit
    static constexpr uint16_t kAllLit = 0b111'111'111;

    uint16_t lit = kStart;  // bit i: cell i is lit

    bool isLit(int cell) const { return lit >> cell & 1; }
    // Toggles the cell and its neighbours, in the order self, above, below, left, right; `toggled`, when
    // given, receives each toggled cell in that order and the count.
    int press(int cell, std::array<int, 5>* toggled = nullptr);
    bool solved() const { return lit == kAllLit; }
};

// A 3 x 3 sliding board: slot j holds the panel with id board[j]; id 3 is the empty space.
struct SlidingBoard {
    static constexpr int kSlots = 9;
    static constexpr int kEmpty = 3;   // the empty space's id; solved, it rests in slot 3
    static constexpr int kNone = 999;  // no empty neighbour
    static constexpr std::array<int, 9> kStart = {1, 6, 2, 3, 0, 8, 5, 4, 7};

    std::array<int, 9> board = kStart;

    int slotOf(int id) const;
    // The neighbour of `slot` that holds the empty space, looked for above, right, left, then below; or
    // kNone.
    int emptyNeighbour(int slot) const;
    // Slides the panel of `slot` into the empty neighbour; returns that neighbour, or kNone and nothing
    // moves.
    int press(int slot);
    bool solved() const;
};

// Where a piece of a puzzle stands, in tiles from its controller (+x right, +y up).
struct TileOffset {
    int dx, dy;
};
