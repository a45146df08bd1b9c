// Ghost and mouse spawners: their rhythm frame by frame, where the ghosts appear and fly, the conditions that
// stop them (a caught player stops only the mice), and that a halted game or a map that is left spawns
// nothing.
#include "objects/Spawners.h"

#include "enemies/Ghost.h"
#include "enemies/Nezumi.h"
#include "module/objects/puzzle_env.h"

namespace {

class SpawnerTest : public PuzzleTest {
  protected:
    // The frames (counted from now, 1 = the next) on which a new enemy of class T appears, over `n` frames.
    template <class T>
    std::vector<int> spawnFrames(int n) {
        std::vector<int> at;
        std::vector<T*> before = enemiesOf<T>();
        for (int f = 1; f <= n; ++f) {
            frames(1);
            for (T* e : enemiesOf<T>())
                if (std::find(before.begin(), before.end(), e) == before.end()) at.push_back(f);
            before = enemiesOf<T>();
        }
        return at;
    }
};

}  // namespace

TEST_F(SpawnerTest, HorizontalGhostsComeAfter135FramesThenEvery120AheadOfThePlayer) {
    startOpen();
    placePlayer(10, 10);
    build("ghostCont", "", 20, 15);
    for (int wait : {135, 120, 120}) {
        EXPECT_EQ(spawnFrames<Ghost>(wait), std::vector<int>{wait});
        Ghost* g = enemiesOf<Ghost>().back();
        EXPECT_EQ(g->axis, 0);
        EXPECT_EQ(g->speed, -1) << "towards a player not walking left";
        g->enemyRemove();  // before it reaches the player
    }
    // Walking left: the ghost comes from the left, flying right.
    player()->moveDirection = 3;
    const auto at = spawnFrames<Ghost>(120);
    ASSERT_EQ(at.size(), 1u);
    Ghost* g = enemiesOf<Ghost>().back();
    EXPECT_EQ(g->speed, 1);
    EXPECT_EQ(g->position().x, player()->position().x - 192 + 1) << "one frame of flight";
}

TEST_F(SpawnerTest, NoHorizontalGhostNearTheMapsRightEdgeYetTheRhythmGoesOn) {
    startOpen();
    placePlayer(34, 10);  // 1088 + 16 > 1280 - 192
    build("ghostCont", "", 20, 15);
    EXPECT_TRUE(spawnFrames<Ghost>(300).empty());
    placePlayer(10, 10);
    EXPECT_EQ(spawnFrames<Ghost>(120), std::vector<int>{75});
}

TEST_F(SpawnerTest, VerticalGhostsSinkDownThePlayersColumnEvery90FramesUntilTheGraveFalls) {
    startOpen();
    placePlayer(10, 10);
    build("ghostCont2", "", 20, 5);
    EXPECT_EQ(spawnFrames<Ghost>(180), (std::vector<int>{90, 180}));
    Ghost* g = enemiesOf<Ghost>().back();
    EXPECT_EQ(g->axis, 1);
    EXPECT_EQ(g->speed, -1);
    EXPECT_EQ(g->position().x, cell(10, 10).x);
    placePlayer(10, 4);  // below the spawner: none
    EXPECT_TRUE(spawnFrames<Ghost>(90).empty());
    gm()->setEvSwitch(45, 1);
    startOpen();
    EXPECT_FALSE(placed(build("ghostCont2", "", 20, 5).get()));
}

TEST_F(SpawnerTest, MicePattern2SendsPairs35FramesApartEvery104Frames) {
    startOpen();
    placePlayer(2, 2);
    build("nezumicont", "2", 20, 15);
    EXPECT_EQ(spawnFrames<Nezumi>(1), std::vector<int>{1});
    EXPECT_EQ(enemiesOf<Nezumi>()[0]->position(), (cell(20, 15) - eng::Vec2{2, 0}))
        << "from the spawner, leftwards";
    EXPECT_EQ(spawnFrames<Nezumi>(208), (std::vector<int>{35, 104, 139, 208}));
}

TEST_F(SpawnerTest, MiceRunNoneWhileThePlayerIsCaughtWithTheSwordOrForAnUnknownPattern) {
    startOpen();
    placePlayer(2, 2);
    build("nezumicont", "1", 20, 15);
    player()->moveState = 3;
    EXPECT_TRUE(spawnFrames<Nezumi>(100).empty());
    player()->moveState = 0;
    EXPECT_EQ(spawnFrames<Nezumi>(90), (std::vector<int>{1, 87}));
    startOpen();
    build("nezumicont", "7", 20, 15);
    EXPECT_TRUE(spawnFrames<Nezumi>(100).empty());
    gm()->sword = 1;
    startOpen();
    EXPECT_FALSE(placed(build("nezumicont", "1", 20, 15).get()));
}

TEST_F(SpawnerTest, AHaltedGameOrALeftMapSpawnsNothingACaughtPlayerStopsOnlyTheMice) {
    startOpen();
    placePlayer(10, 10);
    build("ghostCont", "", 20, 15);
    build("ghostCont2", "", 20, 5);
    build("nezumicont", "3", 30, 25);
    scene()->waitCount = GameSceneLayer::kHalted;  // a message, a tour, a warp
    EXPECT_TRUE(spawnFrames<Enemy>(400).empty());
    scene()->waitCount = 0;
    player()->moveState = 3;  // caught by spikes or a mouse: the scene itself runs on
    EXPECT_TRUE(spawnFrames<Nezumi>(135).empty());
    EXPECT_EQ(enemiesOf<Ghost>().size(), 2u) << "the vertical one at 90, the horizontal one at 135";
    player()->moveState = 0;
    EXPECT_EQ(spawnFrames<Nezumi>(1), std::vector<int>{1}) << "the mice go on from where they stood";
    start("990201");  // the map is left for another
    EXPECT_TRUE(enemiesOf<Enemy>().empty());
    EXPECT_TRUE(spawnFrames<Enemy>(400).empty());
}
