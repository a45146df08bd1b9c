// The colour puzzle of 3F: four buttons cycling through five colours; the right colours drop a treasure box.
// Two coloured poles on 2F hint at the answer; the eye block of 3F south opens once the box is opened.
#pragma once

#include <array>
#include <vector>

#include "engine/ref.h"
#include "objects/GridPuzzles.h"
#include "objects/SDObject.h"

// The plain state of the four buttons: colours 0 white, 1 red, 2 purple, 3 blue, 4 yellow.
struct ColorPanel {
    static constexpr int kColors = 5;
    static constexpr std::array<int, 4> kStart = {2, 0, 3, 0};   // purple, white, blue, white
    static constexpr std::array<int, 4> kAnswer = {0, 4, 2, 0};  // white, yellow, purple, white
    static constexpr int next(int color) { return (color + 1) % kColors; }
    static constexpr bool solved(const std::array<int, 4>& colors) { return colors == kAnswer; }
};

class ColorBtn : public SDObject {
  public:
    void initSDObject() override;
    void stamp() override;
    // Shows the picture of the current colour.
    void changeSetColor();
    // Shows the colour and takes no more presses.
    void eventCleared();
    const char* className() const override { return "ColorBtn"; }

    int colorNo = 0;  // 0..4; scratch2 is the locked flag
};

class ColorBtnController : public SDObject {
  public:
    void initSDObject() override;
    void loop() override;
    const char* className() const override { return "ColorBtnController"; }

    static constexpr int kEventNo = 18;  // written by the box it drops
    std::array<eng::Ptr<ColorBtn>, 4> buttons;
    std::array<int, 4> colors() const;
    // The cells its buttons and box take, in tiles from it.
    static std::vector<TileOffset> footprint();
};

// The two hint poles on 2F, gone once the colour puzzle's box is opened; the object itself is never placed.
class ColorPole : public SDObject {
  public:
    void initSDObject() override;
    const char* className() const override { return "ColorPole"; }
};
