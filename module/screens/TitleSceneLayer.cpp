// Title screen layout and its button handlers.
#include "screens/TitleSceneLayer.h"

#include "engine/audio.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/sprite.h"
#include "game/GameSceneLayer.h"
#include "platform/MakerServer.h"
#include "platform/MyInterLayer.h"
#include "platform/ReviewView.h"
#include "screens/CollectionLayer.h"
#include "screens/FreeSceneLayer.h"
#include "screens/SceneOf.h"
#include "screens/StartSceneLayer.h"
#include "screens/TitleDialogs.h"
#include "state/GameManager.h"
#include "state/Utility2dx.h"
#include "ui/SpriteBtn.h"

namespace {

// Lays out the title screen and handles its buttons. initTitle() places everything relative to the
// window or to an earlier button, so the order of creation matters, and it registers the layer in
// GameManager until onExit() takes it out again. Start and free mode first go back to the last
// saved progress and then change scene through leave(), which shuts out further input before the
// fade. The free-mode and reset questions are child layers over the title, and their answers
// return through leave() as well.
constexpr eng::Color3 kBlue{0, 0, 255};
constexpr eng::Color3 kGray{166, 166, 166};

void click() {
    eng::engine().audio().playEffect("click.wav");
}

// Takes every touch before anything else on the screen.
class TouchCurtain : public eng::Layer {
  public:
    // The value lies far below the -500 and -600 used by the dialogs, so an open dialog and its
    // buttons are cut off too.
    TouchCurtain() { setTouchEnabled(true, -1000000, true); }
    bool onTouchBegan(eng::Touch&) override { return true; }
    bool claimsEveryTouch() const override { return true; }
};

}  // namespace

eng::Ptr<eng::Scene> TitleSceneLayer::scene() {
    return sceneOf(&TitleSceneLayer::initTitle);
}

void TitleSceneLayer::fadeTo(eng::Ptr<eng::Scene> next, float seconds) {
    eng::engine().director().replaceScene(std::move(next), eng::Transition::Fade, seconds);
}

void TitleSceneLayer::leave(eng::Ptr<eng::Scene> next) {
    setBackKeyEnabled(false);
    addChild(eng::make<TouchCurtain>());
    fadeTo(std::move(next), 2.0f);
}

void TitleSceneLayer::initTitle() {
    GameManager* gm = GameManager::sharedManager();
    setBackKeyEnabled(true);
    // A plain pointer that owns nothing; onExit() clears it.
    gm->titleLayer = this;
    eng::Size win = eng::engine().director().winSize();
    float w = win.width, h = win.height;

    auto bg = eng::Sprite::create("bg.png");
    eng::Size bgSize = bg->contentSize();
    // Puts the picture's left edge at 0 and its top edge at h - 50, right under the 50-high black
    // band added further down.
    bg->setPosition(bgSize.width / 2, h - bgSize.height / 2 - 50);
    addChild(bg);
    auto logo = eng::Sprite::createWithFrameName("titlelogo.png");
    logo->setPosition(w / 2, 0.76f * h);
    addChild(logo);

    auto button = [&](const std::string& picture, void (TitleSceneLayer::*op)(SpriteBtn*)) {
        auto b = SpriteBtn::createWithBtnFiles(picture, picture);
        b->setPressColor(kBlue);
        b->addListnerRelease(this, op);
        return b;
    };
    auto start = button(LocalizedName("mbtn_start.png"), &TitleSceneLayer::pushGameStart);
    float startH = start->contentSize().height;
    start->setPosition(w / 2, 0.27f * h);
    // A press on start leads to another scene whichever way pushGameStart() decides, so the button
    // need not return to its normal look.
    start->restoreOnRelease = false;
    start->focusFirst = true;
    auto free = button(LocalizedName("mbtn_free.png"), &TitleSceneLayer::pushFreeMode);
    // The step is measured between centres in heights of the start button: with a height of 40,
    // each button sits 64 below the one before.
    free->setPosition(w / 2, start->position().y - 1.6f * startH);
    // Once the question has been asked three times the button leads straight on and keeps its pressed look.
    free->restoreOnRelease = gm->checkEvSwitch(1) <= 2;
    auto maker = button(LocalizedName("mbtn_Morvale.png"), &TitleSceneLayer::pushMorvale);
    maker->setPosition(w / 2, free->position().y - 1.6f * startH);

    auto share = button("button4.png", &TitleSceneLayer::pushTweet);
    eng::Size shareSize = share->contentSize();
    // The row is built from right to left in steps of 1.3 share-button widths. With w = 320 and a
    // width of 50, the centres fall at 255, 190 and 125.
    share->setPosition(w - 1.3f * shareSize.width, 0.4f * h);
    auto collection = button("button2.png", &TitleSceneLayer::pushCollection);
    collection->setPosition(share->position().x - 1.3f * shareSize.width, share->position().y);
    auto reset = button("deleteBtn.png", &TitleSceneLayer::pushDelete);
    reset->setPosition(collection->position().x - 1.3f * shareSize.width, share->position().y);
    auto review = button(LocalizedName("reviewBtn.png"), &TitleSceneLayer::pushReview);
    // Lines up the right edges of both buttons, whatever the width of the localized picture. A
    // share button centred at 255 and 50 wide ends at 280, so a review button 80 wide is centred
    // at 240.
    review->setPosition(share->position().x + shareSize.width / 2 - review->contentSize().width / 2,
                        share->position().y + 1.3f * shareSize.height);
    for (const auto& b : {start, free, maker, share, collection, reset, review}) addChild(b);

    auto band = eng::ColorLayer::create({0, 0, 0, 255}, w, 50);
    band->setPosition(0, h - 50);
    addChild(band);

    // A save that could not be read is told once, on the first title after the start.
    if (std::string notice = gm->takeSaveNotice(); !notice.empty()) Utility2dx::showAlertView(notice);

    // The flag lives in GameManager, not in this layer, so coming back to the title does not add
    // the layer again.
    if (gm->houseAdShown == 0) {
        addChild(MyInterLayer::create());
        gm->houseAdShown = 1;
    }

    auto privacy = SpriteBtn::createWithBtnFilesNoSpriteFrame("priBtn.png", "");
    privacy->setPressColor(kGray);
    privacy->addListnerRelease(this, &TitleSceneLayer::pushPriBtn);
    privacy->setPosition(w / 2, privacy->contentSize().height / 2);
    addChild(privacy);
}

void TitleSceneLayer::pushGameStart(SpriteBtn*) {
    click();
    GameManager* gm = GameManager::sharedManager();
    // Has to come before the switches are read: memory may still hold what free mode changed, and
    // this brings back the saved position and progress and clears freeMode.
    gm->reloadSaveData();
    eng::Ptr<eng::Scene> next;
    // Event switch 0 tells a game under way from a new one: any value but 0 continues in the game
    // scene, 0 goes to the start scene.
    if (gm->checkEvSwitch(0)) {
        if (gm->checkTicket(0)) ReviewView::showReviewAlert(0);
        next = GameSceneLayer::scene();
    } else {
        next = StartSceneLayer::scene();
    }
    leave(next);
}

void TitleSceneLayer::pushFreeMode(SpriteBtn*) {
    click();
    GameManager* gm = GameManager::sharedManager();
    // This also clears freeMode, without which saveGameData() below would return without saving
    // the new count.
    gm->reloadSaveData();
    // Switch 1 counts how often the question was shown. Values 0, 1 and 2 show it and become 1, 2
    // and 3; at 3, the fourth press goes straight to free mode.
    int asked = gm->checkEvSwitch(1);
    if (asked > 2) {
        leave(FreeSceneLayer::scene());
        return;
    }
    gm->setEvSwitch(1, asked + 1);
    addChild(FreeCheckLayer::create());
    // The count has to reach the save, because the next press reloads the progress from there and
    // would otherwise find the old number.
    gm->saveGameData();
}

void TitleSceneLayer::pushMorvale(SpriteBtn*) {
    click();
    Utility2dx::jumpMorvale();
}

void TitleSceneLayer::pushTweet(SpriteBtn*) {
    click();
    Utility2dx::tweetWithScreenShot(GameSceneLayer::getShareText());  // the same text the game scene shares
}

void TitleSceneLayer::pushCollection(SpriteBtn*) {
    CollectionLayer::openOver(this, 1);
}

void TitleSceneLayer::pushDelete(SpriteBtn*) {
    click();
    addChild(DeleteLayer::create());
}

void TitleSceneLayer::pushReview(SpriteBtn*) {
    click();
    ReviewView::reviewed();
    Utility2dx::jumpReviewPage();
}

void TitleSceneLayer::pushPriBtn(SpriteBtn*) {
    Utility2dx::jumpURL(MakerServer::url("/privacy"));
}

// The host shows its exit screen; the game does not leave by itself.
void TitleSceneLayer::onBackKey() {
    eng::device().messageBox("ExitAd", "");
}

void TitleSceneLayer::onExit() {
    GameManager* gm = GameManager::sharedManager();
    // After a data reset the next scene is a title again, and its layer may already have
    // registered itself when this one exits. The comparison keeps that newer pointer from being
    // cleared.
    if (gm->titleLayer == this) gm->titleLayer = nullptr;  // never leave a dangling screen behind
    eng::Layer::onExit();
}
