// Event and clear message windows: slide in, wait for a tap, show the second page, slide out.
#include "game/EventMesLayer.h"

#include "engine/label.h"
#include "game/GameSceneLayer.h"
#include "game/Player.h"
#include "objects/SDObject.h"
#include "state/GameManager.h"
#include "state/Utility2dx.h"

namespace {

constexpr float kWidth = 320, kHeight = 100;
constexpr float kSlide = 0.5f;       // seconds per slide
constexpr float kClearPause = 2.0f;  // the clear window's wait before taps count

template <class W>
eng::Ptr<W> makeWindow() {
    auto w = eng::make<W>();
    w->setColor4({0, 0, 0, 200});
    // The box is see-through, its text is not.
    w->setCascadeOpacity(false);
    return w;
}

}  // namespace

eng::Ptr<EventMesLayer> EventMesLayer::create() {
    return makeWindow<EventMesLayer>();
}
eng::Ptr<ClearMesLayer> ClearMesLayer::create() {
    return makeWindow<ClearMesLayer>();
}

// Without `second` the window has one page; an empty string still counts as a page. `by` may be
// null, otherwise it must live until the closing tap.
void EventMesLayer::initEventMes(const std::string& text, const std::optional<std::string>& second,
                                 SDObject* by) {
    acceptTouch = 0;
    firstText = text;
    secondText = second;
    owner = by;
    setContentSize({kWidth, kHeight});
}

GameSceneLayer* EventMesLayer::scene() {
    return GameManager::sharedManager()->gameScene;
}

// Holds the scene and the player, then slides up by the window's own height. The scene stays
// halted until finishEvMes(), and taps count only once slideInEnd() has run.
void EventMesLayer::onEnter() {
    setTouchEnabled(true, kTouchPriority, true);
    eng::ColorLayer::onEnter();
    if (GameSceneLayer* s = scene()) {
        s->waitCount = GameSceneLayer::kHalted;
        if (s->player) s->player->stopMotion();
    }
    auto label = eng::Label::create(firstText, getFontName(), 18);
    label->setPosition(kWidth / 2, kHeight / 2);
    addChild(label, 0, kTextTag);
    runAction(eng::sequence({eng::moveBy(kSlide, {0, kHeight}), slideInEnd()}));
}

eng::Ptr<eng::Action> EventMesLayer::slideInEnd() {
    return eng::callFunc([this] { showedEvMes(); });
}

// Taps count after 0.5 + 2 = 2.5 s instead of 0.5 s. The second page does not pass through here,
// so it has no extra pause.
eng::Ptr<eng::Action> ClearMesLayer::slideInEnd() {
    return eng::sequence({eng::delay(kClearPause), EventMesLayer::slideInEnd()});
}

void EventMesLayer::showedEvMes() {
    acceptTouch = 1;
}

// Emptying secondText after its use is what makes the next tap close the window.
void EventMesLayer::setSecondMes() {
    if (auto* label = dynamic_cast<eng::Label*>(childByTag(kTextTag)))
        label->setString(secondText.value_or(""));
    secondText.reset();
}

// Removal comes last, as it may release the window.
void EventMesLayer::finishEvMes() {
    if (GameSceneLayer* s = scene()) s->waitCount = 0;
    removeFromParent();
}

bool EventMesLayer::claimsEveryTouch() const {
    const GameSceneLayer* s = scene();
    return !(s && s->touchLock == 1);
}

eng::FocusSpot EventMesLayer::focusSpot() const {
    return claimsEveryTouch() ? tapSpot() : eng::FocusSpot{};
}

bool EventMesLayer::onTouchBegan(eng::Touch&) {
    GameSceneLayer* s = scene();
    // A scripted opening lets the taps through to the controls.
    if (!claimsEveryTouch()) return false;
    // A tap during a slide or the clear pause is claimed but has no effect.
    if (acceptTouch == 0) return true;
    // Cleared before the slide starts, so a quick second tap can neither start another slide nor
    // notify the owner twice.
    acceptTouch = 0;
    if (secondText) {
        runAction(
            eng::sequence({eng::moveBy(kSlide, {0, -kHeight}), eng::callFunc([this] { setSecondMes(); }),
                           eng::moveBy(kSlide, {0, kHeight}), eng::callFunc([this] { showedEvMes(); })}));
        return true;
    }
    // The player's motion resumes with the tap, while the scene's waitCount is released only when
    // the slide ends half a second later.
    if (s && s->player) s->player->resumeMotion();
    runAction(eng::sequence({eng::moveBy(kSlide, {0, -kHeight}), eng::callFunc([this] { finishEvMes(); })}));
    // The owner hears of the close at once, not after the slide.
    if (owner) owner->evMesFin();
    return true;
}
