// The route-ghost puzzle: its graves and arrow blocks, the ghost it lets out and the box of a solved route.
#include "objects/GhostArrowController.h"

#include "enemies/GhostArrow.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/tilemap.h"
#include "game/GameSceneLayer.h"
#include "game/Player.h"
#include "objects/MoveBlocks.h"
#include "objects/PuzzleReward.h"
#include "objects/Terrain.h"
#include "state/GameManager.h"

namespace {

GameManager* gm() {
    return GameManager::sharedManager();
}
void play(const char* sound) {
    eng::engine().audio().playEffect(sound);
}

// The pieces, in points from the controller.
constexpr eng::Vec2 kBrokenGrave{0, 128};
constexpr eng::Vec2 kGoalGrave{128, 64};
constexpr eng::Vec2 kUpArrow{320, 64};
constexpr eng::Vec2 kRightArrow{224, 96};
constexpr eng::Vec2 kBox{128, 128};
constexpr int kSolvedWait = 100;

// A piece of class T at `at` on the tile map, set up and showing `frame`.
template <class T>
eng::Ptr<T> addPiece(eng::Vec2 at, const char* frame, int z) {
    auto p = eng::make<T>();
    p->setPosition(at);
    p->initSDObject();
    p->setFrameName(frame);
    gm()->gameScene->tileMap->addChild(p, z);
    return p;
}

}  // namespace

std::vector<TileOffset> GhostArrowController::footprint() {
    std::vector<TileOffset> cells;
    for (eng::Vec2 at : {kBrokenGrave, kGoalGrave, kUpArrow, kRightArrow, kBox})
        cells.push_back({int(at.x) / Player::kCell, int(at.y) / Player::kCell});
    return cells;
}

void GhostArrowController::initSDObject() {
    SDObject::initSDObject();
    setFrameName("light_btn.png");
    if (gm()->freeMode) {
        doNotPlace = 1;
        return;
    }
    const eng::Vec2 p = position();
    brokenGrave = addPiece<Debri>(p + kBrokenGrave, "grave_break.png", 11);
    goalGrave = addPiece<Debri>(p + kGoalGrave, "grave.png", 11);
    upArrow = addPiece<FitBlock>(p + kUpArrow, "gblock_up.png", 14);
    rightArrow = addPiece<FitBlock>(p + kRightArrow, "gblock_right.png", 14);
    countdown = done = 0;
    if (gm()->checkEvSwitch(kBoxCode) == 0) return;
    placeRewardBox(kBoxCode, p + kBox, 11, false);
    done = 1;
}

void GhostArrowController::stamp() {
    play("switch.wav");
    player->waitCount = 10;
    if (done) return;
    player->waitCount = Player::kHalted;  // until the ghost reaches its goal or gives up
    auto ghost = eng::make<GhostArrow>();
    ghost->setPosition(brokenGrave->position());
    ghost->initEnemy();
    ghost->goal = goalGrave.get();
    ghost->turnUp = upArrow.get();
    ghost->turnRight = rightArrow.get();
    ghost->controller = this;
    gm()->gameScene->tileMap->addChild(ghost, ghost->zOrderNo);
}

void GhostArrowController::loop() {
    if (countdown != 0) {
        if (--countdown == 0) placeRewardBox(kBoxCode, position() + kBox, 11, true);
        return;
    }
    if (done || scratch2 == 0) return;
    done = 1;
    player->waitCount = kSolvedWait;
    countdown = kSolvedWait;
    play("success.wav");
}
