// The control panel: lays out the pad and the function buttons and turns their presses into requests.
#include "game/ControlLayer.h"

#include "engine/director.h"
#include "engine/engine.h"
#include "game/BtnLook.h"
#include "game/SpriteKey.h"
#include "state/GameManager.h"
#include "state/Utility2dx.h"
#include "ui/SpriteBtn.h"

namespace {

// Lays out the panel and turns button presses into integer request fields; the handlers act on
// nothing themselves. Buttons 1 to 3 hold their request at 1 while pressed, whereas share and hint
// raise theirs on release. The numbered calls find their button by its tag on the panel and do
// nothing when there is none. Touch registration lasts from onEnter to onExit.
constexpr eng::Color3 kPressColor{50, 50, 50};

}  // namespace

eng::Ptr<ControlLayer> ControlLayer::create() {
    auto c = eng::make<ControlLayer>();
    c->initControlLayer();
    return c;
}

void ControlLayer::initControlLayer() {
    const eng::Size win = eng::engine().director().winSize();
    const float W = win.width, H = win.height;
    const bool tall = H == 568;
    // At a height of 568 the panel is 148 high and raised by 50; at 480 it is 110 high and sits at
    // the bottom.
    auto p = eng::ColorLayer::create({100, 0, 0, 255}, W, tall ? H - 420 : H - 370);
    p->setPosition(0, tall ? 50 : 0);
    addChild(p);
    panel = p.get();
    const eng::Size ps = panel->contentSize();

    // The top line allows for its own thickness: in a panel 148 high the lines start at y 141 and
    // 5, each leaving a 5-point margin.
    for (float y : {ps.height - 5 - 2, 5.0f}) {
        auto line = eng::ColorLayer::create({130, 100, 0, 255}, W, 2);
        line->setPosition(0, y);
        panel->addChild(line);
    }

    auto k = SpriteKey::create();
    const eng::Size ks = k->contentSize();
    k->setPosition(ks.width / 2, ps.height / 2);
    panel->addChild(k);
    pad = k.get();
    const eng::Vec2 kp = pad->position();

    // Member pointers let one loop wire every button of the row to its own pair of handlers.
    struct Slot {
        const char* image;
        void (ControlLayer::*press)(SpriteBtn*);
        void (ControlLayer::*release)(SpriteBtn*);
    };
    const Slot slots[4] = {{"button1.png", &ControlLayer::onPress_1, &ControlLayer::onRelease_1},
                           {"button2.png", &ControlLayer::onPress_2, &ControlLayer::onRelease_2},
                           {"button3.png", &ControlLayer::onPress_3, &ControlLayer::onRelease_3},
                           {"button4.png", &ControlLayer::onPress_4, &ControlLayer::onRelease_4}};
    eng::Vec2 first;
    float firstWidth = 0;
    SpriteBtn* share = nullptr;  // the last of the row
    for (int i = 0; i < 4; ++i) {
        auto b = SpriteBtn::createWithBtnFiles(slots[i].image, slots[i].image);
        b->setPressColor(kPressColor);
        b->addListner(this, slots[i].press);
        b->addListnerRelease(this, slots[i].release);
        if (i == 0) {
            first = {ps.width * 0.52f, kp.y + ks.height * (tall ? 0.25f : 0.2f)};
            firstWidth = b->contentSize().width;
            b->setPosition(first);
        } else {
            // Spaced from the first button by 1.3 of its width: buttons 40 wide stand 52, 104 and
            // 156 points to its right.
            b->setPosition(first.x + firstWidth * 1.3f * float(i), first.y);
        }
        // The share button carries no tag.
        panel->addChild(b, 0, i < 3 ? getBtnTag(i + 1) : -1);
        share = b.get();
    }

    // Leaves early without a hint button, so set-up that every player needs belongs above this
    // line; button(5) is then null.
    if (!Utility2dx::isJpn() || GameManager::sharedManager()->freeMode) return;
    auto h = SpriteBtn::createWithBtnFiles("hintBtn.png", "hintBtn.png");
    h->setPressColor(kPressColor);
    h->addListner(this, &ControlLayer::onPress_H);
    h->addListnerRelease(this, &ControlLayer::onRelease_H);
    const eng::Size hs = h->contentSize();
    // Lines up the right edges: with share at x 280 and 40 wide, a hint button 60 wide goes to
    // 270, and both end at 300.
    h->setPosition(share->position().x + share->contentSize().width / 2 - hs.width / 2,
                   kp.y - ks.height / 2 + hs.height * 1.4f);
    panel->addChild(h, 0, getBtnTag(5));
}

void ControlLayer::onEnter() {
    eng::Layer::onEnter();
    // After the pad, so the pad sees a touch before this layer claims it.
    eng::engine().touches().add(this, 0, true);
}

void ControlLayer::onExit() {
    eng::engine().touches().remove(this);
    eng::Layer::onExit();
}

// Maps 1 to 5 onto 601 to 605 and anything else to 0, which button() takes as no button. No child
// is given 604, so calls for button 4 have no effect.
int ControlLayer::getBtnTag(int n) {
    return n >= 1 && n <= 5 ? 600 + n : 0;
}

SpriteBtn* ControlLayer::button(int n) const {
    const int tag = getBtnTag(n);
    // The cast is unchecked: on the panel, these tags must belong to SpriteBtn children only.
    return tag ? static_cast<SpriteBtn*>(panel->childByTag(tag)) : nullptr;
}

void ControlLayer::onBtn(int n) {
    if (SpriteBtn* b = button(n)) btnlook::enable(b);
}

void ControlLayer::offBtn(int n) {
    if (SpriteBtn* b = button(n)) btnlook::disable(b);
}

void ControlLayer::onStar(int n) {
    if (SpriteBtn* b = button(n)) btnlook::addStar(b, kStarTag);
}

void ControlLayer::offStar(int n) {
    if (SpriteBtn* b = button(n)) b->removeChildByTag(kStarTag);
}

void ControlLayer::onPress_1(SpriteBtn*) {
    worldMapRequest = 1;
}
void ControlLayer::onRelease_1(SpriteBtn*) {
    worldMapRequest = 0;
}
void ControlLayer::onPress_2(SpriteBtn*) {
    collectionRequest = 1;
}
void ControlLayer::onRelease_2(SpriteBtn*) {
    collectionRequest = 0;
}
void ControlLayer::onPress_3(SpriteBtn*) {
    mapNameRequest = 1;
}
void ControlLayer::onRelease_3(SpriteBtn*) {
    mapNameRequest = 0;
}
// Reversed against the first three: pressing clears an earlier request, and only letting go raises
// a new one.
void ControlLayer::onPress_4(SpriteBtn*) {
    shareRequest = 0;
}
void ControlLayer::onRelease_4(SpriteBtn*) {
    shareRequest = 1;
}
void ControlLayer::onPress_H(SpriteBtn*) {
    hintRequest = 0;
}
void ControlLayer::onRelease_H(SpriteBtn*) {
    hintRequest = 1;
}

// Claims each touch wherever it lands, without changing a request.
bool ControlLayer::onTouchBegan(eng::Touch&) {
    return true;
}

void ControlLayer::onTouchCancelled(eng::Touch&) {
    // In this class a held request otherwise returns to 0 only in its release handler, so a
    // cancelled touch clears all five here.
    worldMapRequest = collectionRequest = mapNameRequest = shareRequest = hintRequest = 0;
}
