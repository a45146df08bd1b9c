// Movable blocks on a 10 x 10 fixture map: the push and its three target tests, the one-time and counted
// blocks, the train, the fitting block and the ice slide.
#include "enemies/Ghost.h"
#include "engine/audio.h"
#include "module/game/game_env.h"
#include "objects/HeavyBlocks.h"
#include "objects/MoveBlocks.h"
#include "objects/SDObjectData.h"

namespace {

using eng::Direction;

// Map 9941: 10 x 10 cells, walls (no "collision" tile) at cells (7, 2) and (2, 7).
class MoveBlockTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        // The fixture folder goes in front of the other roots before the map is started, because
        // map 9941 is looked up there by start().
        eng::files().addRootFront(std::string(ZARVA_TEST_DIR) + "/module/objects/fixtures");
        // A cell is 32 points wide but its picture is 64 pixels, so these frames cover one cell
        // each and the train's 64 x 128 covers two, one above the other.
        for (const char* f : {"moveBlock.png", "moveBlock1.png", "moveBlock2.png", "moveBlock3.png",
                              "fitBlock.png", "icefitBlock.png"})
            addFrame(f, 64, 64);
        addFrame("train.png", 64, 128);
        start("994101");
    }
    // The centre of a cell in points, with rows counted upwards: cell(4, 2) is (4 * 32 + 16, 2 *
    // 32 + 16) = (144, 80).
    static eng::Vec2 cell(int col, int row) { return {col * 32 + 16.0f, row * 32 + 16.0f}; }
    // A block built by the factory from a map entry, placed as the scene places it; none when not placed.
    template <class T = MoveBlock>
    T* block(const char* name, int col, int row, const char* param = "") {
        eng::Ptr<SDObject> o = SDObjectData::getSDObject(name, param, cell(col, row));
        scene()->placeObject(o);
        // The result is null both for an entry that declines its place and for an object that is
        // not a T. The local Ptr ends here, so the raw pointer is good only while something else,
        // such as the scene, keeps the object.
        return o->doNotPlace ? nullptr : dynamic_cast<T*>(o.get());
    }
    // Holds the direction for one frame and lets the push (or refusal) run out.
    void push(Direction d) {
        hold(d, 1);
        framesUntilIdle();
        frames(40);  // an ice block may slide on after the player stops
    }
};

TEST_F(MoveBlockTest, APushMovesBlockAndPlayerOneCellInStepUnlessTheTargetIsBlocked) {
    struct Case {
        // Doubles as the trace label and as the key compared below to place the extra piece; a row
        // renamed only here would run without its obstacle.
        const char* what;
        int blockCol;  // the block on row 2, pushed right from the cell to its left
        bool moves;
    };
    // The block's target is always one column to its right: 6 meets the wall at column 7, 9 meets
    // column 10 beyond the last one, and 3 leaves (4, 2) for the piece under test.
    const Case cases[] = {
        {"open floor", 3, true},
        {"a wall next", 6, false},
        {"the map edge", 9, false},
        {"another block", 3, false},
        {"a solid object", 3, false},
        {"an enemy", 3, false},
        {"a walk-over object", 3, true},
        {"an object of flag 3", 3, false},
        {"a block touching above", 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases use the same cells again, so each one starts the map anew before placing its
        // pieces.
        start("994101");
        const std::string what = c.what;
        MoveBlock* b = block("moveBlock", c.blockCol, 2);
        if (what == "another block") block("moveBlock", 4, 2);
        // The last argument is the collision flag: 1 and 3 refuse the block, while 0 lets it move
        // onto the object's cell.
        if (what == "a solid object") ProbeObject::at(scene(), cell(4, 2), 1);
        if (what == "a walk-over object") ProbeObject::at(scene(), cell(4, 2), 0);
        if (what == "an object of flag 3") ProbeObject::at(scene(), cell(4, 2), 3);
        if (what == "an enemy") ProbeEnemy::at(scene(), cell(4, 2), "mouse");
        if (what == "a block touching above") block("moveBlock", 3, 3);
        placePlayer(c.blockCol - 1, 2);
        hold(Direction::Right, 1);
        // A push that succeeds slows the player to 1 point a frame to keep in step with the block;
        // after a refusal the speed reads 2.
        EXPECT_EQ(player()->stepSpeed, c.moves ? 1 : 2);
        // The extra one is the frame already run by hold(). A successful push thus takes 32
        // frames, 32 points at 1 point each.
        const int n = framesUntilIdle() + 1;
        const int col = c.moves ? c.blockCol + 1 : c.blockCol;
        EXPECT_EQ(b->position(), cell(col, 2));
        // One expectation serves both outcomes. From block column 3, a push ends with the block at
        // 4 and the player at 3; a refusal leaves them at 3 and 2.
        EXPECT_EQ(player()->position(), cell(col - 1, 2));
        if (c.moves) {
            EXPECT_EQ(n, 32);
        }
        EXPECT_EQ(b->framesLeft, 0);
    }
}

TEST_F(MoveBlockTest, APushPlaysItsSoundAndALockedBlockRefusesEveryDirection) {
    MoveBlock* b = block("moveBlock", 4, 4);
    placePlayer(3, 4);
    push(Direction::Right);
    EXPECT_EQ(b->position(), cell(5, 4));
    EXPECT_EQ(b->direction, 4);
    EXPECT_EQ(eng::engine().audio().effectsPlayed().back(), "push.wav");
    b->setLock();
    EXPECT_EQ(b->color(), MoveBlock::kLockedTint);
    for (Direction d : {Direction::Right, Direction::Up}) {
        // The first push left the player at (4, 4), already to the left of the block at (5, 4).
        // Pushing up needs the cell beneath it, which is row 3 since rows count upwards.
        if (d == Direction::Up) placePlayer(5, 3);
        push(d);
        EXPECT_EQ(b->position(), cell(5, 4));
    }
}

TEST_F(MoveBlockTest, AOneTimeBlockGreysAfterItsMoveAndALockBlockNeverMoves) {
    MoveBlock* once = block("oneBlock", 3, 2);
    MoveBlock* lockB = block("lockBlock", 3, 5);
    EXPECT_EQ(lockB->locked, 1);
    EXPECT_EQ(lockB->color(), MoveBlock::kLockedTint);
    placePlayer(2, 2);
    push(Direction::Right);
    EXPECT_EQ(once->position(), cell(4, 2));
    EXPECT_EQ(once->locked, 1);
    EXPECT_EQ(once->color(), MoveBlock::kLockedTint);
    // The player followed the block to (3, 2) and still touches it, so this second push tests the
    // lock without placing the player again.
    push(Direction::Right);
    EXPECT_EQ(once->position(), cell(4, 2));
    placePlayer(2, 5);
    push(Direction::Right);
    EXPECT_EQ(lockB->position(), cell(3, 5));
}

TEST_F(MoveBlockTest, ACountedBlockShowsItsPushesLeftAndLocksAfterTheLast) {
    // The parameter is the number of pushes. Three pushes take the block from column 1 to 4, and
    // the spent block shows the frame without a number.
    auto* b = block<CountMoveBlock>("countblock", 1, 4, "3");
    EXPECT_TRUE(b->isFrame("moveBlock3.png"));
    placePlayer(0, 4);
    for (const char* shown : {"moveBlock2.png", "moveBlock1.png", "moveBlock.png"}) {
        push(Direction::Right);
        EXPECT_TRUE(b->isFrame(shown)) << shown;
    }
    EXPECT_EQ(b->position(), cell(4, 4));
    EXPECT_EQ(b->locked, 1);
    EXPECT_EQ(b->color(), MoveBlock::kLockedTint);
    push(Direction::Right);
    EXPECT_EQ(b->position(), cell(4, 4));
    // A count of zero, a negative one and text that is no number all give a block that is spent
    // and locked from the start.
    for (const char* param : {"0", "-2", "many"}) {
        auto* none = block<CountMoveBlock>("countblock", 6, 6, param);
        EXPECT_TRUE(none->isFrame("moveBlock.png")) << param;
        EXPECT_EQ(none->locked, 1) << param;
    }
}

TEST_F(MoveBlockTest, TheTrainGoesOnlyUpAndTestsTheCellAboveItsTop) {
    // Two cells tall, standing on cells (4, 2) and (4, 3).
    auto* t = block<Train>("train", 4, 2);
    // The position is the centre of the piece, so a two-cell train sits half a cell higher: y = 80
    // + 16 = 96, covering 64 to 128, which is rows 2 and 3.
    t->setPosition(cell(4, 2) + eng::Vec2{0, 16});
    const eng::Vec2 at = t->position();
    struct From {
        int col, row;
        Direction d;
    };
    // One push from above, one against the lower cell from the left and one against the upper cell
    // from the right; none may shift the train.
    for (From f : {From{4, 4, Direction::Down}, From{3, 2, Direction::Right}, From{5, 3, Direction::Left}}) {
        placePlayer(f.col, f.row);
        push(f.d);
        EXPECT_EQ(t->position(), at);
    }
    placePlayer(4, 1);
    push(Direction::Up);
    EXPECT_EQ(t->position(), (at + eng::Vec2{0, 32}));
    EXPECT_EQ(player()->position(), cell(4, 2));
    // The cell above its top now holds a block: the train stays.
    block("moveBlock", 4, 5);
    // The train now covers rows 3 and 4 and the player stands right below it at (4, 2), so only
    // the block at (4, 5) can stop this push.
    push(Direction::Up);
    EXPECT_EQ(t->position(), (at + eng::Vec2{0, 32}));
}

TEST_F(MoveBlockTest, InFreeModeTheTrainStandsButWillNotMoveAndStoryBlocksAreAbsent) {
    // Free mode is set before the map starts and the blocks are built, since it decides whether
    // they are placed at all.
    gm()->freeMode = 1;
    start("994101");
    for (const char* name : {"oneBlock", "lockBlock", "fitBlock", "fitBlock5"}) {
        block(name, 5, 5);
        EXPECT_TRUE(scene()->objects.empty()) << name;
    }
    block("countblock", 5, 5, "2");
    EXPECT_TRUE(scene()->objects.empty());
    auto* t = block<Train>("train", 4, 2);
    ASSERT_EQ(scene()->objects.size(), 1u);
    placePlayer(4, 0);
    push(Direction::Up);
    EXPECT_EQ(t->position(), cell(4, 2));
}

TEST_F(MoveBlockTest, FitBlocksAreNeverHiddenAndTheFifthGoesOnceSwitch42IsSet) {
    auto* f = block("fitBlock", 9, 9);
    placePlayer(0, 0);
    f->setVisible(true);
    f->checkVisible();
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(f->isFrame("fitBlock.png"));
    EXPECT_NE(block("fitBlock5", 8, 8), nullptr);
    gm()->setEvSwitch(42, 1);
    // The fifth block placed earlier at (8, 8) is still in the list, so the test compares the
    // count before and after instead of expecting an empty scene.
    const size_t before = scene()->objects.size();
    block("fitBlock5", 8, 7);
    EXPECT_EQ(scene()->objects.size(), before);
}

TEST_F(MoveBlockTest, AnIceBlockSlidesUntilAWallOrAnObjectButOverEnemies) {
    struct Case {
        const char* what;
        int stopCol;  // pushed right from (1, 2) at cell (2, 2); the wall is at (7, 2)
    };
    for (const Case& c : {Case{"wall", 6}, Case{"block", 4}, Case{"enemy on the way", 6}}) {
        SCOPED_TRACE(c.what);
        start("994101");
        auto ice = eng::make<IceBlock>();
        ice->setPosition(cell(2, 2));
        ice->initSDObject();
        scene()->tileMap->addChild(ice, 14);
        const std::string what = c.what;
        if (what == "block") block("moveBlock", 5, 2);
        // The enemy stands two cells from the block, so the first cell (3, 2) is free and the push
        // is accepted; the slide then passes over the enemy to the wall.
        if (what == "enemy on the way") ProbeEnemy::at(scene(), cell(4, 2), "mouse");
        placePlayer(1, 2);
        hold(Direction::Right, 1);
        // With the frame run by hold() this makes 16 frames at 2 points, exactly one tile. The
        // longest slide left, from column 3 to 6, needs 48 more, well within the 100 below.
        frames(15);
        EXPECT_EQ(ice->position(), cell(3, 2));  // 2 points a frame: 16 frames a tile
        frames(100);
        EXPECT_EQ(ice->position(), cell(c.stopCol, 2));
        EXPECT_EQ(ice->framesLeft, 0);
    }
    // An enemy right beside it refuses the push itself.
    start("994101");
    auto ice = eng::make<IceBlock>();
    ice->setPosition(cell(2, 5));
    ice->initSDObject();
    scene()->tileMap->addChild(ice, 14);
    ProbeEnemy::at(scene(), cell(3, 5), "mouse");
    placePlayer(1, 5);
    push(Direction::Right);
    EXPECT_EQ(ice->position(), cell(2, 5));
}

}  // namespace

namespace {

class HeavyBlockTest : public MoveBlockTest {
  protected:
    void SetUp() override {
        MoveBlockTest::SetUp();
        for (const char* f : {"moyai.png", "grave.png", "crystal.png", "obake0.png", "obake1.png"})
            addFrame(f, 64, 64);
        // The base class has already started the map, so it is started again once the heavy
        // blocks' frames are registered.
        start("994101");
    }
    // Holds the direction until the player has moved or `limit` frames have passed; the frames held.
    int pushUntilMoved(Direction d, int limit) {
        const eng::Vec2 from = player()->position();
        eng::input().setHeld(d, true);
        int n = 0;
        while (player()->position() == from && n < limit) frames(1), ++n;
        // Released here so that the held key does not carry on into the frames the test runs next.
        eng::input().setHeld(d, false);
        return n;
    }
};

TEST_F(HeavyBlockTest, AStatueThatHasStoodASecondGivesWayOnThe59thFrameOfPushing) {
    auto* m = block<Moai>("moai", 4, 4);
    placePlayer(3, 4);
    EXPECT_EQ(pushUntilMoved(Direction::Right, 5), 1);  // fresh: no resistance yet
    framesUntilIdle();
    EXPECT_EQ(m->position(), cell(5, 4));
    EXPECT_EQ(m->locked, 1);
    // The statue locks after its single move but keeps its plain white colour, unlike the blocks
    // that take kLockedTint.
    EXPECT_EQ(m->color(), (eng::Color3{255, 255, 255}));
    // Crystal 1 comes out at the player's cell and is picked up at once.
    EXPECT_EQ(gm()->checkTreasure(1), 1);
    push(Direction::Right);
    EXPECT_EQ(m->position(), cell(5, 4));

    start("994101");
    auto* heavy = block<Moai>("moai", 4, 4);
    // Sixty frames are the second of standing that gives the statue its resistance; the fresh one
    // above moved on the first frame.
    frames(60);
    placePlayer(3, 4);
    EXPECT_EQ(pushUntilMoved(Direction::Right, 100), 59);
    framesUntilIdle();
    EXPECT_EQ(heavy->position(), cell(5, 4));
    // Treasure 1 is taken: no second crystal.
    for (const auto& o : scene()->objects) EXPECT_STRNE(o->className(), "Crystal");
}

TEST_F(HeavyBlockTest, InFreeModeTheStatueIsSolid) {
    gm()->freeMode = 1;
    start("994101");
    auto* m = block<Moai>("moai", 4, 4);
    EXPECT_EQ(m->isCollisionFlg(), 1);
}

TEST_F(HeavyBlockTest, AGraveIsPushedIntoAWallTopplesAndTakesItsGhost) {
    auto* g = block<Grave>("grave", 6, 2);  // the wall is at (7, 2)
    ASSERT_NE(g->ghost, nullptr);
    Ghost* ghost = g->ghost.get();
    EXPECT_EQ(ghost->position(), cell(7, 4));
    ASSERT_EQ(scene()->enemies.size(), 1u);
    placePlayer(5, 2);
    hold(Direction::Right, 1);
    // With the frame from hold() this is the 32 frames of a full push. The grave enters the wall's
    // cell, which an ordinary block refuses, and the scene halts for the fall.
    frames(31);
    EXPECT_EQ(g->position(), cell(7, 2));
    EXPECT_EQ(player()->position(), cell(6, 2));
    EXPECT_EQ(scene()->waitCount, GameSceneLayer::kHalted);
    EXPECT_EQ(eng::engine().audio().effectsPlayed().back(), "fall.wav");
    // The fall lasts 90 frames. At its end the switch is set and the grave leaves the scene, but
    // the ghost is still there in state 1; it goes during the next 100 frames, after which the
    // halt is over.
    frames(90);
    EXPECT_EQ(gm()->checkEvSwitch(45), 1);
    EXPECT_EQ(eng::engine().audio().effectsPlayed().back(), "success.wav");
    EXPECT_EQ(ghost->state, 1);
    for (const auto& o : scene()->objects) EXPECT_STRNE(o->className(), "Grave");
    frames(100);
    EXPECT_TRUE(scene()->enemies.empty());
    EXPECT_EQ(scene()->waitCount, 0);
    // Once toppled, the grave and its ghost are gone for good.
    start("994101");
    block("grave", 6, 2);
    EXPECT_TRUE(scene()->objects.empty());
    EXPECT_TRUE(scene()->enemies.empty());
}

TEST_F(HeavyBlockTest, AGravePushedOverTheMapsEdgeTopplesThereAndPlayGoesOn) {
    // Held by a Ptr because the grave leaves the scene when it topples, and its parent is still
    // read afterwards.
    eng::Ptr<Grave> g(block<Grave>("grave", 9, 5));
    placePlayer(8, 5);
    hold(Direction::Right, 1);
    frames(31);
    EXPECT_EQ(g->position(), cell(10, 5)) << "beyond the last column";
    EXPECT_EQ(player()->position(), cell(9, 5));
    frames(300);  // the fall (1.5 s), the scene's pause of 100 frames, then the player's
    EXPECT_EQ(gm()->checkEvSwitch(45), 1);
    EXPECT_EQ(g->parent(), nullptr);
    EXPECT_TRUE(scene()->objects.empty());
    EXPECT_TRUE(scene()->enemies.empty());
    EXPECT_EQ(scene()->waitCount, 0);
    EXPECT_EQ(player()->waitCount, 0);
    // A step back to the left shows that neither the scene nor the player was left waiting after a
    // fall outside the map.
    hold(Direction::Left, 1);
    framesUntilIdle();
    EXPECT_EQ(player()->position(), cell(8, 5)) << "the player walks on as before";
}

}  // namespace
