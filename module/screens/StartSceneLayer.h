// The story opening and ending: one sentence at a time, faded in and out on each tap.
#pragma once

#include <deque>
#include <string>

#include "engine/label.h"
#include "engine/layer.h"
#include "engine/scene.h"

class StartSceneLayer : public eng::Layer {
  public:
    static eng::Ptr<eng::Scene> scene();

    // Appends this story's sentences in the current language to the waiting ones.
    virtual void setSentens();
    void readNextSentens();
    void sentenceShowed() { busy = false; }

    bool onTouchBegan(eng::Touch& t) override;
    // A tap anywhere on the page turns it.
    bool claimsEveryTouch() const override { return true; }
    eng::FocusSpot focusSpot() const override { return tapSpot(); }
    const char* className() const override { return "StartSceneLayer"; }

    eng::Label* label() const { return label_.get(); }
    const std::deque<std::string>& waitingSentences() const { return waiting_; }
    bool busy = false;  // a fade is running; taps are ignored

  protected:
    void initStory();

    eng::Ptr<eng::Label> label_;
    std::deque<std::string> waiting_;  // the sentence on screen is no longer here
};

class EndingSceneLayer : public StartSceneLayer {
  public:
    static eng::Ptr<eng::Scene> scene();
    void setSentens() override;
    bool onTouchBegan(eng::Touch& t) override;
    void finEnding();
    // The progress is saved at the ending's position before the story is shown.
    void initEnding();
    const char* className() const override { return "EndingSceneLayer"; }
};
