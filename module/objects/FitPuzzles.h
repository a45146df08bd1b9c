// The block-fitting puzzles as data: every piece a controller builds, at its offset in tiles from the
// controller (+y up), in creation order, and the event switch that records each solution.
#pragma once

#include <span>

namespace fitpuzzle {

enum class Piece {
    Hole,        // a plain floor sprite that blocks nothing
    FitBlock,    // a fitting block
    IceBlock,    // an ice block that slides until stopped
    BlueBlock,   // a gate block, lowered when the puzzle is solved
    Button,      // a floor button that is on while the player stands on it
    Train,       // the two-cell train that only goes up
    CountBlock,  // a block allowed a counted number of pushes
    ResetPlace,  // where the reset switch puts a fitting block (nothing is built there)
};

struct Row {
    Piece piece;
    float dx, dy;       // tiles from the controller, +y up
    const char* image;  // the hole's picture; nullptr for the other pieces
};

struct Layout {
    const char* typeName;  // the controller's type name in the map files
    int eventSwitch;       // records the solution; -1 for none
    std::span<const Row> rows;
};

// The rows of one kind of piece, in creation order.
template <class F>
void forEach(const Layout& layout, Piece piece, F f) {
    for (const Row& r : layout.rows)
        if (r.piece == piece) f(r);
}

extern const Layout kDoubleBlock;   // "doubleBlockCont": a fit block on one button, the player on the other
extern const Layout kFitBlock;      // "fitBlockCont": three fit blocks into three holes, with a reset switch
extern const Layout kIceBlock;      // "iceBlockCont": three ice blocks into three holes
extern const Layout kIceBlock7000;  // "iceBlockCont7000": the same on map 7000, one gate block
extern const Layout kHachiBlock;    // "hachiBlockCont": the train pushed up onto the button holds the gate

// Every layout, for the map checker and the solvers.
std::span<const Layout* const> layouts();

}  // namespace fitpuzzle
