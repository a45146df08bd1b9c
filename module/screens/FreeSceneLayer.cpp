// Free-mode selection: floors, places, and the start of a free-mode visit through the warp scene.
#include "screens/FreeSceneLayer.h"

#include "engine/action.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/sprite.h"
#include "game/WarpSceneLayer.h"
#include "screens/CollectionCount.h"
#include "screens/SceneOf.h"
#include "screens/TitleSceneLayer.h"
#include "state/GameManager.h"
#include "state/Utility2dx.h"
#include "ui/SpriteBtn.h"

namespace {

constexpr float kBand = 50;
constexpr eng::Color3 kGate{150, 220, 255};
constexpr eng::Color3 kChosen{0, 0, 255};

eng::Size winSize() {
    return eng::engine().director().winSize();
}

}  // namespace

eng::Ptr<eng::Scene> FreeSceneLayer::scene() {
    return sceneOf(&FreeSceneLayer::initFreeScene);
}

void FreeSceneLayer::initFreeScene() {
    setBackKeyEnabled(true);
    const eng::Size win = winSize();
    auto select = FreeSelectLayer::create({0, 0, 0, 220});
    // create has already sized the panel, so its height can be used here. In a window 480 high it
    // is 380 and stands at 50, filling the space between the two bands.
    select->setPosition(0, win.height - kBand - select->contentSize().height);
    // The panel must be a direct child of this layer: it reaches the back key through its parent
    // when it leaves. The bands are added at 50, above it.
    addChild(select, 6);
    auto top = eng::ColorLayer::create({0, 0, 0, 255}, win.width, kBand);
    top->setPosition(0, win.height - kBand);
    addChild(top, 50);
    auto bottom = eng::ColorLayer::create({0, 0, 0, 255}, win.width, kBand);
    auto logo = eng::Sprite::createWithFrameName("logo_mini.png");
    logo->setPosition(win.width / 2, 25);
    logo->setScale(0.9f);
    bottom->addChild(logo);
    addChild(bottom, 50);
}

// The host shows its exit screen, as on the title.
void FreeSceneLayer::onBackKey() {
    eng::device().messageBox("ExitAd", "");
}

eng::Ptr<FreeSelectLayer> FreeSelectLayer::create(eng::Color4 colour) {
    auto f = eng::make<FreeSelectLayer>();
    f->setColor4(colour);
    // Sized inside create, unlike the collection panel, so the caller can place it at once.
    f->initFreeSelectLayer();
    return f;
}

void FreeSelectLayer::initFreeSelectLayer() {
    initPanel(winSize().height - 2 * kBand);
}

std::vector<FreeContainer> FreeSelectLayer::places() const {
    // The gates come first, followed by the floor's exits that are checked in; exits not yet found
    // are left out. The list depends on selectedFloor, so it is meaningful only while a floor is
    // open.
    std::vector<FreeContainer> list = SDData::getFreeContainersAtArea(selectedFloor);
    const NameDict names = SDData::getStarNameDict();
    const GameManager& g = *GameManager::sharedManager();
    for (const std::string& key : SDData::getAreaStarNumbers(selectedFloor)) {
        if (!g.checkStar(key)) continue;
        auto it = names.find(key);
        // The closing 1 marks an exit. It decides the colour in the list and is later handed on as
        // enterAtStar.
        list.push_back({it == names.end() ? "" : it->second, key, 1});
    }
    return list;
}

void FreeSelectLayer::onEnter() {
    FloorPanel::onEnter();
    SpriteBtn* close = addCloseButton();
    close->restoreOnRelease = false;
    close->addListnerRelease(this, &FreeSelectLayer::pushExitBtn);
    showMain();
}

eng::Ptr<eng::Layer> FreeSelectLayer::getMainLayer() {
    auto main = panelChild();
    const float H = contentSize().height;
    // A floor with ticket gates can always be entered, even with no exit found there yet.
    for (int k = 1; k <= CollectionCount::kFloors; ++k)
        addFloorRow(main.get(), k, H - 32 - kRowStep * float(k), !SDData::getFreeContainersAtArea(k).empty());
    return main;
}

eng::Ptr<eng::Layer> FreeSelectLayer::getSubLayer() {
    auto sub = panelChild();
    addListHead(sub.get());
    // Built anew for every page shown, and indexed over all pages just as entryPosition expects.
    const std::vector<FreeContainer> list = places();
    for (int i = pageBegin(); i < pageEnd(); ++i) {
        const FreeContainer& place = list[size_t(i)];
        auto b = LabelTTFBtn::create(place.name, getFontName(), 19);
        b->initLabelTTFBtn();
        b->setAnchor({0, 0.5f});
        b->setPosition(entryPosition(i));
        b->setTag(i);
        b->restoreOnRelease = false;
        // The button carries its own destination, the map number and the exit mark, so
        // pushEnterBtn needn't look the place up again.
        b->textValue = place.mapNo;
        b->numberValue = place.isStar;
        if (!place.isStar) b->setColor(kGate);
        b->addListner(this, &FreeSelectLayer::pushEnterBtnColor);
        b->addListnerRelease(this, &FreeSelectLayer::pushEnterBtn);
        sub->addChild(b);
    }
    addPager(sub.get());
    return sub;
}

void FreeSelectLayer::pushEnterBtnColor(LabelTTFBtn* button) {
    // Once a place is chosen or the panel is closing, touching another name must not mark it as
    // chosen too.
    if (leaving) return;
    button->setColor(kChosen);
}

void FreeSelectLayer::pushEnterBtn(LabelTTFBtn* button) {
    if (leaving) return;
    // Set before anything else: during the half second until the change of scene, a second tap
    // could otherwise overwrite the destination, or the close button could start a fade to the
    // title.
    leaving = 1;
    eng::engine().audio().playEffect("click.wav");
    GameManager* g = GameManager::sharedManager();
    // The warp scene is created without arguments, so the choice travels in the shared
    // GameManager. All five fields must be set before delayTransition runs.
    g->enterAtStar = button->numberValue;
    g->gateway = button->textValue;
    g->gatewayLast = "000000";
    g->direct = 1;
    g->freeMode = 1;
    scheduleOnce(
        "delayTransition", [this](float) { delayTransition(); }, 0.5f);
}

void FreeSelectLayer::delayTransition() {
    // The key is turned off on the scene layer that enabled it, so the host's exit screen isn't
    // called up during the fade. A parent of another type is skipped.
    if (auto* scene = dynamic_cast<eng::Layer*>(parent())) scene->setBackKeyEnabled(false);
    eng::engine().director().replaceScene(WarpSceneLayer::scene(), eng::Transition::Fade,
                                          WarpSceneLayer::kFadeIn);
}

void FreeSelectLayer::pushExitBtn(SpriteBtn*) {
    if (leaving) return;
    // Shares the flag with pushEnterBtn, so whichever comes first wins: after closing, a tap on a
    // place can't start a visit while the title is fading in.
    leaving = 1;
    eng::engine().audio().playEffect("menu_down.wav");
    if (auto* scene = dynamic_cast<eng::Layer*>(parent())) scene->setBackKeyEnabled(false);
    TitleSceneLayer::fadeTo(TitleSceneLayer::scene(), 2.0f);
}
