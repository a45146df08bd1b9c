// The push-block variants: set-up, their end-of-push rules, the train's one direction and the ice slide.
#include "objects/MoveBlocks.h"

#include <cstdio>

#include "game/Player.h"
#include "state/GameManager.h"

namespace {

bool freeMode() {
    return GameManager::sharedManager()->freeMode != 0;
}

constexpr int kUp = 1;  // the only key code a train moves for

}  // namespace

void OneMoveBlock::initSDObject() {
    MoveBlock::initSDObject();
    setAdvOnlyFlg();
    setFrameName("moveBlock.png");
}

void OneMoveBlock::loop() {
    // moveStep() is true only on arrival, so the block locks and greys at the end of its push, not
    // at the start.
    if (moveStep()) setLock();
}

void CountMoveBlock::initSDObject(int pushes) {
    MoveBlock::initSDObject();
    setAdvOnlyFlg();
    // Zero or a negative number becomes 0, and showCount() then locks the block at once.
    scratch1 = pushes > 0 ? pushes : 0;
    showCount();
}

void CountMoveBlock::loop() {
    if (!moveStep()) return;
    // The count drops when a push ends, not when it starts. From 2, the pictures run
    // moveBlock2.png, moveBlock1.png, then moveBlock.png with the lock.
    --scratch1;
    showCount();
}

void CountMoveBlock::showCount() {
    if (scratch1 > 0) {
        char frame[32];
        std::snprintf(frame, sizeof frame, "moveBlock%d.png", scratch1);
        setFrameName(frame);
        return;
    }
    setFrameName("moveBlock.png");
    setLock();
}

void Train::initSDObject() {
    MoveBlock::initSDObject();
    setFrameName("train.png");
}

bool Train::isCanPushMove() {
    if (freeMode() || locked || player->moveDirection != kUp) return false;
    // The cell just above the train's top edge.
    return pushTo(position() + eng::Vec2{0, contentSize().height / 2 + kTile / 2});
}

void FitBlock::initSDObject() {
    MoveBlock::initSDObject();
    setAdvOnlyFlg();
    setFrameName("fitBlock.png");
}

void IceBlock::initSDObject() {
    MoveBlock::initSDObject();
    setFrameName("icefitBlock.png");
}

void IceBlock::loop() {
    // Two points a frame divides the 32-point tile evenly, so the block stands exactly on a cell
    // when the next one is tested.
    if (!moveStep(2)) return;
    // Enemies do not stop a block that is already sliding.
    const eng::Vec2 next = position() + stepOf(direction) * float(kTile);
    // Refilling framesLeft directly, rather than through startPush(), keeps the slide's own
    // direction and does not repeat the push sound.
    if (!checkMapCollision(next) && !checkObjectCollision(next)) framesLeft = kTile;
}

namespace blockrows {

eng::Ptr<SDObject> moveBlock(const SDObjectData::Entry& entry) {
    eng::Ptr<SDObject> block = sdpattern::standard<MoveBlock>(entry);
    // The plain block's set-up chooses no picture, so it is given here.
    block->setFrameName("moveBlock.png");
    return block;
}

eng::Ptr<SDObject> lockBlock(const SDObjectData::Entry& entry) {
    eng::Ptr<SDObject> block = sdpattern::standard<OneMoveBlock>(entry);
    // The cast is sound because the line above made this very type.
    static_cast<OneMoveBlock*>(block.get())->setLock();
    return block;
}

eng::Ptr<SDObject> countBlock(const SDObjectData::Entry& entry) {
    // Built by hand because this set-up takes the number of pushes as an argument.
    auto block = eng::make<CountMoveBlock>();
    block->setPosition(entry.position);
    block->initSDObject(SDObjectData::paramNumber(entry.param));
    return block;
}

eng::Ptr<SDObject> fitBlock5(const SDObjectData::Entry& entry) {
    eng::Ptr<SDObject> block = sdpattern::standard<FitBlock>(entry);
    // Must follow the set-up, which clears doNotPlace. It only ever sets the flag, so a free-mode
    // refusal stays in force.
    if (GameManager::sharedManager()->checkEvSwitch(42)) block->doNotPlace = 1;
    return block;
}

}  // namespace blockrows
