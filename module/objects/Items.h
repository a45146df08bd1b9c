// The collectible items with a record of their own: keys, mini keys, rainbow drops, crystals and the map;
// and the steps every pick-up shares (the text of the current language, the flight to the collection button,
// the pulse of a button).
#pragma once

#include <functional>

#include "objects/SDObject.h"

class GameSceneLayer;

namespace item {

// The running game scene.
GameSceneLayer* scene();
// The Japanese text when the device speaks Japanese, else the English one.
const char* jaEn(const char* ja, const char* en);
void playSe(const char* name);
// A button's pulse: up to 1.2 in 0.15 s and back in 0.15 s. Nothing when there is no button.
void pulse(eng::Node* button);
// The item leaves the map (its spin and animation go on) for the scene layer, jumps onto the collection
// button, pulses it, runs `atEnd` and is gone.
void flyToCollection(SDObject* item, std::function<void()> atEnd = {});

}  // namespace item

// A key: its code names the event switch that the door of the same switch waits for.
class Key : public SDItem {
  public:
    using SDItem::initSDObject;
    // Key code 2000, 2001 or 4000 (switches 17, 33, 31); any other code uses switch 0.
    void initSDObject(int code);
    void stamp() override;
    void evMesFin() override;
    const char* className() const override { return "Key"; }
    static int switchOf(int code);

    int number = 0;  // the event switch
};

// One of the five mini keys (switches 28 to 32); the fifth taken, in any order, assembles key 2001.
class MiniKey : public SDItem {
  public:
    using SDItem::initSDObject;
    void initSDObject(int n);
    // Taken at once: no rise, and the message window only for the first of the five.
    void stamp() override;
    void evMesFin() override {}
    const char* className() const override { return "MiniKey"; }

    int number = 0;  // the event switch
};

// A rainbow drop of the collection; placed in free mode too, saved at once.
class Drop : public SDItem {
  public:
    void initDrop(int n);
    void stamp() override;
    void evMesFin() override;
    const char* className() const override { return "Drop"; }

    int number = 0;  // the drop number within the map
};

// One of the five crystals of the collection (treasures 0 to 4), saved at once.
class Crystal : public SDItem {
  public:
    void initCrystal(int n);
    void stamp() override;
    void evMesFin() override;
    const char* className() const override { return "Crystal"; }

    int number = 0;  // the treasure number
};

// The station map: unlocks the world map, the minimap and the guide (event switches 2, 3, 4).
class MapItem : public SDItem {
  public:
    void initSDObject() override;
    void stamp() override;
    void evMesFin() override;
    const char* className() const override { return "MapItem"; }
};
