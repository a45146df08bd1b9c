// The block-fitting puzzles' layouts, one row a piece, as each puzzle is drawn.
#include "objects/FitPuzzles.h"

namespace fitpuzzle {

namespace {

using P = Piece;

constexpr Row kDoubleRows[] = {
    {P::BlueBlock, 0, -3, nullptr},                               // the gate
    {P::BlueBlock, 0, -4, nullptr}, {P::Button, 0, -1, nullptr},  // first button
    {P::Button, 0, -6, nullptr},                                  // second button
    {P::FitBlock, 5, -7, nullptr},                                // where the block starts while unsolved
};

constexpr Row kFitRows[] = {
    {P::Hole, -4, -2, "fitBlockHoll.png"},  // holes 1 to 3
    {P::Hole, -3, -2, "fitBlockHoll.png"}, {P::Hole, -2, -2, "fitBlockHoll.png"},
    {P::FitBlock, 2, 20, nullptr},  // fit blocks 1 to 3
    {P::FitBlock, 2, 21, nullptr},         {P::FitBlock, 2, 22, nullptr},
    {P::BlueBlock, -6, 0, nullptr},  // the gate
    {P::BlueBlock, -6, -1, nullptr},       {P::BlueBlock, -6, -2, nullptr},
    {P::ResetPlace, -4, 1, nullptr},  // where the reset puts fit blocks 1 to 3
    {P::ResetPlace, -4, 2, nullptr},       {P::ResetPlace, -4, 3, nullptr},
};

constexpr Row kIceRows[] = {
    {P::Hole, 5, 0, "fitBlockHoll2.png"},  // holes A, B, C
    {P::Hole, 3, 0, "fitBlockHoll2.png"}, {P::Hole, 2, 0, "fitBlockHoll1.png"},
    {P::IceBlock, 2, -3, nullptr},  // ice blocks 1 to 3
    {P::IceBlock, 2, -5, nullptr},        {P::IceBlock, 5, -3, nullptr},
    {P::BlueBlock, 0, -1, nullptr},  // the gate: three openings of two cells
    {P::BlueBlock, 0, -2, nullptr},       {P::BlueBlock, 0, -5, nullptr},
    {P::BlueBlock, 0, -6, nullptr},       {P::BlueBlock, 0, -9, nullptr},
    {P::BlueBlock, 0, -10, nullptr},
};

constexpr Row kIce7000Rows[] = {
    {P::Hole, 4, 13, "fitBlockHoll.png"},  // holes A, B, C
    {P::Hole, 1, 6, "fitBlockHoll.png"},  {P::Hole, 4, 1, "fitBlockHoll.png"},
    {P::IceBlock, 5, 3, nullptr},  // ice blocks 1 to 3
    {P::IceBlock, 8, 3, nullptr},         {P::IceBlock, 8, 6, nullptr},
    {P::BlueBlock, 8, 0, nullptr},  // the gate
};

constexpr Row kHachiRows[] = {
    {P::Train, 5, -2.5f, nullptr},   // two cells tall, built in free mode too
    {P::BlueBlock, 0, -2, nullptr},  // the gate
    {P::BlueBlock, 0, -3, nullptr}, {P::BlueBlock, 0, -4, nullptr},
    {P::Button, 5, 1, nullptr},     {P::CountBlock, 5, 0, nullptr},  // two pushes
};

}  // namespace

const Layout kDoubleBlock{"doubleBlockCont", 17, kDoubleRows};
const Layout kFitBlock{"fitBlockCont", 23, kFitRows};
const Layout kIceBlock{"iceBlockCont", 21, kIceRows};
const Layout kIceBlock7000{"iceBlockCont7000", 50, kIce7000Rows};
const Layout kHachiBlock{"hachiBlockCont", -1, kHachiRows};

std::span<const Layout* const> layouts() {
    static const Layout* const all[] = {&kDoubleBlock, &kFitBlock, &kIceBlock, &kIceBlock7000, &kHachiBlock};
    return all;
}

}  // namespace fitpuzzle
