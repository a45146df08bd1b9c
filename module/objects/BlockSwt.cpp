// Floor switches: the table of every switch type, and the press that changes its blocks.
#include "objects/BlockSwt.h"

#include <cstring>

#include "engine/audio.h"
#include "engine/engine.h"
#include "game/Player.h"
#include "state/GameManager.h"

namespace {

using P = BlockSwt::Piece;

// Every switch type: its class and its blocks in creation order, in tiles from the switch.
const BlockSwt::Layout kLayouts[] = {
    {"blockSwt1000", "BlockSwt1000", {{1, 0}, {1, -1}}},
    {"blockSwt1000_1", "BlockSwt1000_1", {{2, 0}, {2, -1}}},
    {"blockSwt1000_2", "BlockSwt1000_2", {{-1, 3}}},
    {"blockSwt10002", "BlockSwt10002", {{2, 0}, {2, -1}}},
    {"blockSwt1002", "BlockSwt1002", {{1, 0}}},
    {"blockSwt1004", "BlockSwt1004", {{2, 1}, {3, 1}}},
    {"blockSwt10022", "BlockSwt10022", {{2, 2}, {2, 1}, {2, 0}, {2, -1}, {2, -2}, {2, -3}}},
    {"blockSwt2002", "BlockSwt2002", {{-2, 2}, {-2, 3}, {-2, 4}, {-2, 5}, {-4, 2}, {-3, 2}}},
    {"blockSwt3000", "BlockSwt3000", {{1, 2}, {1, 1}, {1, 0}, {1, -1}}},
    {"blockSwt3001", "BlockSwt3001", {{1, 4}, {1, 3}, {1, 2}, {1, 1}, {1, 0}}},
    {"blockSwt5002", "BlockSwt5002", {{-1, 2}, {0, 2}, {1, 2}, {-6, 32}, {-6, 33}, {-6, 34}}},
    {"blockSwt20001", "BlockSwt20001", {{-1, 1}, {0, 1}, {1, 1}}},
    {"blockSwt20002", "BlockSwt20002", {{1, 0}, {1, -1}, {1, -2}, {1, -3}}},
    {"blockSwt8001", "BlockSwt8001", {{24, 0}, {24, 1}, {24, 2}, {24, 3}, {24, 4}}},
    {"blockSwt2001_1", "BlockSwt2001_1", {{-1, -7}, {-1, -8}, {-1, -9}}},
    {"blockSwt2001_2", "BlockSwt2001_2", {{0, 3}, {-1, 3}, {-2, 3}}},
    {"blockSwt2001_3", "BlockSwt2001_3", {{-5, 2}, {-5, 3}, {-5, 4}}},
    {"blockSwt4000_1", "BlockSwt4000_1", {{1, -2}, {2, -2}}},
    {"blockSwt4000_2", "BlockSwt4000_2", {{-1, -2}, {0, -2}, {1, -2}}},
    // Hidden: lowered only by its record, the statue's (6).
    {"blockSwt4000_c",
     "BlockSwt4000_c",
     {{0, -1, P::blue}, {0, -2, P::blue}, {1, -2, P::blue}, {2, -2, P::blue}},
     true},
    {"blockSwt5001_1", "BlockSwt5001_1", {{0, 5}, {0, 6}}},
    {"blockSwt5001_2", "BlockSwt5001_2", {{-2, 0}, {-2, 1}, {-2, 2}}},
    {"blockSwt5001_3", "BlockSwt5001_3", {{0, 2}, {-1, 2}}},
    {"blockSwt6001", "BlockSwt6001", {{-2, -1}, {-2, 0}, {-2, 1}}},
    {"blockSwt7000", "BlockSwt7000", {{2, 3}, {3, 3}, {4, 3}, {5, 3}}},
    // Swaps: the red block sinks, the two blue ones rise. Records 43 itself, the record of "blockSwt5001_1".
    {"blockSwt7002", "BlockSwt7002", {{-1, 1}, {-1, 0, P::blueRises}, {0, 1, P::blueRises}}, false, 43},
};

GameManager* gm() {
    return GameManager::sharedManager();
}

}  // namespace

std::span<const BlockSwt::Layout> BlockSwt::layouts() {
    return kLayouts;
}

const BlockSwt::Layout* BlockSwt::layoutFor(const char* type) {
    for (const Layout& l : kLayouts)
        if (type && std::strcmp(l.type, type) == 0) return &l;
    return nullptr;
}

eng::Ptr<SDObject> BlockSwt::make(const SDObjectData::Entry& entry) {
    const Layout* layout = layoutFor(entry.name);
    if (!layout) return nullptr;  // the type table and this one list the same names (a test holds them to it)
    // A switch with a record of its own is built as a plain object: no event number is stored.
    if (layout->fixedEventNo >= 0) return sdpattern::standard<BlockSwt>(entry, *layout);
    return sdpattern::floorSwitch<BlockSwt>(entry, *layout);
}

void BlockSwt::initSDObject() {
    SDObject::initSDObject();
    pressed = countdown = 0;
    blockList.clear();
    if (gm()->freeMode) {
        doNotPlace = 1;
        return;
    }
    if (layout_->fixedEventNo >= 0) eventNo = layout_->fixedEventNo;
    setFrameName("switch_off.png");
    for (const Piece& p : layout_->pieces) {
        const eng::Vec2 at = position() + eng::Vec2{float(p.dx), float(p.dy)} * float(Player::kCell);
        eng::Ptr<RaisableBlock> block;
        if (p.kind == Piece::red)
            block = makeRaisableBlock<RedBlock>(at);
        else
            block = makeRaisableBlock<BlueBlock>(at);
        if (p.kind == Piece::blueRises) block->onBlock();
        blockList.push_back(block);
    }
    if (layout_->hidden) {
        neverCull = 1;
        setVisible(false);
    }
    eventFinishCheck();
}

void BlockSwt::eventFinishCheck() {
    if (gm()->checkEvSwitch(eventNo) == 0) return;
    changeBlocks();
    doNotPlace = 1;
}

void BlockSwt::stamp() {
    if (pressed) return;
    player->waitCount = Player::kHalted;
    eng::engine().audio().playEffect("switch.wav");
    gm()->setEvSwitch(eventNo, 1);
    setFrameName(onImageName);
    pressed = 1;
    countdown = kCountdown;
}

void BlockSwt::loop() {
    if (countdown == 0 || --countdown != 0) return;
    eng::engine().audio().playEffect("block.wav");
    changeBlocks();
    player->waitCount = 0;
}

void BlockSwt::changeBlocks() {
    for (size_t i = 0; i < blockList.size(); ++i) {
        if (layout_->pieces.begin()[i].kind == Piece::blueRises)
            blockList[i]->offBlock();
        else
            blockList[i]->onBlock();
    }
}
