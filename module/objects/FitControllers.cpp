// The block-fitting controllers and their floor button: set-up from the layouts, the per-frame checks, the
// success sequence, the fit puzzle's reset switch and the restore of a recorded solution.
#include "objects/FitControllers.h"

#include "engine/audio.h"
#include "engine/engine.h"
#include "game/GameSceneLayer.h"
#include "game/Player.h"
#include "state/GameManager.h"

namespace {

using fitpuzzle::Piece;
using fitpuzzle::Row;

constexpr int kTile = MoveBlock::kTile;
constexpr int kPieceZ = 11;        // holes, buttons and gate blocks lie under the player
constexpr int kBlockZ = 14;        // movable blocks stand above the player
constexpr int kSuccessWait = 100;  // frames the player stands still after a solution, before the gate opens
constexpr int kStampWait = 10;     // frames a button or the reset switch holds the player
constexpr int kHachiPushes = 2;    // pushes the count block beside the train allows

GameManager* gm() {
    return GameManager::sharedManager();
}

void play(const char* effect) {
    eng::engine().audio().playEffect(effect);
}

void addToMap(eng::Node* node, int z) {
    gm()->gameScene->tileMap->addChild(eng::Ptr<eng::Node>(node), z);
}

// A movable block of class T set up at `p` and added to the map above the player.
template <class T>
eng::Ptr<T> makeBlock(eng::Vec2 p) {
    auto b = eng::make<T>();
    b->setPosition(p);
    b->initSDObject();
    addToMap(b.get(), kBlockZ);
    return b;
}

bool all(const auto& blocks, auto pred) {
    for (const auto& b : blocks)
        if (!pred(*b)) return false;
    return true;
}

}  // namespace

void FlatBtn::initSDObject() {
    SDObject::initSDObject();
    pressed = 0;
    setFrameName("light_btn.png");
}

void FlatBtn::stamp() {
    play("switch.wav");
    player->waitCount = kStampWait;
    pressed = pressed == 0 ? 1 : 0;
}

void FlatBtn::loop() {
    // Released only once the player has come to rest off it.
    if (pressed && player->moveState == 0 && !player->boundingBox().overlaps(boundingBoxSD())) pressed = 0;
}

eng::Vec2 BlockFitController::at(const Row& r) const {
    return position() + eng::Vec2{r.dx * kTile, r.dy * kTile};
}

void BlockFitController::initController(bool visible) {
    SDObject::initSDObject();
    setFrameName("switch_off.png");
    if (visible) return;
    setVisible(false);
    neverCull = 1;
}

bool BlockFitController::skipInFreeMode() {
    if (!gm()->freeMode) return false;
    doNotPlace = 1;
    return true;
}

void BlockFitController::buildPieces(const fitpuzzle::Layout& layout) {
    for (const Row& r : layout.rows) {
        const eng::Vec2 p = at(r);
        switch (r.piece) {
            case Piece::Hole: {
                eng::Ptr<eng::Sprite> hole = eng::Sprite::createWithFrameName(r.image);
                hole->setPosition(p);
                addToMap(hole.get(), kPieceZ);
                holes.push_back(hole);
                break;
            }
            case Piece::FitBlock:
                fitBlocks.push_back(makeBlock<FitBlock>(p));
                break;
            case Piece::IceBlock:
                iceBlocks.push_back(makeBlock<IceBlock>(p));
                break;
            case Piece::BlueBlock:
                blueBlocks.push_back(makeRaisableBlock<BlueBlock>(p));
                break;
            case Piece::Button: {
                auto b = eng::make<FlatBtn>();
                b->initSDObject();
                b->setPosition(p);
                addToMap(b.get(), kPieceZ);
                buttons.push_back(b);
                break;
            }
            case Piece::Train:
                break;  // built before the free-mode test (HachiBlockController)
            case Piece::CountBlock: {
                auto b = eng::make<CountMoveBlock>();
                b->setPosition(p);
                b->initSDObject(kHachiPushes);
                addToMap(b.get(), kBlockZ);
                countBlock = b;
                break;
            }
            case Piece::ResetPlace:
                break;  // a place, not a piece
        }
    }
}

void BlockFitController::success(int eventSwitch, int value) {
    gm()->setEvSwitch(eventSwitch, value);
    player->waitCount = kSuccessWait;
    countdown = kSuccessWait;
    play("success.wav");
    done = 1;
}

void BlockFitController::restoreOpen() {
    for (const auto& b : blueBlocks) b->onBlock();
    doNotPlace = 1;
}

void BlockFitController::loop() {
    if (countdown != 0 && --countdown == 0) {
        play("block.wav");
        for (const auto& b : blueBlocks) b->onBlock();
    }
    if (!done) check();
}

void DoubleBlockController::initSDObject() {
    initController(false);
    if (skipInFreeMode()) return;
    buildPieces(fitpuzzle::kDoubleBlock);
    const int solved = gm()->checkEvSwitch(fitpuzzle::kDoubleBlock.eventSwitch);
    if (solved == 0) return;  // the block waits at its start
    // Any record but 2 puts the block on the first button: the key behind the gate records 1 as well.
    marked = solved == 2 ? 2 : 1;
    FitBlock* f = fitBlocks[0].get();
    f->setPosition(buttons[size_t(marked - 1)]->position());
    f->locked = 1;
    restoreOpen();
}

void DoubleBlockController::check() {
    const eng::Vec2 f = fitBlocks[0]->position();
    for (int n = 1; n <= 2; ++n) {
        if (marked == 0 && f == buttons[size_t(n - 1)]->position()) {
            play("switch.wav");
            marked = n;
        }
    }
    if (marked != 0 && f != buttons[size_t(marked - 1)]->position()) marked = 0;
    if ((buttons[0]->pressed && marked == 2) || (buttons[1]->pressed && marked == 1)) {
        success(fitpuzzle::kDoubleBlock.eventSwitch, marked);
        fitBlocks[0]->locked = 1;
    }
}

void FitBlockController::initSDObject() {
    initController(true);
    if (skipInFreeMode()) return;
    buildPieces(fitpuzzle::kFitBlock);
    if (!gm()->checkEvSwitch(fitpuzzle::kFitBlock.eventSwitch)) return;
    for (size_t i = 0; i < fitBlocks.size(); ++i) {
        fitBlocks[i]->setPosition(holes[i]->position());
        fitBlocks[i]->setLock();
    }
    restoreOpen();
}

void FitBlockController::stamp() {
    play("switch.wav");
    player->waitCount = kStampWait;
    if (done) return;
    size_t i = 0;
    fitpuzzle::forEach(fitpuzzle::kFitBlock, Piece::ResetPlace, [&](const Row& r) {
        FitBlock* f = fitBlocks[i++].get();
        f->setPosition(at(r));
        f->locked = 0;
        f->framesLeft = 0;
        f->setColor({255, 255, 255});
    });
}

void FitBlockController::check() {
    // The row of the three holes, two tiles below the switch.
    const eng::Vec2 c = position();
    for (const auto& f : fitBlocks) {
        const eng::Vec2 p = f->position();
        if (f->locked || p.y != c.y - 2 * kTile || p.x < c.x - 4 * kTile || p.x > c.x - 2 * kTile) continue;
        f->setLock();
        play("switch.wav");
    }
    if (all(fitBlocks, [](const FitBlock& f) { return f.locked != 0; }))
        success(fitpuzzle::kFitBlock.eventSwitch, 1);
}

void IceBlockController::initSDObject() {
    initIce(fitpuzzle::kIceBlock);
}

void IceBlockController7000::initSDObject() {
    initIce(fitpuzzle::kIceBlock7000);
}

void IceBlockController::initIce(const fitpuzzle::Layout& layout) {
    initController(false);
    if (skipInFreeMode()) return;
    eventSwitch = layout.eventSwitch;
    buildPieces(layout);
    if (!gm()->checkEvSwitch(eventSwitch)) return;
    for (size_t i = 0; i < iceBlocks.size(); ++i) {
        iceBlocks[i]->setPosition(holes[i]->position());
        iceBlocks[i]->setLock();
    }
    restoreOpen();
}

void IceBlockController::check() {
    // Exact positions every frame: a block sliding across a hole is caught on the way.
    for (const auto& b : iceBlocks) {
        if (b->locked) continue;
        for (const auto& h : holes) {
            if (b->position() != h->position()) continue;
            b->setLock();
            play("switch.wav");
            break;
        }
    }
    if (all(iceBlocks, [](const IceBlock& b) { return b.locked != 0; })) success(eventSwitch, 1);
}

void HachiBlockController::initSDObject() {
    initController(false);
    // The train stands in free mode too, where it cannot be pushed.
    fitpuzzle::forEach(fitpuzzle::kHachiBlock, Piece::Train,
                       [&](const Row& r) { train = makeBlock<Train>(at(r)); });
    if (skipInFreeMode()) return;
    buildPieces(fitpuzzle::kHachiBlock);
}

void HachiBlockController::check() {
    FlatBtn* button = buttons[0].get();
    if (gateLowered) {
        if (button->pressed) return;
        gateLowered = 0;
        play("block.wav");
        for (const auto& b : blueBlocks) b->offBlock();
        return;
    }
    // The centre of the train's top cell.
    const float top = train->position().y + train->contentSize().height / 2 - kTile / 2.0f;
    if (top == button->position().y) {
        gateLowered = 1;
        done = 1;
    } else if (button->pressed) {
        gateLowered = 1;
    } else {
        return;
    }
    play("block.wav");
    for (const auto& b : blueBlocks) b->onBlock();
}
