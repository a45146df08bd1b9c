// Fire graves: the line of sight, blocked by any map object, and the ghost they shoot. Both graves keep
// the same watch; only their axis differs. The second scratch integer holds "fired".
#include "objects/FireGrave.h"

#include <algorithm>

#include "enemies/Ghost.h"
#include "engine/tilemap.h"
#include "game/GameSceneLayer.h"
#include "game/Player.h"
#include "state/GameManager.h"

namespace {

constexpr int kSlidingPuzzleReached = 42;
constexpr int kReach = 4;  // cells watched each way
constexpr float kCell = 32;

// One direction a grave watches, with the direction code of the ghost it shoots that way.
struct Watch {
    eng::Vec2 step;  // one cell that way
    int shotCode;    // 0 down, 1 up, 2 left, 3 right
};
constexpr Watch kUpDown[2] = {{{0, kCell}, 1}, {{0, -kCell}, 0}};
constexpr Watch kRightLeft[2] = {{{kCell, 0}, 3}, {{-kCell, 0}, 2}};

// Story only, solid, not once event switch 42 is set.
void setUpGrave(SDObject& grave, const char* frame) {
    grave.SDObject::initSDObject();
    grave.setAdvOnlyFlg();
    if (GameManager::sharedManager()->checkEvSwitch(kSlidingPuzzleReached)) grave.doNotPlace = 1;
    grave.setFrameName(frame);
    grave.collisionFlg = 1;
}

// The cell square n cells from the grave along one direction.
eng::Rect cellSquare(const SDObject& grave, const Watch& w, int n) {
    const eng::Vec2 centre = grave.position() + w.step * float(n);
    return {{centre.x - kCell / 2, centre.y - kCell / 2}, {kCell, kCell}};
}

// Up to four cells along one direction: the player on a cell's centre is shot at (true); any object on a
// cell ends the line of sight. One pass over the map's objects finds the nearest blocked cell: only those
// on the watched band are looked at cell by cell.
bool watch(SDObject& grave, const Watch& w) {
    GameSceneLayer* scene = GameManager::sharedManager()->gameScene;
    Player* player = grave.player;
    const eng::Rect nearest = cellSquare(grave, w, 1), farthest = cellSquare(grave, w, kReach);
    const float left = std::min(nearest.minX(), farthest.minX()),
                bottom = std::min(nearest.minY(), farthest.minY());
    const eng::Rect band{{left, bottom},
                         {std::max(nearest.maxX(), farthest.maxX()) - left,
                          std::max(nearest.maxY(), farthest.maxY()) - bottom}};
    int blocked = kReach + 1;
    for (const auto& o : scene->objects) {
        const eng::Rect box = o->boundingBoxSD();
        if (!box.overlaps(band)) continue;
        for (int n = 1; n < blocked; ++n)
            if (box.overlaps(cellSquare(grave, w, n))) {
                blocked = n;
                break;
            }
    }
    for (int n = 1; n <= kReach && n <= blocked; ++n) {  // the player is seen on the blocked cell itself
        if (player->position() == grave.position() + w.step * float(n)) {
            player->waitCount = Player::kHalted;
            auto shot = eng::make<GhostShot>();
            shot->initEnemy();
            shot->setPosition(grave.position());
            scene->tileMap->addChild(shot, 15);
            shot->speed = w.shotCode;
            grave.scratch2 = 1;
            return true;
        }
    }
    return false;
}

// Each frame until it has fired, both directions in turn, each afresh.
void keepWatch(SDObject& grave, const Watch (&watches)[2]) {
    if (grave.scratch2) return;
    for (const Watch& w : watches)
        if (watch(grave, w)) return;
}

}  // namespace

void FireGraveY::initSDObject() {
    setUpGrave(*this, "grave_red.png");
}

void FireGraveY::loop() {
    keepWatch(*this, kUpDown);
}

void FireGraveX::initSDObject() {
    setUpGrave(*this, "grave_red_side.png");
}

void FireGraveX::loop() {
    keepWatch(*this, kRightLeft);
}

eng::Ptr<SDObject> makeFireGrave(const SDObjectData::Entry& entry) {
    return SDObjectData::paramNumber(entry.param) != 0 ? sdpattern::standard<FireGraveX>(entry)
                                                       : sdpattern::standard<FireGraveY>(entry);
}
