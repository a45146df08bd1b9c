// One-time scripted events: the opening message of a new game and the first-visit camera tour.
#pragma once

#include "objects/SDObject.h"

// The opening of a new game (Japanese only): the game holds, a message comes up, and switch 7 records it.
class GameStartEvent : public SDObject {
  public:
    void initSDObject() override;
    // Opens the opening message.
    void showEventMes();
    // Records the opening, lets the message take touches and leaves the map.
    void gameStart();
    const char* className() const override { return "GameStartEvent"; }

    static constexpr int kEventNo = 7;
};

// The first visit of the mall: the view travels to this object and back, once per save (switch 10).
class FirstVisitWestField : public SDObject {
  public:
    void initSDObject() override;
    void checkVisible() override {}
    // The view is back: the game goes on without this object.
    void guideFin();
    const char* className() const override { return "FirstVisitWestField"; }

    static constexpr int kEventNo = 10;
};
