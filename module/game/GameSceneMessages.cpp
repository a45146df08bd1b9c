// The game scene's message bar (slides down from under the top band) and its message windows.
#include <functional>

#include "engine/action.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "game/EventMesLayer.h"
#include "game/GameSceneLayer.h"

namespace {

constexpr int kSlideTag = 500;  // the bar's running slide
constexpr float kSlide = 0.3f;  // seconds
constexpr int kWindowZ = 4;     // under the control panel
constexpr float kWindowHeight = 100;

float winHeight() {
    return eng::engine().director().winSize().height;
}

// Moves the bar by `dy` points, then calls `then`; one slide at a time under the slide tag.
void slideBar(eng::Node* bar, float dy, std::function<void()> then) {
    bar->runAction(eng::sequence({eng::moveBy(kSlide, {0, dy}), eng::callFunc(std::move(then))}))
        ->setTag(kSlideTag);
}

void openWindow(GameSceneLayer* scene, eng::Ptr<EventMesLayer> window, const std::string& text,
                const std::optional<std::string>& secondText, SDObject* owner) {
    // The banner would cover the window; its own timer still removes it.
    if (scene->mapNameShown == 1)
        if (eng::Node* banner = scene->childByTag(GameSceneLayer::kMapNameTag)) banner->setVisible(false);
    window->initEventMes(text, secondText, owner);
    // Just below the map view; the slide in lifts it over the view's lowest 100 points.
    window->setPosition(0,
                        winHeight() - GameSceneLayer::kTopBand - GameSceneLayer::kViewSize - kWindowHeight);
    scene->addChild(window, kWindowZ);
}

}  // namespace

void GameSceneLayer::showMessage(const std::string& text) {
    if (messageState != 0) {
        messageBar->stopActionByTag(kSlideTag);
        messageBar->setPosition(0, winHeight() - kTopBand);
    }
    messageLabel->setString(text);
    slideBar(messageBar, -kTopBand, [this] { showMessageFin(); });
    messageState = 1;
}

void GameSceneLayer::showMessageFin() {
    if (messageState == 3)
        slideBar(messageBar, kTopBand, [this] { closeWindowFin(); });
    else
        messageState = 2;
}

void GameSceneLayer::closeMessage() {
    if (messageState == 2)
        slideBar(messageBar, kTopBand, [this] { closeWindowFin(); });
    else if (messageState == 1)
        messageState = 3;
}

void GameSceneLayer::closeWindowFin() {
    messageBar->setPosition(0, winHeight() - kTopBand);
    messageState = 0;
}

void GameSceneLayer::showEventMes(const std::string& text) {
    showEventMes(text, std::nullopt, nullptr);
}
void GameSceneLayer::showEventMes(const std::string& text, SDObject* owner) {
    showEventMes(text, std::nullopt, owner);
}
void GameSceneLayer::showEventMes(const std::string& text, const std::optional<std::string>& secondText,
                                  SDObject* owner) {
    openWindow(this, EventMesLayer::create(), text, secondText, owner);
}
void GameSceneLayer::showClearMes(const std::string& text, const std::optional<std::string>& secondText,
                                  SDObject* owner) {
    openWindow(this, ClearMesLayer::create(), text, secondText, owner);
}
