// The light door of B2 east: four lamps, lit by switches on three maps and by a button-field reward, open it.
#pragma once

#include <vector>

#include "engine/ref.h"
#include "objects/GridPuzzles.h"
#include "objects/SDObject.h"

// The door itself: solid, showing the lit lamps; walked into with all four lit, it opens.
class LightDoor : public SDObject {
  public:
    void initSDObject() override;
    void knock() override;
    // Shows the lamp of event switch `eventNo` (33 up, 35 left, 34 right, 36 down).
    void addLamp(int eventNo);
    const char* className() const override { return "LightDoor"; }

    // Event switches of the lamps, in the order they are drawn.
    static constexpr int kLamps[] = {33, 35, 34, 36};
    // The door's own record. The rocks of B1 record their fall in 37, which the design gave the door too: the
    // rocks always fall before B2 is reached, so a door sharing it would never stand.
    static constexpr int kOpenedNo = 70;
    static bool allLit();
};

// The left lamp's switch beside the door; its press shows the door from afar while the lamp comes on.
class LightDoorController : public SDObject {
  public:
    void initSDObject() override;
    void loop() override;
    void stamp() override;
    void viewLightOff();
    void viewEventFin();
    const char* className() const override { return "LightDoorController"; }

    static constexpr int kEventNo = 35;
    // The cell of its door, in tiles from it.
    static std::vector<TileOffset> footprint();
    int countdown = 0;
    eng::Ptr<LightDoor> door;
};

// A lamp switch on another map: "param" 5001, 5002 or 5003 lights the up, down or right lamp.
class LightDoorSwt : public SDObject {
  public:
    using SDObject::initSDObject;  // the plain set-up stays callable beside this one
    void initSDObject(int param);
    void loop() override;
    void stamp() override;
    const char* className() const override { return "LightDoorSwt"; }
    // Every "param" that names a lamp.
    static std::vector<int> params();

    int countdown = 0;
    int eventNo = 0;
};
