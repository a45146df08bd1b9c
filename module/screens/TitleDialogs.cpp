// Data-reset and free-mode questions over the title screen.
#include "screens/TitleDialogs.h"

#include "engine/audio.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/scene.h"
#include "screens/FreeSceneLayer.h"
#include "screens/TitleSceneLayer.h"
#include "state/GameManager.h"
#include "state/Utility2dx.h"
#include "ui/SpriteBtn.h"

namespace {

// Builds the questions laid over the title screen and carries out their answers. initDialog() dims
// the screen and adds the black band, and addText() and addYesNo() then hang labels and buttons on
// that band, so it has to run before them. An answer either removes the dialog or goes through
// leaveTo() to another scene. DeleteLayer keeps the same two buttons for both its questions and
// lets `step` decide what a press means.
constexpr int kDialogPriority = -500;
constexpr int kDialogButtonPriority = -600;
constexpr int kHeadingTag = 1, kQuestionTag = 2;

void sound(const char* name) {
    eng::engine().audio().playEffect(name);
}

float winWidth() {
    return eng::engine().director().winSize().width;
}

}  // namespace

void TitleDialog::initDialog() {
    eng::Size win = eng::engine().director().winSize();
    setColor4({50, 50, 50, 150});
    setContentSize(win);
    setTouchEnabled(true, kDialogPriority, true);
    auto b = eng::ColorLayer::create({0, 0, 0, 255}, win.width, kBandHeight);
    b->setPosition(0, (win.height - kBandHeight) / 2);
    addChild(b, 0, kBandTag);
}

eng::Label* TitleDialog::addText(const char* ja, const char* en, float size, eng::Color3 color,
                                 float yFraction, int tag) {
    auto label = eng::Label::create(Utility2dx::isJpn() ? ja : en, getFontName(), size);
    label->setColor(color);
    // The height is counted within the band, not the window: 0.85 of 160 puts a heading at 136.
    label->setPosition(winWidth() / 2, yFraction * kBandHeight);
    band()->addChild(label, 0, tag);
    return label.get();
}

template <class D>
void TitleDialog::addYesNo(D* self, void (D::*yes)(SpriteBtn*), void (D::*no)(SpriteBtn*),
                           bool yesKeepsPressed, bool focusNo) {
    const std::pair<const char*, void (D::*)(SpriteBtn*)> buttons[] = {{"btn_yes.png", yes},
                                                                       {"btn_no.png", no}};
    float x = 0.28f;
    for (auto [picture, op] : buttons) {
        std::string name = LocalizedName(picture);
        auto b = SpriteBtn::createWithBtnFiles(name, name, kDialogButtonPriority);
        b->setPressColor({0, 0, 255});
        b->addListnerRelease(self, op);
        b->setPosition(x * winWidth(), 0.19f * kBandHeight);
        // Only a "yes" with `yesKeepsPressed` set stays in its pressed look; "no" is restored in
        // either case.
        b->restoreOnRelease = !(yesKeepsPressed && op == yes);
        // With `focusNo` true, "no" gives true == true and takes the focus while "yes" gives false
        // == true and does not; with false the two swap.
        b->focusFirst = (op == no) == focusNo;
        band()->addChild(b);
        x = 0.72f;
    }
}

void TitleDialog::leaveTo(eng::Ptr<eng::Scene> next) {
    // Over the title, its own leave() also turns the back key off and blocks touches during the
    // fade; under any other parent only the fade is left to do.
    if (auto* title = dynamic_cast<TitleSceneLayer*>(parent()))
        title->leave(std::move(next));
    else
        TitleSceneLayer::fadeTo(std::move(next), 2.0f);
}

eng::Ptr<DeleteLayer> DeleteLayer::create() {
    auto d = eng::make<DeleteLayer>();
    d->initDeleteLayer();
    return d;
}

void DeleteLayer::initDeleteLayer() {
    initDialog();
    addText("データリセット", "Data Reset", 20, {255, 30, 30}, 0.85f, kHeadingTag);
    addText("ゲームデータを削除しますか？", "Data Reset OK ?", 16, {0, 0, 255}, 0.55f, kQuestionTag);
    addYesNo(this, &DeleteLayer::pushYes, &DeleteLayer::pushNo, false, true);
}

void DeleteLayer::pushYes(SpriteBtn*) {
    GameManager* gm = GameManager::sharedManager();
    // The first "yes" deletes nothing, it only brings up the second question. From there both
    // answers reset the game, and they differ only in whether the collection goes too.
    if (step == 0) {
        sound("click.wav");
        step = 1;
        static_cast<eng::Label*>(band()->childByTag(kHeadingTag))->setString("");
        static_cast<eng::Label*>(band()->childByTag(kQuestionTag))
            ->setString(Utility2dx::isJpn() ? "コレクションも削除しますか？" : "CollectionData Reset ?");
        return;
    }
    sound("miss.wav");
    // The order matters: resetCollectionData() builds its save from a copy of the last one, so the
    // new game's progress has to be in place first or the old progress would be written back.
    gm->resetGameData();
    gm->resetCollectionData();
    leaveTo(TitleSceneLayer::scene());
}

void DeleteLayer::pushNo(SpriteBtn*) {
    eng::Ptr<DeleteLayer> keep(this);  // removing the dialog must not end it while this runs
    if (step == 0) {
        sound("click.wav");
        removeFromParent();
        return;
    }
    // A new game that keeps the collection keeps its button's marker too.
    sound("miss.wav");
    GameManager* gm = GameManager::sharedManager();
    // resetGameData() sets starBtn to 0 in memory and in what it stores, so the value is read
    // before it, then put back and saved after it.
    int marker = gm->starBtn;
    gm->resetGameData();
    gm->starBtn = marker;
    gm->saveStarBtn();
    leaveTo(TitleSceneLayer::scene());
}

eng::Ptr<FreeCheckLayer> FreeCheckLayer::create() {
    auto d = eng::make<FreeCheckLayer>();
    d->initFreeCheckLayer();
    return d;
}

void FreeCheckLayer::initFreeCheckLayer() {
    initDialog();
    addText("フリーモード", "FREE MODE", 20, {50, 150, 255}, 0.85f);
    addText("ザルヴァ駅を自由に探索できます", "Can walk freely", 16, {255, 255, 255}, 0.63f);
    addText("(ネタバレにもなるので注意)", " ", 16, {255, 255, 255}, 0.48f);
    // "Yes" keeps its pressed look while the scene fades out, and it may take the first focus
    // because nothing is lost by it.
    addYesNo(this, &FreeCheckLayer::pushYes, &FreeCheckLayer::pushNo, true, false);
}

void FreeCheckLayer::pushYes(SpriteBtn*) {
    sound("click.wav");
    leaveTo(FreeSceneLayer::scene());
}

void FreeCheckLayer::pushNo(SpriteBtn*) {
    eng::Ptr<FreeCheckLayer> keep(this);
    sound("click.wav");
    removeFromParent();
}
