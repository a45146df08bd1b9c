// The title's two modal questions: data reset (two steps) and the free-mode notice.
#pragma once

#include "engine/label.h"
#include "engine/layer.h"
#include "engine/scene.h"

class SpriteBtn;

// A dimmed full-screen layer that swallows every touch, with a black band holding the question.
class TitleDialog : public eng::ColorLayer {
  public:
    bool onTouchBegan(eng::Touch&) override { return true; }
    bool claimsEveryTouch() const override { return true; }

  protected:
    static constexpr float kBandHeight = 160;
    static constexpr int kBandTag = 5;
    void initDialog();
    eng::Label* addText(const char* ja, const char* en, float size, eng::Color3 color, float yFraction,
                        int tag = -1);
    // `focusNo`: a keyboard or pad focus starts on "no" (a question whose "yes" cannot be undone).
    template <class D>
    void addYesNo(D* self, void (D::*yes)(SpriteBtn*), void (D::*no)(SpriteBtn*), bool yesKeepsPressed,
                  bool focusNo);
    // Leaves the title below for `next`.
    void leaveTo(eng::Ptr<eng::Scene> next);
    eng::Node* band() const { return childByTag(kBandTag); }
};

class DeleteLayer : public TitleDialog {
  public:
    static eng::Ptr<DeleteLayer> create();
    void initDeleteLayer();
    void pushYes(SpriteBtn*);
    void pushNo(SpriteBtn*);
    int step = 0;  // 0: delete the game data?  1: the collection too?
    const char* className() const override { return "DeleteLayer"; }
};

class FreeCheckLayer : public TitleDialog {
  public:
    static eng::Ptr<FreeCheckLayer> create();
    void initFreeCheckLayer();
    void pushYes(SpriteBtn*);
    void pushNo(SpriteBtn*);
    const char* className() const override { return "FreeCheckLayer"; }
};
