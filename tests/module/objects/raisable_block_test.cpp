// Red and blue raisable blocks: solid and showing their raised picture until lowered, walk-over at once when
// lowered, solid again at once when raised, and the two-frame picture change each way.
#include "module/objects/puzzle_env.h"
#include "objects/RaisableBlock.h"

namespace {

using eng::Direction;

class RaisableBlockTest : public PuzzleTest {
  protected:
    void SetUp() override {
        PuzzleTest::SetUp();
        start("990201");
        placePlayer(5, 5);
    }
    // Tries one step to the right; true when the player moved.
    bool stepRight() {
        const eng::Vec2 from = player()->position();
        hold(Direction::Right, 1);
        framesUntilIdle();
        const bool moved = player()->position() != from;
        if (moved) placePlayer(5, 5);
        return moved;
    }
    static constexpr eng::Vec2 kRight{208, 176};  // the cell right of the player
};

template <class T>
struct Colour {
    using Block = T;
    const char* code;
    const char* name;
};

}  // namespace

TEST_F(RaisableBlockTest, BothColoursStopThePlayerRaisedAndLetHimOverLowered) {
    auto check = [&](auto colour) {
        using Block = typename decltype(colour)::Block;
        SCOPED_TRACE(colour.name);
        const std::string up = std::string("block_up_") + colour.code + ".png",
                          mid = std::string("block_middle_") + colour.code + ".png",
                          down = std::string("block_down_") + colour.code + ".png";
        eng::Ptr<Block> b = makeRaisableBlock<Block>(kRight);
        EXPECT_STREQ(b->className(), colour.name);
        EXPECT_EQ(b->zOrder(), RaisableBlock::kZ);
        EXPECT_EQ(b->parent(), scene()->tileMap);
        EXPECT_TRUE(b->isRaised());
        EXPECT_TRUE(b->isFrame(up));
        EXPECT_EQ(b->isCollisionFlgForBlock(), 1);  // pushed blocks stop too
        EXPECT_FALSE(stepRight());

        b->onBlock();
        EXPECT_EQ(b->isCollisionFlg(), 0);  // from the first frame, before the picture has sunk
        EXPECT_EQ(b->isCollisionFlgForBlock(), 0);
        frames(1);
        EXPECT_TRUE(b->isFrame(mid));
        frames(3);
        EXPECT_TRUE(b->isFrame(down));  // 0.05 s a picture, the last one stays
        frames(10);
        EXPECT_TRUE(b->isFrame(down));
        EXPECT_TRUE(stepRight());

        b->offBlock();
        EXPECT_EQ(b->isCollisionFlg(), 1);
        frames(1);
        EXPECT_TRUE(b->isFrame(mid));
        frames(3);
        EXPECT_TRUE(b->isFrame(up));
        EXPECT_FALSE(stepRight());
        b->removeSDObject();
    };
    check(Colour<RedBlock>{"r", "RedBlock"});
    check(Colour<BlueBlock>{"b", "BlueBlock"});
}

TEST_F(RaisableBlockTest, RaisingWhileSinkingEndsRaised) {
    auto b = makeRaisableBlock<BlueBlock>(kRight);
    b->onBlock();
    frames(1);
    b->offBlock();  // the sinking picture gives way to the rising one
    frames(10);
    EXPECT_TRUE(b->isFrame("block_up_b.png"));
    EXPECT_TRUE(b->isRaised());
}
