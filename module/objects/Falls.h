// The floor that swallows the player (the hidden pit, the crack) and the debris the shovel clears.
#pragma once

#include "objects/SDObject.h"

// A hidden pit: the player falls in and the map starts again.
class Holl : public SDObject {
  public:
    void initSDObject() override;
    void stamp() override;
    void checkVisible() override {}
    // The fall's end: the current map again through the warp scene.
    static void retryGame();
    const char* className() const override { return "Holl"; }
};

// A crack in the floor: the shovel opens it, and the player falls through to the floor below.
class Hibi : public SDObject {
  public:
    static constexpr const char* kBelow = "500050";  // where the fall ends

    void initSDObject() override;
    void stamp() override;
    // The crack breaks open under the player, who falls through.
    void playSoundBlock();
    const char* className() const override { return "Hibi"; }
};

// Red debris on 3F: the shovel clears it for good; in free mode it stands grey and stays.
class Debri3f : public SDObject {
  public:
    void initSDObject() override;
    void knock() override;
    // The scene goes on once the debris is gone.
    void finEvent();
    const char* className() const override { return "Debri3f"; }
};
