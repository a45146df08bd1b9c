// Fire graves: they watch four cells each way along their axis and shoot a ghost at a player who stands
// in line with nothing between.
#pragma once

#include "objects/SDObjectData.h"

// Watches up, then down.
class FireGraveY : public SDObject {
  public:
    void initSDObject() override;
    void loop() override;
    const char* className() const override { return "FireGraveY"; }
};

// Watches right, then left.
class FireGraveX : public SDObject {
  public:
    void initSDObject() override;
    void loop() override;
    const char* className() const override { return "FireGraveX"; }
};

// The factory's "grave_fire": FireGraveX when the number in "param" is not 0, else FireGraveY.
eng::Ptr<SDObject> makeFireGrave(const SDObjectData::Entry& entry);
