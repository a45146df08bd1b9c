// Ticket gates (passed in their direction with the ticket slot of their colour, or anywhere in free mode),
// the locked doors that wait for their key, and the two guide arrows that blink once the story has begun.
#pragma once

#include "objects/SDObjectData.h"

// The gate classes, in the order of their table.
enum class GateColour {
    Orange,
    DarkBlue,
    Gray,
    Green,
    GrYellow,
    Brown,
    Red,
    Yellow,
    Blue,
    Pink,
    Purple,
    Red2
};

struct GateClassRow {
    const char* className;
    const char* variant;  // "param" of its gates without the orientation ("_x", "_y", "_ys")
    int slot;             // the ticket slot that opens it; -1: it opens in free mode only
};

class Gate : public SDObject {
  public:
    explicit Gate(GateColour colour);
    // The factory's gate set-up for an orientation: 0 x (one cell, passed up or down), 1 y and 2 ys (tall,
    // passed left or right).
    void initGate(int orientation);
    // Opens (and is gone until the map is loaded again) when walked into across it with the ticket.
    void knock() override;
    const char* className() const override { return row.className; }
    // Whether a step in key direction `d` (1 up, 2 down, 3 left, 4 right) passes this gate's way.
    bool passesWay(int d) const;
    bool hasTicket() const;

    static const GateClassRow& rowOf(GateColour colour);
    const GateClassRow& row;
};

template <GateColour Colour>
class GateOf final : public Gate {
  public:
    GateOf() : Gate(Colour) {}
};

using Gate_Orange = GateOf<GateColour::Orange>;
using Gate_DarkBlue = GateOf<GateColour::DarkBlue>;
using Gate_Gray = GateOf<GateColour::Gray>;
using Gate_Green = GateOf<GateColour::Green>;
using Gate_GrYellow = GateOf<GateColour::GrYellow>;
using Gate_Brown = GateOf<GateColour::Brown>;
using Gate_Red = GateOf<GateColour::Red>;
using Gate_Yellow = GateOf<GateColour::Yellow>;
using Gate_Blue = GateOf<GateColour::Blue>;
using Gate_Pink = GateOf<GateColour::Pink>;
using Gate_Purple = GateOf<GateColour::Purple>;
using Gate_Red2 = GateOf<GateColour::Red2>;

// A locked door: event switch 0 no key, 1 key taken (the door opens at the next touch), 2 opened for good.
class Door : public SDObject {
  public:
    using SDObject::initSDObject;
    // Door code 4003 (switch 31) or 2001 (switch 33); any other code uses switch 0.
    void initSDObject(int code);
    void knock() override;
    const char* className() const override { return "Door"; }
    static int switchOf(int code);

    int eventNo = 0;
};

// The double door of 1F south, opened by the solved fit-block puzzle (event switch 23 at 1).
class Door3001 : public SDObject {
  public:
    static constexpr int kSwitch = 23;
    using SDObject::initSDObject;
    // The first half (false) builds the second one cell to its right.
    void initSDObject(bool secondHalf);
    // Opens both halves at once.
    void knock() override;
    const char* className() const override { return "Door3001"; }

    Door3001* otherHalf = nullptr;  // the tile map owns both; they leave together
};

// The factory's maker for "door_3001": the first half, which builds the second.
eng::Ptr<SDObject> makeDoor3001(const SDObjectData::Entry& entry);

// An arrow that blinks from the moment the opening was seen until its hiding switch is set.
class GuideArrow : public SDObject {
  public:
    GuideArrow(int hideSwitch, const char* frame) : hideSwitch_(hideSwitch), frame_(frame) {}
    void initSDObject() override;
    void loop() override;
    void checkVisible() override {}  // the blink alone decides
    const char* className() const override { return "GuideArrow"; }

    int blinking = 0;

  private:
    int hideSwitch_;
    const char* frame_;
};

// Points the way until the map is taken (switch 2).
class Guide_onGreenTicket final : public GuideArrow {
  public:
    Guide_onGreenTicket() : GuideArrow(2, "arrowGuide_x.png") {}
    const char* className() const override { return "Guide_onGreenTicket"; }
};

// Points the way until the light puzzle is solved (switch 5).
class Guide_onGreenTicketY final : public GuideArrow {
  public:
    Guide_onGreenTicketY() : GuideArrow(5, "arrowGuide_y.png") {}
    const char* className() const override { return "Guide_onGreenTicketY"; }
};
