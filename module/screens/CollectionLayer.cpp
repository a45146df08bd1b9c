// Collection panel: opening slide, overview, floor lists, share and the first-visit explanation.
#include "screens/CollectionLayer.h"

#include <cstdio>

#include "engine/action.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/sprite.h"
#include "engine/tilemap.h"
#include "game/GameSceneLayer.h"
#include "screens/CollectionCount.h"
#include "state/GameManager.h"
#include "state/SDData.h"
#include "state/Utility2dx.h"
#include "ui/SpriteBtn.h"

namespace {

constexpr float kSlide = 0.75f;
// Points left free above the panel; opened from the game, the panel is shorter by a second band
// and ends up standing that far above the bottom edge.
constexpr float kTopBand = 50;
constexpr eng::Color3 kNone{100, 100, 100};
constexpr eng::Color3 kComplete{255, 130, 130};
constexpr eng::Color3 kTotal{50, 150, 255};
// Pictures of ticket slots 0..5, drawn in a row at the panel's bottom.
constexpr const char* kTicketIcons[6] = {"kippu_db.png", "kippu_o.png", "kippu_g.png",
                                         "kippu_h.png",  "boots.png",   "shavel.png"};

float winHeight() {
    return eng::engine().director().winSize().height;
}

GameManager* gm() {
    return GameManager::sharedManager();
}

void addIcon(eng::Node* into, const char* frame, eng::Vec2 at, float scale = 1) {
    auto s = eng::Sprite::createWithFrameName(frame);
    s->setPosition(at);
    s->setScale(scale);
    into->addChild(s);
}

// Grey when none is found, pink when all are.
void colourCount(eng::Label* l, int found, int total) {
    // The zero test comes first, so 0 of 0 turns grey, not pink. Anything between none and all
    // keeps the label's own colour.
    if (found == 0)
        l->setColor(kNone);
    else if (found >= total)
        l->setColor(kComplete);
}

// Every child of the game's map: objects, enemies, the player and the boards stand still while the panel is
// up.
void pauseMap(GameSceneLayer* g, bool pause) {
    if (!g || !g->tileMap) return;
    for (const auto& c : g->tileMap->children()) pause ? c->pause() : c->resume();
}

}  // namespace

// Sets only the colour; initCollectionLayer must follow before the panel is placed or shown,
// because the position and the slide are worked out from its height.
eng::Ptr<CollectionLayer> CollectionLayer::create(eng::Color4 colour) {
    auto c = eng::make<CollectionLayer>();
    c->setColor4(colour);
    return c;
}

void CollectionLayer::openOver(eng::Node* over, int fromTitle) {
    auto c = create(fromTitle ? eng::Color4{0, 0, 0, 240} : eng::Color4{0, 0, 0, 220});
    c->initCollectionLayer(fromTitle);
    // One panel height below the final place, which onEnter's slide makes up. With a window 480
    // high, the title's panel is 430 high and starts at -430 to end at 0; the game's is 380 high
    // and starts at -330 to end at 50.
    c->setPosition(0, winHeight() - kTopBand - 2 * c->contentSize().height);
    over->addChild(c, fromTitle ? 100 : 6);
}

void CollectionLayer::initCollectionLayer(int title) {
    fromTitle = title;
    initPanel(winHeight() - (title ? kTopBand : 2 * kTopBand));
}

float CollectionLayer::getCollectionPoint() {
    return CollectionCount::of(*gm()).percent();
}

// Gives the base class its paging range. While the overview shows, selectedFloor is 0, and slot 0
// of the counts is never filled, so the list counts as empty.
int CollectionLayer::entryCount() const {
    return CollectionCount::of(*gm()).floorFound[selectedFloor];
}

void CollectionLayer::onEnter() {
    FloorPanel::onEnter();
    if (!fromTitle) {
        // The game below is halted three ways: its wait counter, its map's children and the host's
        // banner. onExit undoes each of them under the same fromTitle test, so a change here needs
        // its counterpart there.
        game_ = gm()->gameScene;
        if (game_) game_->waitCount = GameSceneLayer::kHalted;
        pauseMap(game_, true);
        Utility2dx::astaInVisible();
    }
    // The close and share buttons hang on the panel itself, not on the overview, so they survive
    // when showMain and showSub swap the tagged child.
    SpriteBtn* close = addCloseButton();
    close->addListnerRelease(this, &CollectionLayer::pushExitBtn);
    SpriteBtn* share = addButton(this, "button4.png", {});
    share->setScale(0.8f);
    share->setPosition(close->position().x, close->position().y - 1.2f * share->contentSize().height);
    share->addListnerRelease(this, &CollectionLayer::pushTweetBtn);
    // Filled before the slide starts, so the panel comes up with its contents; the explanation
    // waits until the slide has ended.
    showMain();
    runAction(eng::sequence(
        {eng::moveBy(kSlide, {0, contentSize().height}), eng::callFunc([this] { setFirstLayer(); })}));
    eng::engine().audio().playEffect("menu_up.wav");
}

void CollectionLayer::onExit() {
    if (!fromTitle) {
        if (game_) game_->waitCount = 0;
        pauseMap(game_, false);
        // Dropped only after the map has been resumed, since both lines above still need the
        // pointer.
        game_ = nullptr;
        Utility2dx::astaVisible();
    }
    FloorPanel::onExit();
}

eng::Ptr<eng::Layer> CollectionLayer::getMainLayer() {
    const GameManager& g = *gm();
    const CollectionCount count = CollectionCount::of(g);
    auto main = panelChild();
    const float W = contentSize().width, H = contentSize().height;
    // The two swords add up: a value of 1 shows the first picture, 2 or more shows both. The
    // offsets count in picture widths from the right edge, beside the two event icons at W - 48
    // and W - 16.
    if (g.sword > 0) {
        auto s = eng::Sprite::createWithFrameName("sword_g.png");
        s->setPosition(W - 3.5f * s->contentSize().width, 16);
        main->addChild(s);
    }
    if (g.sword > 1) {
        auto s = eng::Sprite::createWithFrameName("sword_r.png");
        s->setPosition(W - 2.5f * s->contentSize().width, 16);
        main->addChild(s);
    }
    if (g.checkEvSwitch(2)) addIcon(main.get(), "mapItem.png", {W - 48, 16});
    if (g.checkEvSwitch(6)) addIcon(main.get(), "hachi.png", {W - 16, 16});
    // Each slot keeps its own place, 16 for slot 0 up to 176 for slot 5, so a missing ticket
    // leaves a gap and the others don't move up.
    for (int k = 0; k < 6; ++k)
        if (g.checkTicket(k)) addIcon(main.get(), kTicketIcons[k], {16 + 32.0f * float(k), 16});

    char text[32];
    addIcon(main.get(), "drop_col.png", {16, 48});
    std::snprintf(text, sizeof text, "%d/%d", count.dropsFound, count.dropTotal);
    colourCount(addLabel(main.get(), text, 18, {64, 48}), count.dropsFound, count.dropTotal);
    addIcon(main.get(), "crystal.png", {128, 48}, 0.9f);
    std::snprintf(text, sizeof text, "%d/%d", count.crystalsFound, count.crystalTotal);
    eng::Label* crystals = addLabel(main.get(), text, 18, {166.4f, 48});
    colourCount(crystals, count.crystalsFound, count.crystalTotal);

    // The last argument keeps a floor with nothing found shut, since getSubLayer would have no
    // names to list for it.
    for (int k = 1; k <= CollectionCount::kFloors; ++k)
        addFloorRow(main.get(), k, H - 16 - kRowStep * float(k), false);

    const float percent = count.percent();
    // The fraction is cut off, not rounded. Half the drops, crystals and stars without the statue
    // give 15 + 5 + 27.5 = 47.5, shown as 47; 99.9 shows as 99 and stays blue, because pink needs
    // exactly 100.
    std::snprintf(text, sizeof text, "%d %%", int(percent));
    // Created at height 0 first, because its final place depends on its own height: the larger
    // figure is then raised until its lower edge is level with that of the crystal count.
    eng::Label* total = addLabel(main.get(), text, 23, {0.85f * W, 0});
    total->setColor(percent == 100 ? kComplete : kTotal);
    const float bottom = crystals->position().y - crystals->contentSize().height / 2;
    total->setPosition(0.85f * W, bottom + total->contentSize().height / 2);
    return main;
}

eng::Ptr<eng::Layer> CollectionLayer::getSubLayer() {
    auto sub = panelChild();
    addListHead(sub.get());
    const NameDict names = SDData::getStarNameDict();
    // Collected in the order of the floor's list with the same checkStar test that entryCount
    // relies on. The two must stay alike, because the loop below indexes this vector with limits
    // taken from entryCount.
    std::vector<std::string> found;
    for (const std::string& key : SDData::getAreaStarNumbers(selectedFloor))
        if (gm()->checkStar(key)) found.push_back(key);
    for (int i = pageBegin(); i < pageEnd(); ++i) {
        // An exit without a name in the dictionary still takes up its row, with empty text, so the
        // rows and the page count stay in step.
        auto it = names.find(found[size_t(i)]);
        addLabel(sub.get(), it == names.end() ? "" : it->second, 19, entryPosition(i))->setAnchor({0, 0.5f});
    }
    addPager(sub.get());
    return sub;
}

void CollectionLayer::pushExitBtn(SpriteBtn*) {
    // A second tap during the slide would start another slide and another removal. The flag also
    // stops the floor buttons and the share button.
    if (leaving) return;
    leaving = 1;
    // Mirrors the opening slide. The removal comes last in the sequence, so a game below stays
    // halted until the panel is out of sight.
    runAction(eng::sequence({eng::moveBy(kSlide, {0, -contentSize().height}), eng::removeSelf()}));
    eng::engine().audio().playEffect("menu_down.wav");
}

void CollectionLayer::pushTweetBtn(SpriteBtn*) {
    if (leaving) return;  // the panel is sliding away: its picture would be half of it
    Utility2dx::tweetWithScreenShot(GameSceneLayer::getShareText());
}

void CollectionLayer::setFirstLayer() {
    // Each dismissal adds one to cGuide, so the explanation appears while it is 0 or 1: on the
    // first two openings from the game, if each is dismissed.
    if (fromTitle || gm()->cGuide > 1) return;
    auto first = FirstMassageLayer::create();
    // Half of the 96 points of height is taken off to centre the box: in a panel 380 high it spans
    // 142 to 238.
    first->setPosition(0, contentSize().height / 2 - 48);
    addChild(first, 10);
}

eng::Ptr<FirstMassageLayer> FirstMassageLayer::create() {
    auto f = eng::make<FirstMassageLayer>();
    f->setColor4({0, 150, 0, 220});
    f->setContentSize({320, 96});
    // Lower numbers are served first, so -999 puts this box ahead of the panel at -500 and its
    // buttons at -600. Being swallowed, the touch that dismisses it can't also press a button
    // underneath.
    f->setTouchEnabled(true, -999, true);
    struct Line {
        const char *ja, *en;
        float size;
        eng::Color3 colour;
        float y;
    };
    const Line lines[] = {
        {"コレクション", "Collection", 20, {240, 240, 90}, 0.79f},
        {"出口やお宝アイテムを集めよう！", "Let's Check in Completely", 16, {255, 255, 255}, 0.46f},
        {"(駅名タップで一覧表示)", "( Tap to Details )", 16, {255, 255, 255}, 0.21f}};
    for (const Line& l : lines) {
        auto label = eng::Label::create(Utility2dx::isJpn() ? l.ja : l.en, getFontName(), l.size);
        label->setColor(l.colour);
        // The y values are shares of the box's height of 96, so 0.79 puts the heading at about 76.
        label->setPosition(160, l.y * 96);
        f->addChild(label);
    }
    return f;
}

bool FirstMassageLayer::onTouchBegan(eng::Touch&) {
    GameManager* g = gm();
    ++g->cGuide;
    g->saveCollectionGuide();
    // Leaving the parent may drop the last reference to this layer while its own method is still
    // running; the extra one keeps it alive until the return.
    eng::Ptr<FirstMassageLayer> keep(this);
    removeFromParent();
    return true;
}
