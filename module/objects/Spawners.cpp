// Ghost and mouse spawners.
#include "objects/Spawners.h"

#include <cmath>
#include <initializer_list>

#include "enemies/Ghost.h"
#include "enemies/Nezumi.h"
#include "engine/engine.h"
#include "engine/tilemap.h"
#include "game/GameSceneLayer.h"
#include "game/Player.h"
#include "state/GameManager.h"

namespace {

GameManager* gm() {
    return GameManager::sharedManager();
}

constexpr float kCell = Player::kCell;
// Besides the starting distance, this is also the margin from the right map edge within which
// GhostController sends nothing.
constexpr float kAhead = 192;  // ghosts start six tiles from the player
constexpr int kGhostZ = 15;

// The rows a horizontal ghost may fly on, by a random number 0..9: 0..3 the
// player's row, the others around the spawner (in tiles above it).
constexpr int kPlayerRow = 99;
// Ten equally likely picks: the player's row has four, the spawner's own row (0) two, and the rows
// 2, 1, -1 and -2 one each.
constexpr int kRows[10] = {kPlayerRow, kPlayerRow, kPlayerRow, kPlayerRow, 2, 1, 0, -1, -2, 0};

// Mouse rhythms: 1 sends a mouse, 0 waits 17 frames.
const std::initializer_list<int> kPatterns[NezumiController::kPatternCount] = {
    {1, 0, 0, 0, 0, 0},
    {1, 0, 0, 1, 0, 0, 0, 0},
    {1, 0, 0, 0},
    {1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0},
};

float cellCentre(float v) {
    // Snaps a coordinate to the middle of its tile: with 32-point cells, 100 gives floor(3.125) *
    // 32 + 16 = 112.
    return std::floor(v / kCell) * kCell + kCell / 2;
}

// Axis 0 goes with a start beside the player and axis 1 with a start above. Both fields are
// written after initEnemy, so its set-up cannot overwrite them.
void spawnGhost(eng::Vec2 at, int axis, int speed) {
    auto g = eng::make<Ghost>();
    g->setPosition(at);
    g->initEnemy();
    g->axis = axis;
    g->speed = speed;
    gm()->gameScene->tileMap->addChild(g, kGhostZ);
}

}  // namespace

void GhostController::initSDObject() {
    SDObject::initSDObject();
    countdown = kFirst;
    setFrameName("obake0.png");
    setVisible(false);
    eng::device().seedFromClock();
}

void GhostController::loop() {
    if (--countdown > 0) return;
    // Rearmed before the edge test below, so a skipped ghost costs a full 120 frames and is not
    // retried on the next one.
    countdown = kEvery;
    const eng::Vec2 p = player->position();
    if (p.x > gm()->gameScene->mapSize().width - kAhead) return;
    const int row = kRows[eng::device().randInt(0, 9)];
    const float y = row == kPlayerRow ? cellCentre(p.y) : position().y + float(row) * kCell;
    // The ghost starts on the side the player is heading for, and its speed has the opposite sign,
    // so the two meet. Any direction other than 3 counts as heading right.
    const bool walkingLeft = player->moveDirection == 3;
    spawnGhost({walkingLeft ? p.x - kAhead : p.x + kAhead, y}, 0, walkingLeft ? 1 : -1);
}

void GhostController2::initSDObject() {
    SDObject::initSDObject();
    countdown = kEvery;
    if (gm()->freeMode || gm()->checkEvSwitch(45) != 0) {
        doNotPlace = 1;
        return;
    }
    setFrameName("obake0.png");
    setVisible(false);
}

void GhostController2::loop() {
    if (--countdown > 0) return;
    countdown = kEvery;
    const eng::Vec2 p = player->position();
    // No ghost comes while the player is within 128 of the map's top or below the spawner.
    if (p.y > gm()->gameScene->mapSize().height - 128 || p.y < position().y) return;
    spawnGhost({cellCentre(p.x), p.y + kAhead}, 1, -1);
}

void NezumiController::initSDObject(int number) {
    SDObject::initSDObject();
    setFrameName("switch_off.png");
    setVisible(false);
    neverCull = 1;
    // Cleared before the early return, so a spawner that is not placed, or gets a number outside
    // 1..4, keeps an empty pattern and loop() does nothing.
    pattern.clear();
    if (gm()->freeMode || gm()->sword >= 1) {
        doNotPlace = 1;
        return;
    }
    patternIndex = pause = 0;
    if (number >= 1 && number <= kPatternCount) pattern.assign(kPatterns[number - 1]);
}

void NezumiController::loop() {
    // Mice wait while the player is caught (the ghosts' rhythm does not); an unknown pattern sends none.
    if (player->moveState == 3 || pattern.empty()) return;
    // A 0 entry takes the frame that reads it plus 16 counted here. Pattern 3 (1, 0, 0, 0)
    // therefore sends a mouse every 1 + 3 * 17 = 52 frames.
    if (pause != 0) {
        --pause;
        return;
    }
    if (pattern[size_t(patternIndex)] == 1) {
        auto m = eng::make<Nezumi>();
        m->initEnemy();
        m->setPosition(position());
        gm()->gameScene->tileMap->addChild(m, 1);
    } else {
        pause = kPause;
    }
    // Moves on in the frame that reads the entry, so the next one is due once the pause has run
    // out. The modulo needs the non-empty pattern checked at the top.
    patternIndex = (patternIndex + 1) % int(pattern.size());
}
