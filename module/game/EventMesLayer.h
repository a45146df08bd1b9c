// Message windows over the bottom of the map view: one or two pages, closed by a tap; they halt the game
// while open and tell the object that opened them when they close.
#pragma once

#include <optional>
#include <string>

#include "engine/action.h"
#include "engine/layer.h"

class GameSceneLayer;
class SDObject;

class EventMesLayer : public eng::ColorLayer {
  public:
    static constexpr int kTextTag = 987;
    static constexpr int kTouchPriority = -999;

    // A window of colour (0, 0, 0) at opacity 200, set up by initEventMes.
    static eng::Ptr<EventMesLayer> create();
    void initEventMes(const std::string& text, const std::optional<std::string>& secondText, SDObject* owner);
    void showedEvMes();  // the slide in ended: taps count from now
    void setSecondMes();
    void finishEvMes();

    void onEnter() override;
    bool onTouchBegan(eng::Touch& t) override;
    // Every touch is the window's, except in the scripted opening, which lets them through to the controls.
    bool claimsEveryTouch() const override;
    eng::FocusSpot focusSpot() const override;
    const char* className() const override { return "EventMesLayer"; }

    std::string firstText;
    std::optional<std::string> secondText;  // none once shown
    eng::Ptr<SDObject> owner;               // kept until the window is gone, so the call never dangles
    int acceptTouch = 0;                    // 1 while waiting for a tap

  protected:
    // What follows the slide in before taps count.
    virtual eng::Ptr<eng::Action> slideInEnd();
    static GameSceneLayer* scene();
};

// The window of the final find: the closing tap is taken only after a pause, so it is not skipped by
// accident.
class ClearMesLayer : public EventMesLayer {
  public:
    static eng::Ptr<ClearMesLayer> create();
    const char* className() const override { return "ClearMesLayer"; }

  protected:
    eng::Ptr<eng::Action> slideInEnd() override;
};
