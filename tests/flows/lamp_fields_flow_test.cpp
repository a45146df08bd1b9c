// The three lamp-button fields on their station maps, solved with keys only along the solver's shortest walk
// from where the story brings the player in; each reward in play: the far gate's camera tour on B2 west, the
// gate of B4 and the box of the shaft.
#include <gtest/gtest.h>

#include "flows/puzzles_flow.h"
#include "module/objects/lamp_field_solver.h"

using flows::ScriptRun;
using namespace flows::puzzles;

namespace {

// Solves each lamp field on its real map, plays the solution as key presses and compares dumps
// taken before and after the reward. solveField supplies the keys and the cell where they leave
// the player, and the walk to the reward is routed from that cell. Rewards are located by fixed
// offsets from the field's controller. Rows here count from the opposite edge to the ones
// objectsAt takes, hence the `map.height - 1 - row` in its calls.
struct Solved {
    std::vector<std::string> keys;  // the shortest walk that lights every lamp
    solver::Field field;
    Cell end;  // where it leaves the player
};

// A failed lookup or solution is recorded and returns early with no keys. The callers' check on
// the number of keys then stops the test before it plays anything.
Solved solveField(const char* type, const eng::TmxMap& map, int entry) {
    Solved s;
    auto field = solver::placedField(map, *lampFieldLayout(type), entry);
    EXPECT_TRUE(field);
    if (!field) return s;
    s.field = *field;
    auto walk = solver::solve(map, *field);
    EXPECT_TRUE(walk);
    if (!walk) return s;
    s.keys = keyNames(*walk);
    Cell c{field->start.col, field->start.row};
    // Indexed by direction code: 1 adds a row, 2 takes one away, 3 goes a column left, 4 a column
    // right, and 0 is no move. From (5, 5) the walk 4, 4, 1 ends on (7, 6).
    static const int kDc[5] = {0, 0, 0, -1, 1}, kDr[5] = {0, 1, -1, 0, 0};
    for (int k : *walk) c = {c.col + kDc[k], c.row + kDr[k]};
    s.end = c;
    return s;
}

Cell offset(const solver::Cell& c, int dx, int dy) {
    return {c.col + dx, c.row + dy};
}

// The dump's blue blocks in column `col`, by their collision flags.
std::vector<int> gateInColumn(const host::Json& dump, int col) {
    // Lowered blocks stay in the dump with flag 0, while raised ones have 1. The comparisons with
    // whole lists therefore check the number of blocks as well as their state.
    std::vector<int> out;
    for (const host::Json& o : game(dump).find("objects")->items())
        if (o.find("class")->asString() == "BlueBlock" && o.find("x")->asReal() == col * 32 + 16)
            out.push_back(int(o.find("collision")->asInt()));
    return out;
}

}  // namespace

TEST(LampFieldsFlow, B2WestFieldItsSwitchAndTheCameraTripToTheFarGate) {
    const eng::TmxMap map = flows::walking::loadMap("5000");
    const Solved s = solveField("allbtncont", map, 50);
    ASSERT_EQ(s.keys.size(), 15u);
    const Cell sw = offset(s.field.controller, 1, -5);
    const std::vector<std::string> toSwitch = flows::walking::route(map, s.end, sw);
    ScriptRun run;
    saveAt(run, "500050", {});
    // The waits place the dumps: 110 frames for the switch to drop in, 250 after stepping on it to
    // find the camera at the gate, and 330 more for the trip back.
    const std::string script = kIntoGame + steps(s.keys) + "frames 110\ndump lit.json\n" + steps(toSwitch) +
                               "frames 250\ndump far.json\nframes 330\ndump back.json\n";
    ASSERT_EQ(run.run(script), 0) << run.err();

    const host::Json lit = run.dump("lit.json");
    EXPECT_EQ(objectsAt(lit, "AllSwitch", sw.col, map.height - 1 - sw.row).size(), 1u) << "dropped in";
    // Lighting the lamps only brings the switch. The event is recorded once the player has walked
    // onto it.
    EXPECT_EQ(eventSwitch(lit, 34), 0);

    const host::Json far = run.dump("far.json");
    EXPECT_EQ(eventSwitch(far, 34), 1);
    EXPECT_EQ(game(far).find("waitCount")->asInt(), 999);
    EXPECT_EQ(game(far).find("viewAdjustStopped")->asInt(), 1);
    const Cell gate = offset(s.field.controller, 28, -8);
    // The camera is the offset that puts the gate's cell centre at 160: for column 10 the centre
    // is 336 and the camera stands at -176.
    EXPECT_EQ(game(far).find("camera")->find("x")->asReal(), 160 - (gate.col * 32 + 16));
    EXPECT_EQ(game(far).find("camera")->find("y")->asReal(), 160 - (gate.row * 32 + 16));
    EXPECT_EQ(gateInColumn(far, gate.col), (std::vector<int>{1, 1, 1, 1})) << "still raised";

    const host::Json back = run.dump("back.json");
    EXPECT_EQ(gateInColumn(back, gate.col), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(game(back).find("waitCount")->asInt(), 0);
    EXPECT_EQ(game(back).find("viewAdjustStopped")->asInt(), 0);
    // The player is still on the switch, so only the view has travelled.
    EXPECT_EQ(game(back).find("player")->find("x")->asReal(), sw.col * 32 + 16);
    for (const host::Json& o : game(back).find("objects")->items())
        EXPECT_NE(o.find("class")->asString(), "AllBtnController") << "done with";
}

TEST(LampFieldsFlow, B4FieldLowersItsGate) {
    const eng::TmxMap map = flows::walking::loadMap("7000");
    const Solved s = solveField("allbtncont7000", map, 23);
    ASSERT_EQ(s.keys.size(), 35u);
    ScriptRun run;
    saveAt(run, "700023", {});
    // The first dump follows the last step with no wait, to catch the gate before it lowers.
    ASSERT_EQ(run.run(kIntoGame + steps(s.keys) + "dump lit.json\nframes 110\ndump open.json\n"), 0)
        << run.err();
    const int gateCol = s.field.controller.col + 5;
    const host::Json lit = run.dump("lit.json");
    // No switch to step on here: the event is set as soon as the field is solved, while the gate
    // is still up.
    EXPECT_EQ(eventSwitch(lit, 49), 1) << "recorded on success";
    // Round brackets make five ones. With braces it would be the two values 5 and 1.
    EXPECT_EQ(gateInColumn(lit, gateCol), (std::vector<int>(5, 1)));
    EXPECT_EQ(gateInColumn(run.dump("open.json"), gateCol), (std::vector<int>(5, 0)));
}

TEST(LampFieldsFlow, ShaftFieldDropsTheBoxThatIsOpenedByWalkingIntoIt) {
    const eng::TmxMap map = flows::walking::loadMap("5002");
    const Solved s = solveField("allbtncont2", map, 16);
    ASSERT_EQ(s.keys.size(), 44u);
    const Cell box = offset(s.field.controller, -4, -2);
    // The route stops one cell to the right of the box, and the single "left" in the script then
    // walks into it.
    const std::vector<std::string> toBox = flows::walking::route(map, s.end, {box.col + 1, box.row});
    ScriptRun run;
    saveAt(run, "500216", {});
    ASSERT_EQ(run.run(kIntoGame + steps(s.keys) + "frames 110\ndump lit.json\n" + steps(toBox) +
                      steps({"left"}) + "dump opened.json\n"),
              0)
        << run.err();
    // The box stands there after the 110 frames, and event 35 is read only from the later dump,
    // after the player has walked into it.
    EXPECT_EQ(objectsAt(run.dump("lit.json"), "Box", box.col, map.height - 1 - box.row).size(), 1u);
    EXPECT_EQ(eventSwitch(run.dump("opened.json"), 35), 1);
}
