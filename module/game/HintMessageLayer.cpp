// Hint offer window: the question on a dark panel; yes asks the host for a rewarded video.
#include "game/HintMessageLayer.h"

#include "engine/audio.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/label.h"
#include "state/Utility2dx.h"
#include "ui/SpriteBtn.h"

namespace {

constexpr float kPanelHeight = 112;
constexpr int kNoteTag = 1, kQuestionTag = 2;

}  // namespace

// Colour and size are set before initHintMessageLayer because that method centres the panel from
// contentSize().
eng::Ptr<HintMessageLayer> HintMessageLayer::create() {
    auto h = eng::make<HintMessageLayer>();
    h->setColor4({50, 50, 50, 150});
    h->setContentSize(eng::engine().director().winSize());
    h->initHintMessageLayer();
    return h;
}

void HintMessageLayer::initHintMessageLayer() {
    // This layer takes each touch it is offered, so its buttons register at -600 against -500 here
    // to be asked first; otherwise yes and no could not be pressed.
    setTouchEnabled(true, kTouchPriority, true);
    // The dimmed cover and the dark panel are see-through; the question and the buttons are not.
    setCascadeOpacity(false);
    const float W = eng::engine().director().winSize().width;
    auto panel = eng::ColorLayer::create({0, 0, 0, 200}, W, kPanelHeight);
    panel->setCascadeOpacity(false);
    // Centres the panel vertically: in a window 480 points high its lower edge lies at 240 - 56 =
    // 184.
    panel->setPosition(0, contentSize().height / 2 - kPanelHeight / 2);
    addChild(panel, 0, kPanelTag);

    auto note = eng::Label::create("", getFontName(), 20);
    note->setColor({255, 30, 30});
    note->setPosition(W / 2, kPanelHeight * 0.85f);
    panel->addChild(note, 0, kNoteTag);
    auto question = eng::Label::create(
        Utility2dx::isJpn() ? "広告を見てヒントを得ますか？" : "See the Ad and get Hint?", getFontName(), 18);
    question->setColor({120, 120, 255});
    question->setPosition(W / 2, kPanelHeight * 0.7f);
    panel->addChild(question, 0, kQuestionTag);

    const std::pair<const char*, void (HintMessageLayer::*)(SpriteBtn*)> buttons[] = {
        {"btn_yes.png", &HintMessageLayer::pushYes}, {"btn_no.png", &HintMessageLayer::pushNo}};
    // The two buttons sit evenly about the middle: at a width of 320 they stand at x 89.6 and
    // 230.4.
    float x = 0.28f;
    for (auto [picture, op] : buttons) {
        const std::string name = LocalizedName(picture);
        // Both picture arguments are the same file, so the blue press colour is what marks a
        // press.
        auto b = SpriteBtn::createWithBtnFiles(name, name, kButtonPriority);
        b->setPressColor({0, 0, 255});
        b->addListnerRelease(this, op);
        b->setPosition(W * x, kPanelHeight * 0.25f);
        panel->addChild(b);
        x = 0.72f;
    }
}

void HintMessageLayer::pushYes(SpriteBtn*) {
    Utility2dx::showRewordMovie();
    // Removal comes last because it may release this window; no member may be used after it.
    removeFromParent();
}

void HintMessageLayer::pushNo(SpriteBtn*) {
    eng::engine().audio().playEffect("click.wav");
    removeFromParent();
}
