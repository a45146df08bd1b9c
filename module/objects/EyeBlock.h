// The eye block of 3F south and its floor pieces: once the colour puzzle's box is opened, walking up into the
// block clears the pieces that close the way beside it.
#pragma once

#include <array>
#include <vector>

#include "engine/ref.h"
#include "objects/GridPuzzles.h"
#include "objects/SDObject.h"

// A solid floor piece the eye block builds and takes away.
class EyeFloor : public SDObject {
  public:
    // Solid; a bottom piece when `bottom` is non-zero, else the top one.
    using SDObject::initSDObject;  // the plain set-up stays callable beside this one
    void initSDObject(int bottom);
    // "block.wav", a fade of 1 s, then off the map.
    void removeFloor();
    const char* className() const override { return "EyeFloor"; }
};

class EyeBlock : public SDObject {
  public:
    void initSDObject() override;
    void loop() override;
    void knock() override;
    const char* className() const override { return "EyeBlock"; }

    static constexpr int kEventNo = 18;   // 1: the colour box is opened; the block writes 2 once it acted
    static constexpr int kOpening = 370;  // frames the opening holds the player
    int countdown = 0;
    // The cells of its floor pieces, in tiles from it.
    static std::vector<TileOffset> footprint();
    std::array<eng::Ptr<EyeFloor>, 3> floors;  // top, then the two bottom pieces downwards
};
