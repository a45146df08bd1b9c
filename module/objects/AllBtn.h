// Lamp-button fields: the lamps, the reward switch of B2 west and the three field controllers, each built
// from its row of the layout table (objects/LampField.h).
#pragma once

#include <memory>
#include <vector>

#include "engine/ref.h"
#include "objects/LampField.h"
#include "objects/SDObject.h"

class BlueBlock;
class AllBtnController;

// One lamp of a field: a step toggles it, unless the field is solved.
class AllBtn : public SDObject {
  public:
    void initSDObject() override;
    void stamp() override;
    // Shown lit and locked (a restored field).
    void onBtnAndLock();
    // Shows the lamp as the field has it.
    void showLamp();
    const char* className() const override { return "AllBtn"; }

    std::shared_ptr<LampField> field;  // shared with the controller and the other lamps
    int index = 0;                     // this lamp in `field`
};

// What the three controllers share: the pieces of their layout, the success test and the restore.
class AllBtnFieldController : public SDObject {
  public:
    void initSDObject() override;
    void loop() override;

    // The event switch that records the solved field.
    int recordNo() const { return layout_.record; }

    int countdown = 0;  // frames from success to the reward
    int done = 0;
    std::shared_ptr<LampField> field;
    std::vector<eng::Ptr<AllBtn>> buttons;
    std::vector<eng::Ptr<BlueBlock>> blocks;

  protected:
    explicit AllBtnFieldController(const char* type) : layout_(*lampFieldLayout(type)) {}
    eng::Vec2 at(LampFieldLayout::Offset o) const;
    void lowerGate();
    // 100 frames after success.
    virtual void giveReward() = 0;
    // The record is set on entry: the field comes up solved.
    virtual void restore() = 0;
    const LampFieldLayout& layout_;
};

// B2 west: six lamps; the reward is a switch that opens a gate 28 tiles east while the camera goes there.
class AllBtnController : public AllBtnFieldController {
  public:
    AllBtnController();
    // The switch was pressed: the camera travels to the far gate, which lowers, and back.
    void clearEfect();
    void clearOnBlock();
    void guideFin();
    const char* className() const override { return "AllBtnController"; }

  protected:
    void giveReward() override;
    void restore() override;
};

// B4: seven lamps; a five-block gate lowers.
class AllBtnController7000 : public AllBtnFieldController {
  public:
    AllBtnController7000();
    const char* className() const override { return "AllBtnController7000"; }

  protected:
    void giveReward() override;
    void restore() override;
};

// The shaft: six lamps; a treasure box drops in.
class AllBtnController2 : public AllBtnFieldController {
  public:
    AllBtnController2();
    const char* className() const override { return "AllBtnController2"; }

  protected:
    void giveReward() override;
    void restore() override;
};

// The reward switch of B2 west.
class AllSwitch : public SDObject {
  public:
    void initSDObject() override;
    void stamp() override;
    const char* className() const override { return "AllSwitch"; }

    eng::Ptr<AllBtnController> controller;  // scratch2 is the pressed flag
};
