// Raisable blocks: the raised and lowered states and the pictures of each colour.
#include "objects/RaisableBlock.h"

#include "engine/action.h"
#include "game/GameSceneLayer.h"
#include "state/GameManager.h"

namespace {

constexpr int kAnimTag = 6100;  // the sinking or rising picture; a new one replaces it

}  // namespace

void RaisableBlock::initSDObject() {
    SDObject::initSDObject();
    // Set after the base set-up, which would otherwise clear it and leave the raised block open.
    collisionFlg = 1;
    setFrameName(images().raised);
}

void RaisableBlock::onBlock() {
    // The way opens at once, while the two pictures still take a tenth of a second to play.
    collisionFlg = 0;
    animateTo(images().between, images().lowered);
}

void RaisableBlock::offBlock() {
    collisionFlg = 1;
    animateTo(images().between, images().raised);
}

void RaisableBlock::animateTo(const char* between, const char* last) {
    // Without this, lowering and raising in quick succession would run two animations at once, and
    // the older could leave the wrong picture showing.
    stopActionByTag(kAnimTag);
    eng::Ptr<eng::Action> a = eng::animate(std::vector<std::string>{between, last}, kFrameTime);
    a->setTag(kAnimTag);
    runAction(a);
}

const RaisableBlock::Images& RedBlock::images() const {
    // Static storage keeps the returned reference valid after the call.
    static constexpr Images kRed{"block_up_r.png", "block_middle_r.png", "block_down_r.png"};
    return kRed;
}

const RaisableBlock::Images& BlueBlock::images() const {
    static constexpr Images kBlue{"block_up_b.png", "block_middle_b.png", "block_down_b.png"};
    return kBlue;
}

template <class T>
eng::Ptr<T> makeRaisableBlock(eng::Vec2 position) {
    auto block = eng::make<T>();
    block->initSDObject();
    block->setPosition(position);
    GameManager::sharedManager()->gameScene->tileMap->addChild(block, RaisableBlock::kZ);
    return block;
}

// The template's body is only in this file, so a new colour needs its own line here and an extern
// declaration in the header.
template eng::Ptr<RedBlock> makeRaisableBlock<RedBlock>(eng::Vec2);
template eng::Ptr<BlueBlock> makeRaisableBlock<BlueBlock>(eng::Vec2);
