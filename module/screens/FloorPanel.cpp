// Floor overview rows, list heading, entry places and page buttons shared by the collection and free mode.
#include "screens/FloorPanel.h"

#include <algorithm>
#include <cstdio>

#include "engine/director.h"
#include "engine/engine.h"
#include "screens/CollectionCount.h"
#include "state/GameManager.h"
#include "state/SDData.h"
#include "state/Utility2dx.h"
#include "ui/SpriteBtn.h"

namespace {

// The buttons' number has to stay below the panel's: the panel claims and swallows each touch it
// is offered, so a button asked after it would get none.
constexpr int kPanelPriority = -500;
constexpr int kButtonPriority = -600;
constexpr eng::Color3 kBlue{0, 0, 255};
constexpr eng::Color3 kComplete{255, 130, 130};
constexpr eng::Color3 kNone{100, 100, 100};
constexpr eng::Color3 kNoExits{50, 50, 50};

}  // namespace

// Call this before building rows, headings or buttons, because they take their places from the
// content size set here.
void FloorPanel::initPanel(float height) {
    setContentSize({320, height});
    page = 0;
    selectedFloor = 0;
    leaving = 0;
    setTouchEnabled(true, kPanelPriority, true);
}

int FloorPanel::getMaxPage() const {
    // Adding 8 before the whole-number division rounds up: 9 entries give 17 / 9 - 1 = 0, 10 give
    // 18 / 9 - 1 = 1, and an empty list gives 8 / 9 - 1 = -1.
    return (entryCount() + kPerPage - 1) / kPerPage - 1;
}

int FloorPanel::pageEnd() const {
    // The last page may be short: with 10 entries page 1 begins at 9 and ends at min(18, 10) = 10.
    return std::min(pageBegin() + kPerPage, entryCount());
}

eng::Ptr<eng::Layer> FloorPanel::panelChild() const {
    auto l = eng::Layer::create();
    l->setContentSize(contentSize());
    return l;
}

eng::Label* FloorPanel::addLabel(eng::Node* into, const std::string& text, float size, eng::Vec2 at) const {
    auto l = eng::Label::create(text, getFontName(), size);
    l->setPosition(at);
    into->addChild(l);
    return l.get();
}

SpriteBtn* FloorPanel::addButton(eng::Node* into, const char* picture, eng::Vec2 at) {
    auto b = SpriteBtn::createWithBtnFiles(picture, picture, kButtonPriority);
    b->setPressColor(kBlue);
    b->setPosition(at);
    into->addChild(b);
    return b.get();
}

SpriteBtn* FloorPanel::addCloseButton() {
    SpriteBtn* b = addButton(this, "closeBtn.png", {});
    b->focusFirst = true;
    eng::Size s = b->contentSize();
    // Placed only now, since the offset from the corner depends on the size of the button's own
    // picture.
    b->setPosition(contentSize().width - s.width / 2, contentSize().height - 0.6f * s.height);
    return b;
}

LabelTTFBtn* FloorPanel::addFloorRow(eng::Node* into, int k, float y, bool zeroOpens) {
    const float w = contentSize().width;
    auto b = LabelTTFBtn::create(SDData::getAreaName(k), getFontName(), 19);
    b->initLabelTTFBtn();
    b->setAnchor({0, 0.5f});
    b->setPosition(0.15f * w, y);
    // The tag carries the floor number to pushStationBtn.
    b->setTag(k);
    b->setPressColor(kBlue);
    b->restoreOnRelease = false;
    b->addListnerRelease(this, &FloorPanel::pushStationBtn);
    into->addChild(b);

    const int percent = CollectionCount::of(*GameManager::sharedManager()).floorPercent(k);
    // A floor that lists no stars yields -1 and its row ends here, without a share label.
    if (percent < 0) {
        b->setColor(kNoExits);
        b->act(true);
        return b.get();
    }
    char text[16];
    std::snprintf(text, sizeof text, "%d %%", percent);
    eng::Label* share = addLabel(into, text, 19, {0.85f * w, y});
    share->setAnchor({1, 0.5f});
    // Fractions are dropped, so 100 means a full list: 199 of 200 still gives 99.
    if (percent == 100) {
        b->setColor(kComplete);
        share->setColor(kComplete);
    } else if (percent == 0 && !zeroOpens) {
        b->setColor(kNone);
        share->setColor(kNone);
        b->act(true);
    }
    return b.get();
}

void FloorPanel::addListHead(eng::Node* into) {
    const eng::Size size = contentSize();
    SpriteBtn* back = addButton(into, "backBtn2.png", {});
    eng::Size s = back->contentSize();
    back->setPosition(s.width / 2, size.height - 0.6f * s.height);
    back->addListnerRelease(this, &FloorPanel::pushBackBtn);
    addLabel(into, SDData::getAreaName(selectedFloor), 21, {size.width / 2, size.height - 32})
        ->setColor({80, 225, 80});
}

eng::Vec2 FloorPanel::entryPosition(int i) const {
    // `i` counts over all pages and has to lie on the current one: entry 11 on page 1 is row 11 -
    // 9 = 2, which is 70.4 below the first row.
    return {0.1f * contentSize().width, contentSize().height - 80 - kRowStep * float(i - pageBegin())};
}

void FloorPanel::addPager(eng::Node* into) {
    if (entryCount() <= kPerPage) return;
    const float w = contentSize().width;
    char text[32];
    std::snprintf(text, sizeof text, "%d / %d", page + 1, getMaxPage() + 1);
    addLabel(into, text, 19, {w / 2, 48});
    addButton(into, "pageBtn.png", {0.3f * w, 48})->addListnerRelease(this, &FloorPanel::pushBackPageBtn);
    SpriteBtn* next = addButton(into, "pageBtn.png", {0.7f * w, 48});
    next->setFlipX(true);
    next->addListnerRelease(this, &FloorPanel::pushNextPageBtn);
}

void FloorPanel::showMain() {
    // Both tags are cleared, so this works from the overview as well as from a list, and the two
    // never overlap.
    removeChildByTag(kSubTag);
    removeChildByTag(kMainTag);
    addChild(getMainLayer(), 0, kMainTag);
}

void FloorPanel::showSub() {
    removeChildByTag(kMainTag);
    removeChildByTag(kSubTag);
    addChild(getSubLayer(), 0, kSubTag);
}

void FloorPanel::pushStationBtn(LabelTTFBtn* button) {
    if (leaving) return;
    // The tag is read before showSub, which takes away the overview and the row buttons in it.
    selectedFloor = button->tag();
    showSub();
}

void FloorPanel::pushBackBtn(SpriteBtn*) {
    selectedFloor = 0;
    // Without this reset the next floor would open on the page left here, which a shorter list may
    // not have.
    page = 0;
    showMain();
}

void FloorPanel::pushBackPageBtn(SpriteBtn*) {
    // Wraps round: with three pages, back from page 0 leads to page 2.
    page = page == 0 ? getMaxPage() : page - 1;
    showSub();
}

void FloorPanel::pushNextPageBtn(SpriteBtn*) {
    // The >= also brings a page beyond the end back to 0.
    page = page >= getMaxPage() ? 0 : page + 1;
    showSub();
}
