// Treasure boxes, opened by walking into them, each handing out the item of its number once; and the floor
// switch that drops the boots box.
#pragma once

#include <vector>

#include "objects/SDObject.h"

class Box : public SDObject {
  public:
    static constexpr int kOpenCode = 999;  // a box that stands open, for show
    // Box code (18, 20, 35, 36, 47, 2000, 8000, or 999); story mode only.
    void initBox(int code);
    // The event switch of a box code; a code it does not know logs "NOTHING BOX EVENT" and gives 0.
    static int convertEventNo(int code);
    // Every code a map may give a box, 999 last.
    static std::vector<int> codes();
    // Opens the box: its item rises out of it with its message.
    void knock() override;
    const char* className() const override { return "Box"; }

    int boxNumber = 0;  // the event switch that records the opening
    int opened = 0;     // 1 once open
};

class TboxSwitch : public SDObject {
  public:
    static constexpr int kBoxCode = 20;         // the boots box
    static constexpr float kBoxBelow = 4 * 32;  // the box lands four cells below the switch
    static constexpr int kDropFrames = 100;     // frames from the press until the box lands
    void initSDObject() override;
    void loop() override;
    void stamp() override;
    const char* className() const override { return "TboxSwitch"; }

    int& countdown() { return scratch1; }
    int& pressed() { return scratch2; }

  private:
    Box* addBox();
};
