// The runner's "game" dump section: the scene, the camera, the player and the objects as the scene has them.
#include "host/dump.h"

#include "game_env.h"

using GameDumpTest = GameTest;

// Compares the dump with a scene whose state is known to the point: one object added and one frame
// walked to the right.
TEST_F(GameDumpTest, TheGameSectionFollowsTheScene) {
    // Without a running scene the section is still present, but null.
    EXPECT_TRUE(host::makeDump({}).find("game")->isNull());

    start("990201");
    ProbeObject::at(scene(), {400, 400}, 2);
    hold(eng::Direction::Right, 1);
    const host::Json dump = host::makeDump({});
    const host::Json* game = dump.find("game");
    ASSERT_NE(game, nullptr);
    // A missing group or key gives -1, so an expected 0 such as the camera's x cannot pass by
    // absence.
    auto num = [&](const char* group, const char* key) {
        const host::Json* j = group ? game->find(group) : game;
        j = j ? j->find(key) : nullptr;
        return j ? j->asReal() : -1.0;
    };
    EXPECT_EQ(num("map", "cols"), 40);
    EXPECT_EQ(num("map", "height"), 960);
    EXPECT_EQ(game->find("map")->find("code")->asString(), "9902");
    // One frame moves the player 2 points, from 48 to 50. A cell of 32 points takes 16 such
    // frames, which leaves 15 in stepFrames.
    EXPECT_EQ(num("player", "x"), 50);
    EXPECT_EQ(num("player", "moveState"), 1);
    EXPECT_EQ(num("player", "stepFrames"), 15);
    EXPECT_EQ(num("player", "direction"), 4);
    // Still 4 although hold() has let the key go, because no frame has run since.
    EXPECT_EQ(num(nullptr, "pressedKey"), 4);
    EXPECT_EQ(num("camera", "x"), 0);
    EXPECT_EQ(game->find("player")->find("frame")->asString(), "player_r0.png");
    ASSERT_EQ(game->find("objects")->size(), 1u);
    const host::Json& obj = game->find("objects")->items()[0];
    EXPECT_EQ(
        obj,
        *host::parseJson(
            R"({"class":"ProbeObject","x":400,"y":400,"visible":true,"collision":2,"frame":"star.png"})"))
        << obj.writeCompact();
    EXPECT_EQ(game->find("enemies")->size(), 0u);
}
