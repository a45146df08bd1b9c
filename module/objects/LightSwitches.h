// The tower's four floor light switches, which scramble the direction keys of their floor until pressed, and
// the black switch that turns on the light of a dark map.
#pragma once

#include <array>
#include <vector>

#include "engine/ref.h"
#include "objects/GridPuzzles.h"
#include "objects/SDObject.h"

class BlueBlock;

// What the four light switches share; a floor's row of the table below picks its event switch and remap.
class HikariSwitch : public SDObject {
  public:
    struct Row {
        int eventNo;      // records the press
        int fakeKeyMode;  // the player's key remap while the switch is unpressed
    };
    // Unpressed: the keys of this floor are remapped. In free mode the switch is not placed.
    void initSDObject() override;
    void stamp() override;
    // The number of the four presses recorded so far.
    static int pressedCount();

  protected:
    explicit HikariSwitch(const Row& row) : row_(row) {}
    // The press: keys back to normal, the sound and wait of a first or last press, recorded. True when it was
    // the last of the four.
    bool press();
    const Row& row_;
};

class HikariSwitchB2 : public HikariSwitch {
  public:
    HikariSwitchB2();
    const char* className() const override { return "HikariSwitchB2"; }
};

class HikariSwitchB1 : public HikariSwitch {
  public:
    HikariSwitchB1();
    const char* className() const override { return "HikariSwitchB1"; }
};

class HikariSwitch1F : public HikariSwitch {
  public:
    HikariSwitch1F();
    const char* className() const override { return "HikariSwitch1F"; }
};

// The 2F switch also holds the gate to the west hall, which lowers when this is the last press.
class HikariSwitch2F : public HikariSwitch {
  public:
    HikariSwitch2F();
    void initSDObject() override;
    void loop() override;
    void stamp() override;
    const char* className() const override { return "HikariSwitch2F"; }

    // The cells of its gate, in tiles from it.
    static std::vector<TileOffset> footprint();
    std::array<eng::Ptr<BlueBlock>, 5> blocks;  // the gate, top to bottom
};

// The switch of the dark platform: pressed once, the map button and the minimap come on.
class BlackSwt : public SDObject {
  public:
    void initSDObject() override;
    void stamp() override;
    const char* className() const override { return "BlackSwt"; }

    static constexpr int kEventNo = 24;
};
