// The player: steps, pushes and slides, refused moves, bounds, key remapping, knock-back and queued keys.
#include "game_env.h"

using PlayerTest = GameTest;
using eng::Direction;

// Speed times frames must be 32, the width of a cell, in each case: 2 x 16, 1 x 32 and 4 x 8. A
// speed changed without its frame count would leave the player between two cells.
TEST_F(PlayerTest, StepsPushesAndSlidesCoverOneCellAtTheirSpeed) {
    struct Case {
        const char* what;
        int speed, frames;
    };
    for (const Case& c : {Case{"walk", 2, 16}, Case{"push", 1, 32}, Case{"slide", 4, 8}}) {
        SCOPED_TRACE(c.what);
        start("990201");
        const eng::Vec2 from = player()->position();
        if (std::string(c.what) == "push")
            ProbeObject::at(scene(), from + eng::Vec2{32, 0}, 2)->canPush = true;
        // The slide is set up by hand as the state of a move that has just begun: eight frames at
        // four points, to the right (4).
        if (std::string(c.what) == "slide") {
            Player* p = player();
            p->moveState = 1, p->stepFrames = 8, p->stepSpeed = 4, p->moveDirection = 4;
        } else {
            hold(Direction::Right, 1);
        }
        EXPECT_EQ(player()->stepSpeed, c.speed);
        // Holding the key for one frame has already run the first frame of a walk or push, so that
        // frame is added back. The slide has not moved yet and needs no correction.
        const int n = framesUntilIdle() + (std::string(c.what) == "slide" ? 0 : 1);
        EXPECT_EQ(n, c.frames);
        EXPECT_EQ(player()->position(), (from + eng::Vec2{32, 0}));
    }
}

// A refused move leaves moveState at 0 and the position alone, but still sets the facing, the move
// direction and the walk animation. Code that wants to know whether the player is moving must
// therefore read moveState and not moveDirection.
TEST_F(PlayerTest, ARefusedMoveStillTurnsThePlayerAndWalksInPlace) {
    start("990001");
    placePlayer(2, 1);  // the wall is at (3, 1)
    const eng::Vec2 at = player()->position();
    hold(Direction::Right, 3);
    EXPECT_EQ(player()->position(), at);
    EXPECT_EQ(player()->moveState, 0);
    EXPECT_EQ(player()->direction, 4);
    EXPECT_EQ(player()->moveDirection, 4);
    EXPECT_EQ(player()->walkAnim, 4);
    EXPECT_NE(player()->actionByTag(Player::kWalkAnimTag), nullptr);
}

TEST_F(PlayerTest, MapCollisionReadsTheBoundsBeforeTheLayer) {
    start("990001");  // 320 x 320 points, wall at cell (3, 1)
    struct Case {
        eng::Vec2 p;
        int blocked;
    };
    // Cell (3, 1) has its centre at 3 * 32 + 16 = 112 and 32 + 16 = 48, and the next cell to the
    // right is free again. Points outside the map count as blocked without a tile to read. The
    // upper edges differ: x = 320 is already outside, while y = 320 is not.
    for (const Case& c :
         {Case{{16, 16}, 0}, Case{{112, 48}, 1}, Case{{144, 48}, 0}, Case{{-16, 16}, 1}, Case{{16, -16}, 1},
          Case{{336, 16}, 1}, Case{{16, 336}, 1}, Case{{16, 320}, 0}, Case{{320, 16}, 1}}) {
        SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y);
        EXPECT_EQ(player()->checkMapCollision(c.p), c.blocked);
    }
    // Cell (9, 9) is the last one of the 10 x 10 map, so a step right or up would end at 336,
    // beyond the edge, and both are refused.
    placePlayer(9, 9);
    hold(Direction::Right, 2);
    hold(Direction::Up, 2);
    EXPECT_EQ(player()->position(), (eng::Vec2{304, 304}));
}

TEST_F(PlayerTest, ObjectsDecideByTheirCollisionFlag) {
    struct Case {
        int flag;
        bool canPush;
        int knocks;  // while the key is held for three frames
        bool moves;
    };
    // Flags 0 and 3 let the player pass and count no knock. Flag 1 blocks, and so does flag 2
    // unless the object can be pushed. A blocked player knocks once per frame while the key is
    // held, hence three knocks in three frames.
    for (const Case& c : {Case{0, false, 0, true}, Case{1, false, 3, false}, Case{2, false, 3, false},
                          Case{2, true, 0, true}, Case{3, false, 0, true}}) {
        SCOPED_TRACE(testing::Message() << "flag " << c.flag << " push " << c.canPush);
        start("990201");
        const eng::Vec2 from = player()->position();
        auto o = ProbeObject::at(scene(), from + eng::Vec2{32, 0}, c.flag);
        o->canPush = c.canPush;
        hold(Direction::Right, 3);
        EXPECT_EQ(o->knocks, c.knocks);
        EXPECT_EQ(player()->position() != from, c.moves);
    }
}

TEST_F(PlayerTest, FakeKeyModesRemapTheKeys) {
    start("990201");
    // Rows are modes and columns are keys 1 to 4. Mode 0 changes nothing, and in mode 4 key 3
    // becomes expected[4][2] = 2.
    const int expected[5][4] = {{1, 2, 3, 4}, {1, 2, 4, 3}, {2, 1, 4, 3}, {4, 3, 1, 2}, {4, 1, 2, 3}};
    for (int mode = 0; mode <= 5; ++mode) {
        for (int key = 0; key <= 5; ++key) {
            // fakeKeySet overwrites pressedKey in place, so mode and key are set afresh for each
            // pair. Keys 0 and 5 and mode 5 lie outside the table and must come through unchanged.
            player()->fakeKeyMode = mode;
            scene()->pressedKey = key;
            player()->fakeKeySet();
            const bool mapped = mode <= 4 && key >= 1 && key <= 4;
            EXPECT_EQ(scene()->pressedKey, mapped ? expected[mode][key - 1] : key) << mode << " " << key;
        }
    }
    // Mode 4: left walks down.
    placePlayer(5, 5);
    player()->fakeKeyMode = 4;
    hold(Direction::Left, 1);
    framesUntilIdle();
    EXPECT_EQ(player()->position(), (eng::Vec2{176, 144}));
    // Key and facing numbers do not agree for up and down: left (3) is remapped to key 2, which
    // walks down from y 176 to 144, yet the facing for that walk is 1.
    EXPECT_EQ(player()->direction, 1);
}

// The way back is as long as the way already gone, at one point a frame: five frames at 2 points
// make 10 points, so 10 frames at speed 1 end exactly on the start cell. Only then does the wait
// of ten frames begin.
TEST_F(PlayerTest, KnockBackRetracesTheStepThenWaitsTenFrames) {
    start("990201");
    const eng::Vec2 from = player()->position();
    hold(Direction::Right, 1);
    frames(4);  // five frames of the walk: 10 points
    ASSERT_EQ(player()->stepFrames, 11);
    ASSERT_EQ(player()->position().x, from.x + 10);
    player()->sraimSnap();
    EXPECT_EQ(player()->stepFrames, 10);
    EXPECT_EQ(player()->stepSpeed, 1);
    EXPECT_EQ(player()->moveDirection, 3);
    EXPECT_EQ(player()->direction, 4);  // walks backwards
    frames(10);
    EXPECT_EQ(player()->position(), from);
    EXPECT_EQ(player()->moveState, 0);
    EXPECT_EQ(player()->waitCount, 10);
    // The held key is ignored while the ten frames of waiting run down. The frame after them is
    // the first that walks again, by 2 points.
    hold(Direction::Right, 10);
    EXPECT_EQ(player()->position(), from);
    eng::input().setHeld(Direction::Right, true);
    frames(1);
    EXPECT_EQ(player()->position().x, from.x + 2);
}

TEST_F(PlayerTest, AKnockBackDuringAPushOrBeforeASlideStillEndsOnTheStartCell) {
    struct Case {
        const char* what;
        int retrace;  // frames back at 1 point per frame
    };
    // A push has moved 5 frames at 1 point, so 5 frames lead back. The slide is hit before its
    // first frame, so nothing is left to retrace and the move must end inside sraimSnap itself,
    // with the wait already set.
    for (const Case& c : {Case{"push", 5}, Case{"slide", 0}}) {
        SCOPED_TRACE(c.what);
        start("990201");
        const eng::Vec2 from = player()->position();
        if (std::string(c.what) == "push") {
            ProbeObject::at(scene(), from + eng::Vec2{32, 0}, 2)->canPush = true;
            hold(Direction::Right, 1);
            frames(4);
        } else {
            Player* p = player();
            p->moveState = 1, p->stepFrames = 8, p->stepSpeed = 4, p->moveDirection = 4;
        }
        player()->sraimSnap();
        EXPECT_EQ(player()->stepFrames, c.retrace);
        frames(c.retrace);
        EXPECT_EQ(player()->position(), from);
        EXPECT_EQ(player()->moveState, 0);
        EXPECT_EQ(player()->waitCount, 10);
    }
}

// Queued keys are taken one after another, each when the player is free to move. The ending key
// comes last, stops player and scene, and turns the back key off.
TEST_F(PlayerTest, QueuedKeysReplaceThePadAndTheEndingKeyHaltsEverything) {
    start("990201");
    placePlayer(0, 1);
    player()->setKeyReserv(3);  // refused at the map's left edge, still used up
    for (int i = 0; i < 10; ++i) player()->setKeyReserv(4);
    player()->setKeyReserv(Player::kEndingKey);
    // The refused key costs one frame and each of the ten steps costs 16. The player goes from x =
    // 16 to 16 + 10 * 32 = 336, and the ending key is not taken until the next frame.
    frames(1 + 10 * 16);
    EXPECT_EQ(player()->position(), (eng::Vec2{336, 48}));
    EXPECT_EQ(player()->waitCount, 0);
    frames(1);
    EXPECT_EQ(player()->waitCount, Player::kHalted);
    EXPECT_EQ(scene()->waitCount, GameSceneLayer::kHalted);
    EXPECT_FALSE(scene()->isBackKeyEnabled());
    // The ending key stays in the queue, unlike the movement keys, which are removed once used,
    // even when refused.
    EXPECT_EQ(player()->keyReserv, std::vector<int>{Player::kEndingKey});
}

TEST_F(PlayerTest, StartsOnItsEntryPointFacingTheSavedWay) {
    struct Case {
        const char* number;
        int atStar, direct;
        eng::Vec2 at;
        int messageShown;
        const char* frame;
    };
    // The saved facing picks the standing frame: 1 is f, 2 is b, 3 is l and 4 is r.
    for (const Case& c : {Case{"990001", 0, 1, {48, 48}, 0, "player_f0.png"},
                          Case{"990002", 0, 3, {240, 240}, 1, "player_l0.png"},
                          Case{"990003", 1, 2, {208, 80}, 0, "player_b0.png"},
                          Case{"990009", 0, 4, {16, 16}, 0, "player_r0.png"}}) {
        SCOPED_TRACE(c.number);
        // Both values must be set before start, because the player's place and facing are settled
        // while the scene is built.
        gm()->enterAtStar = c.atStar;
        gm()->direct = c.direct;
        start(c.number);
        EXPECT_EQ(player()->position(), c.at);
        EXPECT_EQ(player()->messageShown, c.messageShown);
        EXPECT_EQ(player()->direction, c.direct);
        EXPECT_TRUE(player()->isFrame(c.frame));
        // Depth 13 puts the player between objects drawn at 10 or 11 and those drawn at 14.
        EXPECT_EQ(player()->zOrder(), 13);
    }
}
