// Picture and text buttons: touch targets that call their owner's press and release listeners.
#pragma once

#include <functional>
#include <string>

#include "engine/geometry.h"
#include "engine/label.h"
#include "engine/sprite.h"
#include "engine/touch.h"

class SpriteBtn;
class LabelTTFBtn;

// A listener is the owner's member operation bound to it; the owner outlives the button and is not owned.
template <class Button>
using BtnListener = std::function<void(Button*)>;

template <class Owner, class Button>
BtnListener<Button> bindListener(Owner* owner, void (Owner::*op)(Button*)) {
    return [owner, op](Button* b) { (owner->*op)(b); };
}

// Picture button used on every screen.
class SpriteBtn : public eng::Sprite, public eng::TouchTarget {
  public:
    static eng::Ptr<SpriteBtn> createWithBtnFiles(const std::string& normal, const std::string& pressed,
                                                  int priority = -100);
    static eng::Ptr<SpriteBtn> createWithBtnFilesNoSpriteFrame(const std::string& file,
                                                               const std::string& pressed);

    template <class Owner, class B>
    void addListner(Owner* owner, void (Owner::*op)(B*)) {
        pressListener = bindListener<Owner, SpriteBtn>(owner, op);
    }
    template <class Owner, class B>
    void addListnerRelease(Owner* owner, void (Owner::*op)(B*)) {
        releaseListener = bindListener<Owner, SpriteBtn>(owner, op);
    }
    void setPressColor(eng::Color3 c) { pressColor = c; }
    void act(bool disabled);
    virtual void onPress();
    virtual void onRelease();

    BtnListener<SpriteBtn> pressListener;    // none at creation
    BtnListener<SpriteBtn> releaseListener;  // none at creation
    bool pressed = false;
    std::string normalImage;
    std::string pressedImage;               // empty: no pressed image
    eng::Color3 pressColor{255, 255, 255};  // a red byte of 255 means no press colour
    int touchPriority = -100;
    bool disabled = false;
    bool restoreOnRelease = true;  // callers clear it right after creation to keep the pressed look
    std::string textValue;         // carried for the listener
    bool fromSheet = true;         // pictures are sheet frames (false: image files)
    bool focusFirst = false;       // a keyboard or pad focus rests here when the screen appears

    bool onTouchBegan(eng::Touch& t) override;
    void onTouchEnded(eng::Touch& t) override;
    void onTouchCancelled(eng::Touch&) override {}  // a cancelled touch leaves the button pressed
    eng::Ref* touchOwner() override { return this; }
    eng::FocusSpot focusSpot() const override;
    void onEnter() override;
    void onExit() override;
    const char* className() const override { return "SpriteBtn"; }

  protected:
    void showImage(const std::string& name);
    void showLook(bool down);  // the pressed picture, or the normal one; nothing without a pressed picture
    bool hit(const eng::Touch& t) const;
};

// The same picture button with the house ad's order of steps on press and release.
class SpriteBtnSub : public SpriteBtn {
  public:
    static eng::Ptr<SpriteBtnSub> createWithBtnFilesNoSpriteFrame(const std::string& file,
                                                                  const std::string& pressed, int priority);
    void onPress() override;
    void onRelease() override;
    const char* className() const override { return "SpriteBtnSub"; }
};

// Text button for lists of places and floors; always at priority -600.
class LabelTTFBtn : public eng::Label, public eng::TouchTarget {
  public:
    static eng::Ptr<LabelTTFBtn> create(const std::string& text, const std::string& fontName, float fontSize);
    void initLabelTTFBtn();

    template <class Owner, class B>
    void addListner(Owner* owner, void (Owner::*op)(B*)) {
        pressListener = bindListener<Owner, LabelTTFBtn>(owner, op);
    }
    template <class Owner, class B>
    void addListnerRelease(Owner* owner, void (Owner::*op)(B*)) {
        releaseListener = bindListener<Owner, LabelTTFBtn>(owner, op);
    }
    void setPressColor(eng::Color3 c) { pressColor = c; }
    void act(bool d) { disabled = d; }
    void onPress();
    void onRelease();

    BtnListener<LabelTTFBtn> pressListener;
    BtnListener<LabelTTFBtn> releaseListener;
    bool pressed = false;
    eng::Color3 pressColor{255, 255, 255};
    bool disabled = false;
    bool restoreOnRelease = true;
    int numberValue = 0;      // e.g. whether a free-mode place is a star
    std::string textValue;    // e.g. a free-mode place's map number
    bool focusFirst = false;  // a keyboard or pad focus rests here when the screen appears

    bool onTouchBegan(eng::Touch& t) override;
    void onTouchEnded(eng::Touch& t) override;
    void onTouchCancelled(eng::Touch&) override {}
    eng::Ref* touchOwner() override { return this; }
    eng::FocusSpot focusSpot() const override;
    void onEnter() override;
    void onExit() override;
    const char* className() const override { return "LabelTTFBtn"; }
};
