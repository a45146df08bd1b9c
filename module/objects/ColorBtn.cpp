// The colour puzzle: buttons, their controller and the hint poles.
#include "objects/ColorBtn.h"

#include "engine/action.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/tilemap.h"
#include "game/GameSceneLayer.h"
#include "game/Player.h"
#include "objects/Box.h"
#include "objects/PuzzleReward.h"
#include "state/GameManager.h"

namespace {

GameManager* gm() {
    return GameManager::sharedManager();
}
void play(const char* sound) {
    eng::engine().audio().playEffect(sound);
}
constexpr float kCell = Player::kCell;

struct ColorLook {
    const char* image;
    eng::Color3 flash;  // the button flashes in this tint as it turns to the colour
};
constexpr ColorLook kLooks[ColorPanel::kColors] = {
    {"colorsw_w_off.png", {180, 180, 180}}, {"colorsw_r_off.png", {255, 0, 0}},
    {"colorsw_p_off.png", {255, 66, 255}},  {"colorsw_b_off.png", {0, 128, 255}},
    {"colorsw_y_off.png", {255, 255, 0}},
};

// Buttons 1 to 4 from the controller, in tiles, and the box beside them.
constexpr eng::Vec2 kButtonAt[4] = {{0, -1}, {2, -1}, {0, -3}, {2, -3}};
constexpr eng::Vec2 kBoxAt{4, 1};
// One number sets both the player's wait and the countdown to the box, so the two start equal when
// the puzzle is solved.
constexpr int kSolvedWait = 100;

}  // namespace

// Resets the colour to 0, so a caller that wants another colour must set colorNo after this call
// and then refresh the picture with changeSetColor().
void ColorBtn::initSDObject() {
    SDObject::initSDObject();
    colorNo = 0;
    setFrameName("light_btn.png");
    changeSetColor();
}

void ColorBtn::changeSetColor() {
    // A number outside 0..4 leaves the current picture in place instead of reading past the table.
    if (colorNo >= 0 && colorNo < ColorPanel::kColors) setFrameName(kLooks[colorNo].image);
}

void ColorBtn::stamp() {
    play("switch.wav");
    player->waitCount = 10;
    // A locked button still clicks and holds the player for 10 frames, but its colour stays.
    if (scratch2) return;
    // Wraps after the last colour: yellow 4 gives (4 + 1) % 5 = 0, white again.
    colorNo = ColorPanel::next(colorNo);
    runAction(eng::sequence({eng::tintTo(0, kLooks[colorNo].flash), eng::delay(0.15f),
                             eng::tintTo(0, eng::Color3{255, 255, 255})}));
    changeSetColor();
}

void ColorBtn::eventCleared() {
    changeSetColor();
    scratch2 = 1;
}

std::vector<TileOffset> ColorBtnController::footprint() {
    std::vector<TileOffset> cells;
    for (eng::Vec2 at : kButtonAt) cells.push_back({int(at.x), int(at.y)});
    cells.push_back({int(kBoxAt.x), int(kBoxAt.y)});
    return cells;
}

// Reads through all four pointers without a null test, so it may run only after initSDObject() has
// built the buttons; in free mode they stay null.
std::array<int, 4> ColorBtnController::colors() const {
    std::array<int, 4> c{};
    for (size_t i = 0; i < buttons.size(); ++i) c[i] = buttons[i]->colorNo;
    return c;
}

void ColorBtnController::initSDObject() {
    SDObject::initSDObject();
    setFrameName("switch_off.png");
    setVisible(false);
    neverCull = 1;
    if (gm()->freeMode) {
        doNotPlace = 1;
        return;
    }
    // Any non-zero value counts as solved, because the eye block later raises the same switch from
    // 1 to 2.
    const bool solved = gm()->checkEvSwitch(kEventNo) != 0;
    for (size_t i = 0; i < buttons.size(); ++i) {
        auto b = eng::make<ColorBtn>();
        b->initSDObject();
        b->setPosition(position() + kButtonAt[i] * kCell);
        // Set after initSDObject(), which would put it back to 0. From the start colours 2, 0, 3,
        // 0 the answer 0, 4, 2, 0 takes 3, 4, 4 and 0 presses.
        b->colorNo = solved ? ColorPanel::kAnswer[i] : ColorPanel::kStart[i];
        b->changeSetColor();
        if (solved) b->eventCleared();
        gm()->gameScene->tileMap->addChild(b, 11);
        buttons[i] = b;
    }
    if (!solved) return;
    placeRewardBox(Box::kOpenCode, position() + kBoxAt * kCell, 11, false);
    doNotPlace = 1;
}

void ColorBtnController::loop() {
    // scratch1 counts down to the box, scratch2 is the done flag.
    if (scratch1 != 0) {
        // Set to 100 on solving, this reaches 0 on the hundredth later call, and the box is placed
        // just once.
        if (--scratch1 == 0) placeRewardBox(kEventNo, position() + kBoxAt * kCell, 11, true);
        return;
    }
    // Solving writes no event switch here. Until the box has recorded it, a newly built controller
    // starts again from kStart.
    if (scratch2 || !ColorPanel::solved(colors())) return;
    player->waitCount = kSolvedWait;
    scratch1 = kSolvedWait;
    scratch2 = 1;
    play("success.wav");
    for (auto& b : buttons) b->eventCleared();
}

void ColorPole::initSDObject() {
    SDObject::initSDObject();
    // The poles are plain sprites on the tile map, so they stand without this object. The switch
    // is read only here, at set-up.
    doNotPlace = 1;
    if (gm()->freeMode || gm()->checkEvSwitch(ColorBtnController::kEventNo) != 0) return;
    eng::TileMap* map = gm()->gameScene->tileMap;
    auto pink = eng::Sprite::createWithFrameName("pole_pink.png");
    pink->setPosition(position());
    map->addChild(pink, 11);
    auto yellow = eng::Sprite::createWithFrameName("pole_yellow.png");
    yellow->setPosition(position() + eng::Vec2{6, 3} * kCell);
    map->addChild(yellow, 11);
}
