// Floor switches: every type builds its blocks where its layout says, a press records its event switch, holds
// the player 60 frames and then changes the blocks; the record restores the change at the next entry; the
// swapping switch of 7002, the hidden switch of 4000, free mode and the shared records.
#include <algorithm>

#include "module/objects/puzzle_env.h"
#include "objects/BlockSwt.h"
#include "objects/SDObjectData.h"

namespace {

using eng::Direction;

class BlockSwtTest : public PuzzleTest {
  protected:
    // A new scene with the switch of `type` built by the factory at cell (12, 10), as a map entry would be.
    BlockSwt* enter(const char* type) {
        start("990201");
        auto o = SDObjectData::getSDObject(type, "", kSwitchAt);
        EXPECT_NE(o, nullptr) << type;
        if (!o) return nullptr;
        scene()->placeObject(o);
        sw_ = o;
        return static_cast<BlockSwt*>(o.get());
    }
    // Steps onto the switch from the cell to its left; returns when the step has ended.
    void stepOn() {
        player()->setPosition(kSwitchAt - eng::Vec2{32, 0});
        hold(Direction::Right, 1);
        framesUntilIdle();
    }
    // Whether every block of the switch stands as it does before (false) or after (true) the press.
    static bool changed(const BlockSwt& s) {
        for (size_t i = 0; i < s.blockList.size(); ++i) {
            const bool rises = s.layout().pieces.begin()[i].kind == BlockSwt::Piece::blueRises;
            if (s.blockList[i]->isRaised() != rises) return false;
        }
        return true;
    }

    static constexpr eng::Vec2 kSwitchAt{12 * 32 + 16, 10 * 32 + 16};
    eng::Ptr<SDObject> sw_;  // keeps a restored (unplaced) switch alive for the test
};

}  // namespace

TEST_F(BlockSwtTest, EveryTypePressedChangesItsBlocksAfterSixtyFramesAndStaysChanged) {
    for (const BlockSwt::Layout& layout : BlockSwt::layouts()) {
        if (layout.hidden) continue;  // no one steps on it: below
        SCOPED_TRACE(layout.type);
        clearSwitches();
        BlockSwt* s = enter(layout.type);
        ASSERT_NE(s, nullptr);
        const int switchSounds = played("switch.wav"), blockSounds = played("block.wav");
        const int eventNo =
            layout.fixedEventNo >= 0 ? layout.fixedEventNo : SDObjectData::getBlockSwtEventNo(layout.type);
        EXPECT_EQ(s->className(), "B" + std::string(layout.type + 1));
        EXPECT_EQ(s->eventNo, eventNo);
        EXPECT_TRUE(s->isFrame("switch_off.png"));
        EXPECT_EQ(s->collisionFlg, 0);
        ASSERT_EQ(s->blockList.size(), layout.pieces.size());
        size_t i = 0;
        for (const BlockSwt::Piece& p : layout.pieces) {
            const auto& b = s->blockList[i++];
            EXPECT_EQ(b->position(), (kSwitchAt + eng::Vec2{p.dx * 32.0f, p.dy * 32.0f}));
            EXPECT_STREQ(b->className(), p.kind == BlockSwt::Piece::red ? "RedBlock" : "BlueBlock");
            EXPECT_EQ(b->zOrder(), 11);
            EXPECT_TRUE(placed(b.get()));
        }
        frames(5);
        EXPECT_FALSE(changed(*s));

        stepOn();
        EXPECT_EQ(gm()->checkEvSwitch(eventNo), 1);
        EXPECT_TRUE(s->isFrame("switch_on.png"));
        EXPECT_EQ(played("switch.wav"), switchSounds + 1);
        EXPECT_EQ(player()->waitCount, Player::kHalted);
        const eng::Vec2 held = player()->position();
        eng::input().setHeld(Direction::Up, true);  // the player cannot move meanwhile
        frames(BlockSwt::kCountdown - 2);
        EXPECT_FALSE(changed(*s));
        EXPECT_EQ(player()->position(), held);
        frames(1);
        EXPECT_TRUE(changed(*s));
        EXPECT_EQ(played("block.wav"), blockSounds + 1);
        EXPECT_EQ(player()->waitCount, 0);
        eng::input().setHeld(Direction::Up, false);
        framesUntilIdle();
        EXPECT_TRUE(placed(s));  // shown pressed until the map is left
        EXPECT_TRUE(s->isFrame("switch_on.png"));

        // Stepping on it again does nothing.
        stepOn();
        EXPECT_EQ(played("switch.wav"), switchSounds + 1);
        EXPECT_EQ(player()->waitCount, 0);
        EXPECT_EQ(s->countdown, 0);

        // The next entry: the switch is absent, the blocks changed from the first frame.
        s = enter(layout.type);
        EXPECT_EQ(s->doNotPlace, 1);
        EXPECT_FALSE(placed(s));
        EXPECT_TRUE(changed(*s));
        for (const auto& b : s->blockList) EXPECT_TRUE(placed(b.get()));
    }
}

TEST_F(BlockSwtTest, LoweredBlocksLetThePlayerThroughAndRaisedOnesStopHim) {
    BlockSwt* s = enter("blockSwt1002");  // one red block at (+1, 0)
    ASSERT_NE(s, nullptr);
    player()->setPosition(kSwitchAt);
    hold(Direction::Right, 1);
    framesUntilIdle();
    EXPECT_EQ(player()->position(), kSwitchAt);  // the raised block
    stepOn();
    frames(BlockSwt::kCountdown);
    hold(Direction::Right, 1);
    framesUntilIdle();
    EXPECT_EQ(player()->position(), (kSwitchAt + eng::Vec2{32, 0}));
}

TEST_F(BlockSwtTest, TheSwitchOf7002SwapsItsRedBlockForTwoBlueOnes) {
    BlockSwt* s = enter("blockSwt7002");
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->blockList.size(), 3u);
    frames(4);
    EXPECT_TRUE(s->blockList[0]->isFrame("block_up_r.png"));
    EXPECT_TRUE(s->blockList[1]->isFrame("block_down_b.png"));  // sunk at once when built
    EXPECT_TRUE(s->blockList[2]->isFrame("block_down_b.png"));
    stepOn();  // over the first blue block, (-1, 0)
    EXPECT_EQ(gm()->checkEvSwitch(43), 1);
    frames(BlockSwt::kCountdown);
    EXPECT_FALSE(s->blockList[0]->isRaised());
    EXPECT_TRUE(s->blockList[1]->isRaised());
    EXPECT_TRUE(s->blockList[2]->isRaised());
    frames(4);
    EXPECT_TRUE(s->blockList[0]->isFrame("block_down_r.png"));
    EXPECT_TRUE(s->blockList[1]->isFrame("block_up_b.png"));
}

TEST_F(BlockSwtTest, SharedRecordsRestoreEveryTypeThatKeepsThem) {
    struct Case {
        int eventNo;
        const char* type;
    };
    // 43 is kept by the first switch of 5001 and by the swapping one of 7002; 0 by every type without a
    // record of its own, and the story opening sets it.
    for (const Case& c : {Case{43, "blockSwt5001_1"}, Case{43, "blockSwt7002"}, Case{0, "blockSwt1000"},
                          Case{0, "blockSwt8001"}, Case{45, "blockSwt5001_3"}, Case{24, "blockSwt2001_1"}}) {
        SCOPED_TRACE(c.type);
        clearSwitches();
        gm()->setEvSwitch(c.eventNo, 1);
        BlockSwt* s = enter(c.type);
        EXPECT_EQ(s->doNotPlace, 1);
        EXPECT_TRUE(changed(*s));
    }
}

TEST_F(BlockSwtTest, TheHiddenSwitchOf4000OpensOnlyWithTheStatue) {
    BlockSwt* s = enter("blockSwt4000_c");
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->isVisible());
    EXPECT_EQ(s->neverCull, 1);
    s->checkVisible();
    EXPECT_FALSE(s->isVisible());
    ASSERT_EQ(s->blockList.size(), 4u);
    for (const auto& b : s->blockList) {
        EXPECT_STREQ(b->className(), "BlueBlock");
        EXPECT_TRUE(b->isRaised());
    }
    gm()->setEvSwitch(6, 1);  // the statue is taken
    s = enter("blockSwt4000_c");
    EXPECT_EQ(s->doNotPlace, 1);
    frames(4);
    for (const auto& b : s->blockList) {
        EXPECT_FALSE(b->isRaised());
        EXPECT_TRUE(b->isFrame("block_down_b.png"));
    }
}

TEST_F(BlockSwtTest, InFreeModeNeitherSwitchNorBlocksExist) {
    for (const BlockSwt::Layout& layout : BlockSwt::layouts()) {
        SCOPED_TRACE(layout.type);
        gm()->freeMode = 1;
        const size_t before = (start("990201"), scene()->objects.size());
        auto o = SDObjectData::getSDObject(layout.type, "", kSwitchAt);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->doNotPlace, 1);
        scene()->placeObject(o);
        EXPECT_EQ(scene()->objects.size(), before);
        EXPECT_EQ(o->parent(), nullptr);
    }
}

TEST_F(BlockSwtTest, TheFactoryBuildsEveryLayoutAndOnlyThem) {
    for (const BlockSwt::Layout& layout : BlockSwt::layouts()) {
        const auto rows = SDObjectData::objectRows();
        auto row = std::find_if(rows.begin(), rows.end(),
                                [&](const auto& r) { return r.name && std::string(r.name) == layout.type; });
        ASSERT_NE(row, rows.end()) << layout.type;
        EXPECT_EQ(row->make, &BlockSwt::make) << layout.type;
    }
    for (const auto& row : SDObjectData::objectRows())
        if (row.make == &BlockSwt::make) {
            EXPECT_NE(BlockSwt::layoutFor(row.name), nullptr) << row.name;
        }
}
