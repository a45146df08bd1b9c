// Enemies: the factory's table and unknown names, slimes against the sword, the spike trap's cycle, the
// catches and the map's restart with the progress kept, flying ghosts and mice leaving (by range and run,
// never at the map's edge), the step-copying and route ghosts, and the ending walk no enemy interrupts.
#include "enemies/EnemyData.h"
#include "enemies/Ghost.h"
#include "enemies/GhostArrow.h"
#include "enemies/Hari.h"
#include "enemies/Nezumi.h"
#include "enemies/RogueGhost.h"
#include "enemies/Sraim.h"
#include "enemy_env.h"

namespace {

using Dir = eng::Direction;

// Places enemies on a small fixture map, moves the player with held keys and checks both after an
// exact number of frames. Most tests load map 995001, where the player enters at cell (1, 1). An
// enemy's state is 0 while it is active and 2 once it has left; some pass through 1 while they
// fade or carry the player off. A catch sets the player's moveState to 3 and leads through the
// warp scene to a new game scene. Tests that read an enemy after its removal hold an extra Ptr to
// it.
class EnemiesTest : public EnemyTest {
  protected:
    // The player is caught by whatever it meets: the map starts again, the warp scene between.
    void expectRestart() {
        EXPECT_EQ(player()->moveState, 3);
        // The count covers the whole effect log, so this helper fits one catch per test.
        EXPECT_EQ(played("miss.wav"), 1);
        EXPECT_LT(framesUntilWarp(), 200);
        // Points scene_ at the new game scene; without it the fixture would go on using the one
        // that was replaced.
        arrive();
        EXPECT_EQ(player()->position(), cell(1, 1));  // the map's entry again
    }
};

}  // namespace

TEST_F(EnemiesTest, TheFactoryBuildsEveryKindOfItsTable) {
    const struct {
        const char* name;
        const char* className;
        int z;
    } cases[] = {{"g_sraim", "Sraim_Green", 12},
                 {"r_sraim", "Sraim_Red", 12},
                 {"b_sraim", "Sraim_Black", 12},
                 {"ghost", "Ghost", 15},
                 {"hari", "Hari", 12},
                 {"rogueGhost", "RogueGhost", 15},
                 {"rogueGhostRev", "RogueGhostRev", 15}};
    start("995001");
    // A name added to the factory without a row here fails the test.
    ASSERT_EQ(EnemyData::getNames().size(), std::size(cases));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Ptr<Enemy> e = EnemyData::getEnemy(c.name, "119", cell(4, 4));
        ASSERT_TRUE(e);
        EXPECT_STREQ(e->className(), c.className);
        EXPECT_EQ(e->zOrderNo, c.z);
        EXPECT_EQ(e->position(), cell(4, 4));
        EXPECT_EQ(scene()->enemies.back(), e);
    }
    // The returned Ptr is gone after this statement; the trap lives on because the factory has
    // also put it into the scene's enemies, as checked above.
    auto* trap = dynamic_cast<Hari*>(EnemyData::getEnemy("hari", "119", cell(4, 4)).get());
    EXPECT_EQ(trap->phase, 119);
    EXPECT_TRUE(trap->isFrame("hari0.png"));
}

TEST_F(EnemiesTest, AnUnknownNameIsLoggedAndTheMapLoadsOn) {
    start("995101");  // a ghost, a trap and a "dragon" in the map's enemy group
    // The unknown name leaves no empty entry in the list, so the trap directly follows the ghost.
    ASSERT_EQ(scene()->enemies.size(), 2u);
    EXPECT_STREQ(scene()->enemies[0]->className(), "Ghost");
    EXPECT_STREQ(scene()->enemies[1]->className(), "Hari");
    EXPECT_EQ(scene()->enemies[0]->parent(), scene()->tileMap);
    EXPECT_EQ(logLines("dragon").size(), 1u);
    EXPECT_EQ(logLines("Assert failed: NOTHING ENEMY").size(), 1u);
    EXPECT_EQ(logLines("EnemyData.cpp function:").size(), 1u);
    EXPECT_TRUE(EnemyData::getEnemy(nullptr, nullptr, {}) == nullptr);
    // Free mode has no enemies at all.
    gm()->freeMode = 1;
    start("995101");
    EXPECT_TRUE(scene()->enemies.empty());
}

TEST_F(EnemiesTest, ASlimeKnocksThePlayerBackUntilTheSwordIsStrongEnough) {
    const struct {
        const char* name;
        int sword;
        bool cut;
    } cases[] = {{"g_sraim", 0, false}, {"g_sraim", 1, true}, {"r_sraim", 1, false}, {"r_sraim", 2, true},
                 {"b_sraim", 2, false}, {"b_sraim", 3, true}, {"g_sraim", 3, true}};
    // Green needs sword 1, red 2 and black 3, and a stronger sword cuts as well, as the last row
    // shows for green.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " sword " << c.sword);
        start("995001");
        gm()->sword = c.sword;
        eng::Ptr<Enemy> slime = EnemyData::getEnemy(c.name, "", cell(2, 1));
        scene()->placeEnemy(slime);
        // The effect log runs on from case to case, so the slash is measured as a difference.
        const int slashes = played("slash.wav");
        hold(Dir::Right, 1);
        frames(4);  // the fifth frame of the step meets the slime
        if (!c.cut) {
            EXPECT_EQ(player()->stepSpeed, 1);  // walking back
            frames(30);
            EXPECT_EQ(player()->position(), cell(1, 1));
            EXPECT_EQ(slime->state, 0);
            EXPECT_EQ(played("slash.wav"), slashes);
            continue;
        }
        EXPECT_EQ(slime->state, 1);
        EXPECT_EQ(player()->waitCount, 5);
        EXPECT_EQ(played("slash.wav"), slashes + 1);
        // These frames also cover the player's pause of 5 and the 11 frames left of a 16-frame
        // step, so the player has arrived when its position is checked.
        frames(31);  // 0.5 s of fading
        EXPECT_EQ(slime->state, 2);
        EXPECT_TRUE(scene()->enemies.empty());
        EXPECT_EQ(player()->position(), cell(2, 1));  // the step goes on once the pause is over
    }
}

TEST_F(EnemiesTest, TheSpikesCatchOnlyAPlayerStandingOnThemWhileTheyAreOut) {
    start("995001");
    auto trap = eng::make<Hari>();
    trap->setPosition(cell(2, 1));
    // The qualified call runs the base class's set-up whatever Hari overrides, and phase is set
    // after it so that the set-up cannot change the value.
    trap->Enemy::initEnemy();
    // One frame before the spikes come out, so the single frame below brings them out.
    trap->phase = 119;
    scene()->placeEnemy(trap);
    frames(1);
    EXPECT_TRUE(trap->isFrame("hari2.png"));
    EXPECT_EQ(trap->out, 1);
    // Crossing with the key held: never caught.
    hold(Dir::Right, 32);
    framesUntilIdle();
    EXPECT_EQ(player()->position(), cell(3, 1));
    EXPECT_NE(player()->moveState, 3);
    // Standing on it while they are out.
    step(Dir::Left);
    frames(1);
    expectRestart();
}

TEST_F(EnemiesTest, TheSpikeCycleAndTheSwitchThatEndsIt) {
    start("995001");
    Hari* trap = spawn<Hari>(6, 6);
    trap->setFrameName("hari0.png");
    std::string seen;
    // One frame more than a cycle, to see the first picture come back.
    for (int f = 0; f < Hari::kCycle + 1; ++f) {
        frames(1);
        const char now = trap->isFrame("hari0.png") ? '0' : trap->isFrame("hari1.png") ? '1' : '2';
        // Adds a digit only when the picture changes, so a long run of one picture counts once.
        if (seen.empty() || seen.back() != now) seen += now;
        // f counts from 0, so this looks at the state after 59 frames; the picture changes with
        // the 60th.
        if (f == 58) {
            EXPECT_EQ(seen, "0");
        }
        if (f == 59) {
            EXPECT_EQ(seen, "01");
        }
        if (f == 119) {
            EXPECT_EQ(trap->out, 1);
        }
        if (f == 179) {
            EXPECT_EQ(seen, "012");
        }
    }
    EXPECT_EQ(seen, "0120");  // the frame after 179 shows the retracted spikes again
    gm()->setEvSwitch(33, 1);
    start("995001");
    trap = spawn<Hari>(6, 6);
    trap->phase = 119;
    frames(Hari::kCycle * 2);
    EXPECT_EQ(trap->out, 0);
}

TEST_F(EnemiesTest, AGhostCarriesThePlayerAwayAndTheMapStartsAgainWithTheProgressKept) {
    start("995001");
    // The switch and the ticket are set before the catch and read after the restart: the map is
    // rebuilt, but the progress must not be rolled back.
    gm()->setEvSwitch(16, 1);
    gm()->setTicket(2);
    Ghost* ghost = spawn<Ghost>(2, 1);
    EXPECT_FALSE(ghost->flipX());  // right of the player
    EXPECT_EQ(ghost->opacity(), 200);
    hold(Dir::Right, 1);
    frames(4);  // the fifth frame of the step meets the ghost
    EXPECT_EQ(ghost->state, 1);
    EXPECT_TRUE(ghost->isFrame("obake_death.png"));
    EXPECT_EQ(scene()->waitCount, GameSceneLayer::kHalted);
    // The ghost is drawn just above the player it carries.
    EXPECT_EQ(player()->zOrder(), 15);
    EXPECT_EQ(ghost->zOrder(), 16);
    const float y0 = player()->position().y;
    frames(60);
    // At 320 px in 300 frames, 60 frames make 64 px; the tolerance of 2 px is a little less than
    // two frames of movement.
    EXPECT_NEAR(player()->position().y - y0, 320 * 60 / 300.0f, 2);
    EXPECT_EQ(screen(), "GameSceneLayer");
    expectRestart();
    EXPECT_EQ(gm()->gatewayLast, "995001");
    EXPECT_EQ(gm()->checkEvSwitch(16), 1);
    EXPECT_EQ(gm()->checkTicket(2), 1);
}

TEST_F(EnemiesTest, ARetryAfterTheBackButtonLeavesTheTitleAlone) {
    start("995001");
    spawn<Ghost>(2, 1);
    hold(Dir::Right, 1);
    frames(10);
    ASSERT_EQ(player()->moveState, 3);
    // Pressed after the catch but before its restart, so two scene changes compete and the later
    // one must not win.
    scene()->onPress_pause(nullptr);
    // As many frames as expectRestart allows for the warp, so a restart still pending would have
    // shown by now.
    frames(200);
    EXPECT_NE(screen(), "WarpSceneLayer");
    EXPECT_NE(screen(), "GameSceneLayer");
}

TEST_F(EnemiesTest, AFlyingGhostIsGoneOnlyBeyond320PointsFromThePlayerEvenOffTheMap) {
    // The player stands at (1, 1); the 10 x 10 map's edge is no limit, the range around the player is.
    const struct {
        int axis, speed, col, row;
        int frames;  // until it is gone
    } cases[] = {
        {0, 1, 1, 4, 320 + 1},            // from the player's column: ten cells right, past the map's edge
        {0, -1, 8, 4, 7 * 32 + 320 + 1},  // through the player's column and 320 beyond, left of the map
        {1, 1, 4, 1, 320 + 1},            // upwards, out of the top
        {1, -1, 4, 8, 7 * 32 + 320 + 1},  // downwards, past the player's row and out of the bottom
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.axis << " " << c.speed);
        start("995001");
        Ghost* g = spawn<Ghost>(c.col, c.row);
        g->axis = c.axis;
        g->speed = c.speed;
        eng::Ptr<Enemy> keep(g);
        frames(c.frames - 1);
        EXPECT_EQ(g->state, 0) << "still flying at " << g->position().x << ", " << g->position().y;
        frames(1);
        EXPECT_EQ(g->state, 2);
        EXPECT_EQ(g->parent(), nullptr);
        EXPECT_TRUE(scene()->enemies.empty());
        if (c.axis == 0 && c.speed == 1) {
            EXPECT_TRUE(g->flipX());
        }
    }
}

TEST_F(EnemiesTest, AMouseRunsSevenCellsLeftOrCatchesThePlayerFacingFront) {
    start("995001");
    Nezumi* mouse = spawn<Nezumi>(9, 5);
    eng::Ptr<Enemy> keep(mouse);
    frames(111);
    EXPECT_EQ(mouse->position(), (eng::Vec2{cell(9, 5).x - 222, cell(9, 5).y}));
    frames(1);
    EXPECT_EQ(mouse->state, 2);
    EXPECT_EQ(mouse->parent(), nullptr);

    // One let loose near the left edge runs its whole 224 points, off the map.
    start("995001");
    Nezumi* edge = spawn<Nezumi>(2, 5);
    eng::Ptr<Enemy> keepEdge(edge);
    frames(111);
    EXPECT_EQ(edge->state, 0);
    EXPECT_EQ(edge->position().x, cell(2, 5).x - 222);
    frames(1);
    EXPECT_EQ(edge->state, 2);

    gm()->direct = 4;
    spawn<Nezumi>(4, 1);
    frames(40);
    expectRestart();
    EXPECT_EQ(gm()->direct, 1);
    EXPECT_EQ(player()->direction, 1);
}

TEST_F(EnemiesTest, ACopyingGhostFollowsTheStepsAndCatchesAPlayerWhoComesNextToIt) {
    start("995001");
    RogueGhost* copier = spawn<RogueGhost>(3, 1);
    RogueGhostRev* mirror = spawn<RogueGhostRev>(5, 4);
    EXPECT_EQ(copier->color(), (eng::Color3{150, 200, 255}));
    EXPECT_EQ(mirror->color(), (eng::Color3{255, 180, 180}));
    step(Dir::Up);  // (1, 2)
    // The copier repeats the player's step up while the mirror takes the opposite one, from row 4
    // down to row 3.
    EXPECT_EQ(copier->position(), cell(3, 2));
    EXPECT_EQ(mirror->position(), cell(5, 3));
    // The mirror's step down into (5, 2) has no "collision" tile: skipped, it stays.
    step(Dir::Up);  // (1, 3)
    EXPECT_EQ(copier->position(), cell(3, 3));
    EXPECT_EQ(mirror->position(), cell(5, 3));
    step(Dir::Up);
    EXPECT_EQ(mirror->position(), cell(5, 3));
    EXPECT_EQ(copier->position(), cell(3, 4));
    // Stepping right next to the copying ghost: 15 frames later the player freezes and the ghost moves in.
    hold(Dir::Right, 1);
    // The player is heading for (2, 4), the cell beside the copier on (3, 4), and the countdown
    // starts with the first frame of that step.
    EXPECT_EQ(copier->pause, 15);
    frames(15);
    // The same field first counts the 15 frames down and then starts the closing in. With the
    // frame of the hold these make 16, exactly one step, so the player has just reached its cell.
    EXPECT_EQ(copier->pause, RogueGhost::kCloseIn);
    EXPECT_EQ(player()->position(), cell(2, 4));
    EXPECT_EQ(player()->waitCount, Player::kHalted);
    frames(20);
    expectRestart();
}

TEST_F(EnemiesTest, ARouteGhostSucceedsOnItsGoalAndFailsOffTheWalkableCells) {
    for (bool solved : {true, false}) {
        SCOPED_TRACE(solved);
        start("995001");
        // In the solved case the goal is one cell to the right of the turn at (3, 5). In the other
        // it lies at (6, 5), and the turn up at (3, 7) comes between the start and the turn right.
        auto goal = ProbeObject::at(scene(), cell(solved ? 4 : 6, 5), 0);
        auto up = ProbeObject::at(scene(), cell(3, 7), 0);
        auto right = ProbeObject::at(scene(), cell(3, 5), 0);
        auto controller = ProbeObject::at(scene(), cell(9, 9), 0);
        player()->waitCount = Player::kHalted;  // the controller freezes the player while the ghost walks
        GhostArrow* g = spawn<GhostArrow>(3, 9);
        eng::Ptr<Enemy> keep(g);
        g->goal = goal.get();
        g->turnUp = solved ? nullptr : up.get();
        g->turnRight = right.get();
        g->controller = controller.get();
        EXPECT_EQ(g->opacity(), 0);
        frames(10);
        // 6 a frame, from fully transparent.
        EXPECT_EQ(g->opacity(), 60);
        int n = 0;
        while (g->state == 0 && n < 1000) frames(1), ++n;
        EXPECT_EQ(g->state, 1);
        // The player is released on failure as well as on success; a walk that ended without this
        // would leave it frozen.
        EXPECT_EQ(player()->waitCount, 0);
        // The result is handed to the controller in scratch2, 1 for the goal reached.
        EXPECT_EQ(controller->scratch2, solved ? 1 : 0);
        if (solved) {
            EXPECT_EQ(g->position(), cell(4, 5));
        }
        frames(40);
        EXPECT_EQ(g->state, 2);
        EXPECT_EQ(g->parent(), nullptr);
    }
}

TEST_F(EnemiesTest, AShotGhostFliesByItsDirectionCodeUntilThePlayerIsCaught) {
    // Indexed by the code: 0 down, 1 up, 2 left, 3 right, each 2 px a frame.
    const eng::Vec2 moves[4] = {{0, -2}, {0, 2}, {-2, 0}, {2, 0}};
    for (int code = 0; code < 4; ++code) {
        SCOPED_TRACE(code);
        start("995001");
        GhostShot* shot = spawn<GhostShot>(6, 6);
        // For this class speed holds the direction code, not a rate.
        shot->speed = code;
        frames(3);
        // Code 3, for example, goes from (208, 208) to (214, 208) in three frames.
        EXPECT_EQ(shot->position(), cell(6, 6) + moves[code] * 3);
        EXPECT_EQ(shot->flipX(), code == 3);
        // Set by hand to imitate a catch; the shot must then stay exactly where it was.
        player()->moveState = 3;
        frames(3);
        EXPECT_EQ(shot->position(), cell(6, 6) + moves[code] * 3);
    }
}

TEST_F(EnemiesTest, NoEnemyInterruptsTheEndingWalk) {
    start("995001");
    spawn<Ghost>(3, 1);
    // Three steps right and the ending key are queued before a frame runs, and the way from (1, 1)
    // to (4, 1) leads straight through the ghost on (3, 1).
    for (int key : {4, 4, 4, Player::kEndingKey}) player()->setKeyReserv(key);
    // 16 frames for each of the three cells.
    frames(16 * 3);
    EXPECT_NE(player()->moveState, 3);
    EXPECT_EQ(player()->position(), cell(4, 1));
}
