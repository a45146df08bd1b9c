// The light puzzle and the lights-out grid on a scene: what each builds and where, what a step does, the
// solved puzzle's reward and record, what a later entry restores, and free mode.
#include "module/objects/puzzle_env.h"
#include "module/objects/puzzle_solver.h"
#include "objects/Box.h"
#include "objects/LightPuzzles.h"

namespace {

// A second enter() within one test stands for a later visit: the map starts again, while the event
// switches, held by the manager, carry over and decide what is restored.
class LightPuzzleTest : public PuzzleTest {
  protected:
    LightController* enter() {
        start("990201");
        // Cell (1, 1) is far from the puzzle at cell (20, 10), so the player treads on nothing by
        // accident; the tests call stamp() on the parts themselves.
        placePlayer(1, 1);
        return build<LightController>("lightBtn", kAt);
    }
    // The centre of cell (20, 10): 20 * 32 + 16 = 656 and 10 * 32 + 16 = 336.
    static constexpr eng::Vec2 kAt{20 * 32 + 16, 10 * 32 + 16};
};

class LightsOutTest : public PuzzleTest {
  protected:
    LightsOutController* enter() {
        start("990201");
        placePlayer(1, 1);
        return build<LightsOutController>("lightsOutCont", kAt);
    }
    // Reads the grid from the pictures shown, not from the grid's own state, in cell order. Each
    // three characters are one row, so "#..#....." has cells 0 and 3 lit.
    std::string shown(const LightsOutController& c) const {
        std::string s;
        for (const auto& cell : c.cells) s += cell->isFrame("lightout_on.png") ? '#' : '.';
        return s;
    }
    static constexpr eng::Vec2 kAt{20 * 32 + 16, 10 * 32 + 16};
};

}  // namespace

TEST_F(LightPuzzleTest, BuildsItsGateButtonsAndLightsWithTheFirstLightHalfWay) {
    LightController* c = enter();
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->isFrame("light_hint.png"));
    EXPECT_TRUE(placed(c));
    for (size_t i = 0; i < 3; ++i) {
        const TileOffset g = LightController::kGateBlocks[i], b = LightController::kButtons[i];
        EXPECT_EQ(c->blueBlocks[i]->position(), tiles(kAt, g.dx, g.dy));
        EXPECT_TRUE(c->blueBlocks[i]->isRaised());
        EXPECT_EQ(c->buttons[i]->position(), tiles(kAt, b.dx, b.dy));
        EXPECT_TRUE(c->buttons[i]->isFrame("light_btn.png"));
        EXPECT_EQ(c->buttons[i]->zOrder(), 11);
        // y grows upwards, so each light hangs 48 points, a cell and a half, below its button.
        EXPECT_EQ(c->buttons[i]->light->position(), (c->buttons[i]->position() - eng::Vec2{0, 48}));
        EXPECT_TRUE(c->buttons[i]->light->isFrame(i == 0 ? "light2.png" : "light0.png"));
    }
}

TEST_F(LightPuzzleTest, TheShortestSolutionOpensTheGateAHundredFramesLater) {
    LightController* c = enter();
    ASSERT_NE(c, nullptr);
    // The presses are worked out from the puzzle's rules, not listed here. The result can be
    // empty, so it is tested before it is dereferenced.
    auto solution = shortestSolution(ThreeLights{}, 3, lightsKey);
    ASSERT_TRUE(solution);
    for (size_t n = 0; n < solution->size(); ++n) {
        c->buttons[size_t((*solution)[n])]->stamp();
        // Read straight after the step, before a frame runs and can change the wait.
        EXPECT_EQ(player()->waitCount, 10);
        frames(1);
        if (n == 0) {
            EXPECT_EQ(c->pressCount, 2);  // the hint starts to redden once
        }
        // The last press is left out because its frame sets done. For the earlier ones this also
        // shows that no shorter run of presses opens the gate.
        if (n + 1 < solution->size()) {
            EXPECT_EQ(c->done, 0);
        }
    }
    // One sound for each press, so the shortest solution is eight presses long.
    EXPECT_EQ(played("switch.wav"), 8);
    EXPECT_EQ(c->done, 1);
    EXPECT_EQ(gm()->checkEvSwitch(5), 1);
    EXPECT_EQ(played("success.wav"), 1);
    EXPECT_EQ(player()->waitCount, 100);
    for (BlueBlock* b : c->blueBlocks) EXPECT_TRUE(b->isRaised());
    // 99 frames and then one more pin the opening to the hundredth frame, the same length as the
    // player's wait.
    frames(99);
    EXPECT_TRUE(c->blueBlocks[0]->isRaised());
    frames(1);
    for (BlueBlock* b : c->blueBlocks) EXPECT_FALSE(b->isRaised());
    EXPECT_EQ(played("block.wav"), 1);
    frames(300);
    EXPECT_EQ(c->color(), (eng::Color3{255, 0, 0}));

    // Locked now: a step only clicks and holds the player.
    c->buttons[0]->stamp();
    EXPECT_EQ(player()->waitCount, 10);
    EXPECT_EQ(played("switch.wav"), 9);
    // Light 1 stays at its solved level; a press that still counted would have moved it on.
    EXPECT_TRUE(c->buttons[0]->light->isFrame("light1.png"));

    // The next entry: the gate stands lowered, and nothing else of the puzzle is built.
    c = enter();
    // The controller is not placed, yet it has built its three gate blocks. It can still be read
    // through c because kept_ holds it.
    EXPECT_EQ(c->doNotPlace, 1);
    EXPECT_FALSE(placed(c));
    EXPECT_TRUE(objectsOf("LightBtn").empty());
    ASSERT_EQ(objectsOf("BlueBlock").size(), 3u);
    for (SDObject* b : objectsOf("BlueBlock")) EXPECT_EQ(b->isCollisionFlg(), 0);
}

TEST_F(LightPuzzleTest, AWrongPressIsUndoneByGoingRoundAndNothingOpensMeanwhile) {
    LightController* c = enter();
    ASSERT_NE(c, nullptr);
    c->buttons[1]->stamp();  // light 2 to 1: not what it needs
    frames(1);
    // A light has four levels, 0 to 3, and wraps: the one press above and these three make four,
    // which brings it back to 0.
    for (int i = 0; i < 3; ++i) c->buttons[1]->stamp();  // round to 0 again
    frames(1);
    EXPECT_EQ(c->lights.level, ThreeLights::kStart);
    EXPECT_TRUE(c->buttons[1]->light->isFrame("light0.png"));
    EXPECT_EQ(c->done, 0);
    EXPECT_EQ(gm()->checkEvSwitch(5), 0);
    // Solved from the level the lights have now, which shows that the detour left nothing behind.
    // No frame runs between the presses; one at the end is enough.
    for (int b : solutionOf(c->lights, 3, lightsKey)) c->buttons[size_t(b)]->stamp();
    frames(1);
    EXPECT_EQ(c->done, 1);
}

TEST_F(LightsOutTest, BuildsNineCellsBelowItWithTwoLitAndStaysUnseen) {
    LightsOutController* c = enter();
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->cells.size(), 9u);
    for (size_t i = 0; i < 9; ++i) {
        const TileOffset o = LightsOutController::kCells[i];
        EXPECT_EQ(c->cells[i]->position(), tiles(kAt, o.dx, o.dy));
        EXPECT_EQ(c->cells[i]->index, int(i));
        EXPECT_EQ(c->cells[i]->zOrder(), 11);
    }
    EXPECT_EQ(shown(*c), "#..#.....");
    EXPECT_FALSE(c->isVisible());
    // A visibility check must not bring the controller into view.
    c->checkVisible();
    EXPECT_FALSE(c->isVisible());
}

TEST_F(LightsOutTest, AStepTogglesItsCrossAndTheSolvedGridDropsTheBox) {
    LightsOutController* c = enter();
    ASSERT_NE(c, nullptr);
    // The cross of cell 4 is cells 1, 3, 4, 5 and 7. Cell 3 was lit and goes out, the other four
    // light up, and cell 0 is untouched: "#..#....." becomes "##..##.#.".
    c->cells[4]->stamp();  // the centre: five cells
    EXPECT_EQ(shown(*c), "##..##.#.");
    EXPECT_EQ(player()->waitCount, 10);
    EXPECT_EQ(played("switch.wav"), 1);
    frames(4);
    EXPECT_LT(c->cells[4]->color().r, 100);  // the blue flash
    frames(6);
    EXPECT_EQ(c->cells[4]->color(), (eng::Color3{255, 255, 255}));
    c->cells[4]->stamp();  // a wrong step is undone by the same step
    EXPECT_EQ(shown(*c), "#..#.....");

    for (int cell : solutionOf(c->grid, 9, gridKey)) c->cells[size_t(cell)]->stamp();
    EXPECT_EQ(shown(*c), "#########");
    frames(1);
    EXPECT_EQ(played("success.wav"), 1);
    EXPECT_EQ(player()->waitCount, 100);
    // The box comes on the hundredth frame of the wait, so the map must still be without it after
    // 99.
    frames(99);
    EXPECT_TRUE(objectsOf("Box").empty());
    frames(1);
    ASSERT_EQ(objectsOf("Box").size(), 1u);
    Box* box = static_cast<Box*>(objectsOf("Box")[0]);
    EXPECT_GT(box->position().y, tiles(kAt, 1, 1).y);  // dropping in
    EXPECT_EQ(played("star.wav"), 1);
    EXPECT_EQ(c->done, 1);
    frames(6);
    EXPECT_EQ(box->position(), tiles(kAt, 1, 1));
    EXPECT_EQ(gm()->checkEvSwitch(47), 0);  // recorded only by opening the box

    // On a live grid this step would put out cells 0, 1 and 3 and leave "..#.#####".
    c->cells[0]->stamp();  // done: only a click
    EXPECT_EQ(shown(*c), "#########");
}

TEST_F(LightsOutTest, AnUnopenedBoxIsLostOnLeavingAndAnOpenedOneKeepsTheGridLit) {
    LightsOutController* c = enter();
    ASSERT_NE(c, nullptr);
    for (int cell : solutionOf(c->grid, 9, gridKey)) c->cells[size_t(cell)]->stamp();
    // One frame for the solved grid to be noticed and a hundred for the wait, after which the box
    // is out.
    frames(101);
    c = enter();  // left before opening: the grid starts again
    EXPECT_EQ(shown(*c), "#..#.....");
    EXPECT_TRUE(objectsOf("Box").empty());
    EXPECT_TRUE(placed(c));

    // Set by hand in place of opening the box; this switch alone separates the entry below from
    // the one above.
    gm()->setEvSwitch(47, 1);  // the box was opened
    c = enter();
    EXPECT_EQ(c->doNotPlace, 1);
    EXPECT_FALSE(placed(c));
    EXPECT_EQ(shown(*c), "#########");
    ASSERT_EQ(objectsOf("Box").size(), 1u);
    EXPECT_EQ(static_cast<Box*>(objectsOf("Box")[0])->opened, 1);
    EXPECT_EQ(objectsOf("Box")[0]->position(), tiles(kAt, 1, 1));
    // The cells outlive their controller: a step only clicks.
    kept_ = nullptr;
    // The cells are fetched from the scene because c points to a controller that has just been
    // released and must not be used again.
    auto cells = objectsOf("LightsOutBlock");
    ASSERT_EQ(cells.size(), 9u);
    cells[1]->stamp();
    EXPECT_EQ(player()->waitCount, 10);
    EXPECT_TRUE(cells[1]->isFrame("lightout_on.png"));
}

TEST_F(LightsOutTest, FreeModeBuildsNoneOfTheLightPuzzles) {
    gm()->freeMode = 1;
    for (const char* type : {"lightBtn", "lightsOutCont", "puzzleCont"}) {
        start("990201");
        // Counted after the start, so that the map's own objects are included. An unchanged count
        // shows that the controller was not placed and that it added no parts either.
        const size_t before = scene()->objects.size();
        SDObject* o = build<SDObject>(type, kAt);
        ASSERT_NE(o, nullptr) << type;
        EXPECT_EQ(o->doNotPlace, 1) << type;
        EXPECT_EQ(scene()->objects.size(), before) << type;
    }
}
