// The game scene's back, map and guide buttons: their looks, the functions the story unlocks, their presses.
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/sprite.h"
#include "game/BtnLook.h"
#include "game/ControlLayer.h"
#include "game/GameLinks.h"
#include "game/GameSceneLayer.h"
#include "game/MiniMapLayer.h"
#include "screens/FreeSceneLayer.h"
#include "screens/TitleSceneLayer.h"
#include "state/GameManager.h"
#include "ui/SpriteBtn.h"

namespace {

// Builds the back, map and guide buttons over the map view and keeps their looks in step with
// settings and story progress. addButtons has to run first, because sceneBtn finds the map and
// guide buttons by tag in buttonLayer. applyViewSettings then shows the saved settings, and
// setMapGetEvent overrides them for functions that are locked or still new. Later presses go
// through toggleView, which flips a setting, applies it and saves it.
GameManager* gm() {
    return GameManager::sharedManager();
}

constexpr eng::Color3 kEnabled{255, 255, 255};
constexpr eng::Color3 kSwitchedOff{100, 100, 100};

// The map and guide buttons: the first use takes the "new" marker off, every press flips the setting.
template <class Apply>
void toggleView(SpriteBtn* button, int evSwitch, std::atomic<int>& setting, Apply apply) {
    GameManager* g = gm();
    if (g->checkEvSwitch(evSwitch) == 1) {
        button->removeChildByTag(GameSceneLayer::kBtnStarTag);
        g->setEvSwitch(evSwitch, 2);
    }
    // setMapGetEvent holds the setting at 0 while the function is new, so the first press always
    // turns the view on.
    const bool show = setting == 0;
    setting = show ? 1 : 0;
    apply(show);
    button->setColor(show ? kEnabled : kSwitchedOff);
    g->saveSettingData();
}

}  // namespace

void GameSceneLayer::addButtons() {
    const float H = eng::engine().director().winSize().height;
    auto layer = eng::Layer::create();
    buttonLayer = layer.get();

    auto back = SpriteBtn::createWithBtnFiles("pause.png", "pause.png");
    const eng::Size bs = back->contentSize();
    back->setPosition(bs.width * 0.6f, (H - kTopBand) - bs.height * 0.6f);
    back->addListnerRelease(this, &GameSceneLayer::onPress_pause);
    back->restoreOnRelease = false;
    back->setOpacity(220);
    back->setColor({200, 200, 200});
    back->setPressColor({0, 0, 255});
    buttonLayer->addChild(back);

    auto map = SpriteBtn::createWithBtnFiles("button1.png", "button1.png");
    const eng::Size ms = map->contentSize();
    map->setPosition(ms.width * 0.7f, (H - kTopBand - kViewSize) + ms.height * 0.7f);
    map->addListner(this, &GameSceneLayer::onPress_s2);
    map->setOpacity(150);
    buttonLayer->addChild(map, 0, kMapBtnTag);

    auto guide = SpriteBtn::createWithBtnFiles("sBtn2.png", "sBtn2.png");
    // Uses the map button's width for x, so both buttons share one centre line, with the guide
    // button 1.2 of its own heights above.
    guide->setPosition(ms.width * 0.7f, map->position().y + guide->contentSize().height * 1.2f);
    guide->addListner(this, &GameSceneLayer::onPress_s1);
    guide->setOpacity(150);
    guide->setVisible(false);
    buttonLayer->addChild(guide, 0, kGuideBtnTag);

    addChild(layer, 3);
}

// Handles only what is switched off; a setting of 1 leaves things as they were built. The minimap,
// the control panel and the buttons must exist already, since they are used here without a null
// check.
void GameSceneLayer::applyViewSettings() {
    GameManager* g = gm();
    if (g->guide == 0) {
        setBoardsVisible(false);
        sceneBtn(1)->setColor(kSwitchedOff);
    }
    if (g->miniMap == 0) {
        miniMapLayer->setVisible(false);
        sceneBtn(2)->setColor(kSwitchedOff);
    }
    // On a map without a minimap, the map button and the panel's buttons 1 and 3 are disabled
    // whatever the settings say.
    if (!MiniMapLayer::isViewMiniMap()) {
        offBtn(2);
        controlLayer->offBtn(1);
        controlLayer->offBtn(3);
    }
}

void GameSceneLayer::setBoardsVisible(bool on) {
    for (auto& b : boards) b->setVisible(on);
}

// Types other than 1 and 2 give 0, which sceneBtn turns into nullptr, so the on, off and star
// calls ignore them.
int GameSceneLayer::getBtnTag(int type) {
    return type == 1 ? kGuideBtnTag : type == 2 ? kMapBtnTag : 0;
}

SpriteBtn* GameSceneLayer::sceneBtn(int type) const {
    const int tag = getBtnTag(type);
    // The cast relies on buttonLayer holding nothing but SpriteBtn under these tags.
    return tag ? static_cast<SpriteBtn*>(buttonLayer->childByTag(tag)) : nullptr;
}

void GameSceneLayer::onBtn(int type) {
    if (SpriteBtn* b = sceneBtn(type)) btnlook::enable(b);
}

void GameSceneLayer::offBtn(int type) {
    if (SpriteBtn* b = sceneBtn(type)) btnlook::disable(b);
}

void GameSceneLayer::onStar(int type) {
    SpriteBtn* b = sceneBtn(type);
    if (!b) return;
    // Grey under the marker, because the view of a new function is off until its first press.
    b->setColor(kSwitchedOff);
    btnlook::addStar(b, kBtnStarTag);
}

void GameSceneLayer::offStar(int type) {
    if (SpriteBtn* b = sceneBtn(type)) b->removeChildByTag(kBtnStarTag);
}

// Switches 2, 3 and 4 hold the world map, minimap and guide functions: 0 not yet had, 1 just had, 2 used.
void GameSceneLayer::setMapGetEvent() {
    GameManager* g = gm();
    // In free mode the story switches lock nothing.
    if (g->freeMode) return;
    // Without a minimap, applyViewSettings has already disabled these buttons, so a marker or a
    // changed setting would be out of place.
    if (MiniMapLayer::isViewMiniMap()) {
        const int world = g->checkEvSwitch(2);
        if (world == 1) controlLayer->onStar(1);
        if (world == 0) controlLayer->offBtn(1);
        const int mini = g->checkEvSwitch(3);
        if (mini == 1) onStar(2);
        if (mini == 0) offBtn(2);
        // The stored setting is reset along with the view. If switch 3 is 1 and miniMap was 1,
        // miniMap becomes 0; the first press then sets it to 1, shows the minimap and moves the
        // switch to 2.
        if (mini == 0 || mini == 1) {
            g->miniMap = 0;
            miniMapLayer->setVisible(false);
        }
    }
    // The guide does not depend on the minimap, so its switch is checked on every map outside free
    // mode.
    const int guideSw = g->checkEvSwitch(4);
    if (guideSw == 1) onStar(1);
    if (guideSw == 0) offBtn(1);
    if (guideSw == 0 || guideSw == 1) {
        g->guide = 0;
        setBoardsVisible(false);
    }
}

void GameSceneLayer::onPress_pause(SpriteBtn*) {
    eng::Engine& e = eng::engine();
    e.audio().stopMusic();
    e.audio().playEffect("menu_down.wav");
    // The scene stays up during the two-second fade: halting and pausing keep the game from
    // running on, and switching the back key off keeps onBackKey from ending the application
    // meanwhile.
    waitCount = kHalted;
    pause();
    setBackKeyEnabled(false);
    GameManager* g = gm();
    eng::Ptr<eng::Scene> next;
    if (g->freeMode) {
        g->reloadSaveData();
        next = FreeSceneLayer::scene();
    } else {
        next = TitleSceneLayer::scene();
    }
    if (next) e.director().replaceScene(next, eng::Transition::Fade, 2.0f);
}

void GameSceneLayer::onPress_s2(SpriteBtn* button) {
    toggleView(button, 3, gm()->miniMap, [this](bool on) { miniMapLayer->setVisible(on); });
}

// Shares toggleView with the map button; only the switch, the setting and what is shown differ.
void GameSceneLayer::onPress_s1(SpriteBtn* button) {
    toggleView(button, 4, gm()->guide, [this](bool on) { setBoardsVisible(on); });
}
