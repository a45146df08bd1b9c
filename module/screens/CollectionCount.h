// The collection's counts and shares, computed in one place for the collection panel, the free-mode floors
// and every share text.
#pragma once

#include <array>

class GameManager;

struct CollectionCount {
    static constexpr int kFloors = 9;  // floors 1..9 of the screens' lists

    int dropsFound = 0, dropTotal = 0;           // entries of the drop dictionary reading 1, of its size
    int crystalsFound = 0, crystalTotal = 0;     // entries of the treasure array reading 1, of its size
    int allStars = 0;                            // size of the star dictionary
    int statue = 0;                              // event switch 6, taken as 0 or 1
    std::array<int, kFloors + 1> floorFound{};   // index 1..9: stars of the floor's list checked in
    std::array<int, kFloors + 1> floorListed{};  // index 1..9: stars the floor's list holds

    static CollectionCount of(const GameManager& gm);

    // Exploration percentage, 0..100, in single precision as the share texts and the panel take it.
    float percent() const;
    // Share of the floor's listed stars checked in, fraction dropped; -1 for a floor without stars.
    int floorPercent(int floor) const;
};
