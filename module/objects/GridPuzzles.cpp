// The rules of the three stepping puzzles.
#include "objects/GridPuzzles.h"

#include <utility>

// A corner toggles 3 cells, an edge 4 and the centre 5. From the start, with cells 0 and 3 lit,
// press(0) flips 0, 3 and 1 and leaves only cell 1 lit.
int LightsOut::press(int cell, std::array<int, 5>* toggled) {
    int n = 0;
    auto flip = [&](int c) {
        lit ^= uint16_t(1u << c);
        if (toggled) (*toggled)[n] = c;
        ++n;
    };
    flip(cell);
    if (cell - 3 >= 0) flip(cell - 3);
    if (cell + 3 < kCells) flip(cell + 3);
    if (cell % 3 != 0) flip(cell - 1);
    if (cell % 3 != 2) flip(cell + 1);
    return n;
}

int SlidingBoard::slotOf(int id) const {
    for (int j = 0; j < kSlots; ++j)
        if (board[j] == id) return j;
    return kNone;
}

int SlidingBoard::emptyNeighbour(int slot) const {
    // Also catches the kNone that slotOf returns for an unknown id.
    if (slot < 0 || slot >= kSlots) return kNone;
    const int above = slot - 3, right = slot % 3 != 2 ? slot + 1 : -1, left = slot % 3 != 0 ? slot - 1 : -1,
              below = slot + 3;
    for (int n : {above, right, left, below < kSlots ? below : -1})
        if (n >= 0 && board[n] == kEmpty) return n;
    return kNone;
}

// On the starting board press(4) finds the space in slot 3, moves panel 0 there and returns 3;
// slot 4 is then empty.
int SlidingBoard::press(int slot) {
    const int to = emptyNeighbour(slot);
    if (to != kNone) std::swap(board[slot], board[to]);
    return to;
}

bool SlidingBoard::solved() const {
    for (int k = 0; k < kSlots; ++k)
        if (board[k] != k) return false;
    return true;
}
