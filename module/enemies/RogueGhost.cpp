// Step-copying ghosts: the step they copy or mirror, and the close-in on a player who comes next to them.
#include "enemies/RogueGhost.h"

#include "game/Player.h"

namespace {

// One point in each ghost direction 0 down, 1 up, 2 left, 3 right.
const eng::Vec2 kSteps[4] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
// The ghost direction of each key code 1 up, 2 down, 3 left, 4 right, and of its opposite.
const int kSame[5] = {4, 1, 0, 2, 3};
const int kOpposite[5] = {4, 0, 1, 3, 2};

// Frames of the player's step left on the frame the ghosts answer it: its first for a walk.
constexpr int kAnswerFrame = 15;
// Frames from the step next to the ghost until the player freezes.
constexpr int kFreezeDelay = 15;

eng::Vec2 step(int direction, float points) {
    return direction >= 0 && direction <= 3 ? kSteps[direction] * points : eng::Vec2{};
}

}  // namespace

int RogueGhost::copiedDirection(int key) const {
    return key >= 1 && key <= 4 ? kSame[key] : 4;
}

int RogueGhostRev::copiedDirection(int key) const {
    return key >= 1 && key <= 4 ? kOpposite[key] : 4;
}

void RogueGhost::initEnemy() {
    Enemy::initEnemy();
    ghostLook(200);
    direction = 4;
    pointsLeft = pause = 0;
    mirrorTowardPlayer();
    setColor(tint());
}

void RogueGhost::loop() {
    if (state != 0 || player->moveState == 3) return;
    if (pause != 0 && pause != kCloseIn) {
        if (--pause == 0) {
            player->waitCount = Player::kHalted;
            pause = kCloseIn;
        }
        return;
    }
    if (pause == kCloseIn) {
        setPosition(position() + step(direction, 1));
        return;
    }
    if (player->moveState == 1 && player->stepFrames == kAnswerFrame) answerStep();
    if (pointsLeft == 0) return;
    setPosition(position() + step(direction, 2));
    pointsLeft -= 2;
}

void RogueGhost::answerStep() {
    if (player->direction == 3 || player->direction == 4) setFlipX(mirrorFor(player->direction));
    const int key = player->moveDirection;
    const eng::Vec2 target = player->position() + step(kSame[key >= 1 && key <= 4 ? key : 0], 30);
    const eng::Vec2 me = position();
    // The tile the player steps onto touches the ghost's: it freezes the player and moves in.
    const struct {
        eng::Vec2 at;
        int direction;
    } sides[] = {{me + eng::Vec2{0, 32}, 1},
                 {me + eng::Vec2{0, -32}, 0},
                 {me + eng::Vec2{32, 0}, 3},
                 {me + eng::Vec2{-32, 0}, 2}};
    for (const auto& side : sides) {
        if (!(target == side.at)) continue;
        direction = side.direction;
        pause = kFreezeDelay;
        if (direction == 3) setFlipX(true);
        if (direction == 2) setFlipX(false);
        return;
    }
    direction = copiedDirection(key);
    if (direction == 4) return;
    if (player->checkMapCollision(me + step(direction, 32)) == 0) pointsLeft = 32;
}
