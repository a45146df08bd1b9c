// The light, lights-out and sliding puzzles and the floor switches played on their station maps through the
// real game, with keys only: a wrong step first, which leaves each unsolved and still solvable; the solution
// the puzzle's own rules find from there; the reward; and what the map shows when it is left and entered
// again.
#include <gtest/gtest.h>

#include <set>

#include "flows/game_save.h"
#include "flows/runner_util.h"
#include "flows/station_walk.h"
#include "module/objects/puzzle_solver.h"
#include "objects/BlockSwt.h"
#include "objects/LightPuzzles.h"
#include "objects/ScriptedEvents.h"
#include "objects/SlidingPuzzle.h"
#include "state/GameManager.h"

using flows::ScriptRun;
namespace fs = std::filesystem;
using namespace flows::walking;

namespace {

// The cell the station plan gives as (column, row from the top).
Cell fromTop(const eng::TmxMap& map, int col, int row) {
    return {col, map.height - 1 - row};
}
Cell plus(Cell c, TileOffset o) {
    return {c.col + o.dx, c.row + o.dy};
}
const char* keyTowards(Cell from, Cell to) {
    if (to.row > from.row) return "up";
    if (to.row < from.row) return "down";
    return to.col < from.col ? "left" : "right";
}

// A walkable neighbour of the stairs `c`, the way off them.
Cell stepOff(const eng::TmxMap& map, Cell c) {
    const eng::TmxLayer* collision = map.layer("collision");
    for (Cell n :
         {Cell{c.col, c.row + 1}, Cell{c.col, c.row - 1}, Cell{c.col - 1, c.row}, Cell{c.col + 1, c.row}})
        if (n.col >= 0 && n.row >= 0 && n.col < map.width && n.row < map.height &&
            collision->gid(n.col, map.height - 1 - n.row) != 0)
            return n;
    ADD_FAILURE() << "no way off (" << c.col << ", " << c.row << ") on " << map.file;
    return c;
}

// A script that walks a map, keeping off the puzzle's pieces unless it means to step on them.
class Walker {
  public:
    Walker(const eng::TmxMap& map, Cell at) : map_(map), at_(at) {}
    void avoid(Cell c) { avoid_.insert(c); }
    void allow(Cell c) { avoid_.erase(c); }
    // Lets the walk cross the map's event areas of `name` too.
    void cross(const char* name) {
        for (const eng::TmxObject& o : map_.group("event")->objects)
            if (field(o, "name") == name)
                for (Cell c : cellsOf(o)) crossed_.insert(c);
    }
    // Walks to `to` the shortest way round everything avoided.
    void to(Cell to) {
        script += walk(crossed_.empty() ? route(map_, at_, to, avoid_) : routeCrossing(to));
        at_ = to;
    }
    // One step onto the neighbouring cell `onto`, then `hold` more frames for the wait the step sets off.
    void step(Cell onto, int hold) {
        script += walk({keyTowards(at_, onto)});
        if (hold > 0) script += "frames " + std::to_string(hold) + "\n";
        at_ = onto;
    }
    // Walks into the solid neighbour `c`, staying where it is.
    void knock(Cell c) { script += walk({keyTowards(at_, c)}); }
    // Leaves through the warp at `warp`, and comes back through the other side's warp `entry` on `otherCode`.
    void outAndBack(Cell warp, const std::string& otherCode, const std::string& entry) {
        to(warp);
        const eng::TmxMap other = loadMap(otherCode);
        const Cell there = warpCell(other, "return", entry), off = stepOff(other, there);
        script += "frames 200\nexpect game.map.code == \"" + otherCode + "\"\n" +
                  walk(route(other, there, off)) + walk(route(other, off, there)) + "frames 200\n";
    }
    Cell at() const { return at_; }
    std::string script;

  private:
    // The route over the crossed areas: a copy of the map whose crossed areas are left out.
    std::vector<std::string> routeCrossing(Cell to) const {
        eng::TmxMap open = map_;
        for (auto& g : open.groups)
            if (g.name == "event")
                std::erase_if(g.objects,
                              [&](const eng::TmxObject& o) { return crossed_.count(cellsOf(o).front()); });
        return route(open, at_, to, avoid_);
    }
    const eng::TmxMap& map_;
    Cell at_;
    std::set<Cell> avoid_, crossed_;
};

// A saved story standing on `mapNumber`, the opening seen, the tickets of `slots` held and the event switches
// `done` set; the script starts the game from the title.
std::string startAt(const ScriptRun& run, const std::string& mapNumber, std::initializer_list<int> slots = {},
                    std::initializer_list<int> done = {}) {
    flows::withSave(run, [&](GameManager& g) {
        g.setEvSwitch(0, 1);
        for (int slot : slots) g.setTicket(slot);
        for (int n : done) g.setEvSwitch(n, 1);
        g.gateway = mapNumber;
        g.saveGameData();
    });
    return "frames 120\n" + flows::kTapStart + "frames 200\nexpect scene == GameSceneLayer\n";
}

// The map objects of a dump with the given class.
std::vector<const host::Json*> objectsOf(const host::Json& dump, const std::string& cls) {
    std::vector<const host::Json*> out;
    for (const host::Json& o : dump.find("game")->find("objects")->items())
        if (o.find("class")->asString() == cls) out.push_back(&o);
    return out;
}
int eventSwitch(const host::Json& dump, int n) {
    return dump.find("state")->find("eventSwitches")->items()[size_t(n)].asInt();
}
std::string frameAt(const host::Json& dump, const std::string& cls, Cell c) {
    for (const host::Json* o : objectsOf(dump, cls))
        if (int(o->find("x")->asReal()) == c.col * 32 + 16 && int(o->find("y")->asReal()) == c.row * 32 + 16)
            return o->find("frame")->asString();
    return "(no " + cls + ")";
}

}  // namespace

TEST(PuzzleFlow, TheLightPuzzleOf2002OpensItsGateForGood) {
    const eng::TmxMap map = loadMap("2002");
    const Cell controller = fromTop(map, 10, 11), warp = warpCell(map, "return", "4");
    std::vector<Cell> buttons, gate;
    for (TileOffset o : LightController::kButtons) buttons.push_back(plus(controller, o));
    for (TileOffset o : LightController::kGateBlocks) gate.push_back(plus(controller, o));
    Walker w(map, warp);
    for (Cell c : buttons) w.avoid(c);
    for (Cell c : gate) w.avoid(c);
    // A press: onto the button from the cell below it, held for the press, and back unless it solved.
    auto press = [&](size_t b, bool last) {
        const Cell below{buttons[b].col, buttons[b].row - 1};
        w.to(below);
        w.step(buttons[b], last ? LightController::kOpenDelay + 10 : LightController::kButtonWait + 2);
        if (!last) w.step(below, 0);
    };
    // A wrong press: the second light to 1. Nothing opens, and the lights can still be set from there.
    ThreeLights lights;
    lights.press(1);
    press(1, false);
    w.script += "dump wrong.json\n";
    const std::vector<int> solution = solutionOf(lights, 3, lightsKey);
    ASSERT_EQ(solution.size(), 7u);  // the second light goes on from 1 to 3
    for (size_t n = 0; n < solution.size(); ++n) press(size_t(solution[n]), n + 1 == solution.size());
    w.script += "dump solved.json\nshot light_solved.png\n";
    // Through the lowered gate, to the platform beyond the tracks.
    for (Cell c : gate) w.allow(c);
    w.to({gate.back().col, gate.back().row - 1});
    w.step(gate.back(), 0);
    w.step(gate[1], 0);
    w.step(gate.front(), 0);
    w.step({gate.front().col, gate.front().row + 1}, 0);
    w.script += "expect game.player.y == " + std::to_string(w.at().row * 32 + 16) + "\n";
    w.outAndBack(warp, "2001", "4");  // through the green gate (slot 2) and back

    ScriptRun run;
    ASSERT_EQ(run.run(startAt(run, "200204", {2}) + w.script + "dump again.json\nshot light_again.png\n"), 0)
        << run.err();
    const host::Json wrong = run.dump("wrong.json");
    EXPECT_EQ(eventSwitch(wrong, 5), 0);
    EXPECT_EQ(frameAt(wrong, "LightBtn", buttons[1]), "light_btn.png");
    for (const host::Json* b : objectsOf(wrong, "BlueBlock")) EXPECT_EQ(b->find("collision")->asInt(), 1);
    const host::Json solved = run.dump("solved.json");
    EXPECT_EQ(eventSwitch(solved, 5), 1);
    ASSERT_EQ(objectsOf(solved, "BlueBlock").size(), 3u);
    for (const host::Json* b : objectsOf(solved, "BlueBlock")) EXPECT_EQ(b->find("collision")->asInt(), 0);
    // Entered again: the gate lies lowered, and no button or controller is built.
    const host::Json back = run.dump("again.json");
    EXPECT_EQ(back.find("game")->find("map")->find("code")->asString(), "2002");
    EXPECT_TRUE(objectsOf(back, "LightBtn").empty());
    EXPECT_TRUE(objectsOf(back, "LightController").empty());
    for (Cell c : gate) EXPECT_EQ(frameAt(back, "BlueBlock", c), "block_down_b.png");
}

TEST(PuzzleFlow, TheLightsOutGridOf6002GivesTheShovelAndStaysLit) {
    const eng::TmxMap map = loadMap("6002");
    const Cell controller = fromTop(map, 12, 14), warp = warpCell(map, "return", "17");
    const Cell box = plus(controller, LightsOutController::kBox);
    std::vector<Cell> cells;
    for (TileOffset o : LightsOutController::kCells) cells.push_back(plus(controller, o));
    const std::set<Cell> grid(cells.begin(), cells.end());
    Walker w(map, warp);
    for (Cell c : cells) w.avoid(c);
    w.avoid(box);
    // A press of cell t: in from outside over the fewest cells, and back out the same way, so every cell
    // crossed is stepped on twice and only t changes. The last press stays on t while the box drops.
    auto press = [&](int t, bool last) {
        const Cell target = cells[size_t(t)];
        std::vector<Cell> path{target};  // cells from the one entered first to t
        Cell entry{};
        for (bool found = false; !found;) {
            for (Cell n :
                 {Cell{path.front().col, path.front().row + 1}, Cell{path.front().col - 1, path.front().row},
                  Cell{path.front().col + 1, path.front().row}, Cell{path.front().col, path.front().row - 1}})
                if (!grid.count(n) && n != controller && n != box && !found) entry = n, found = true;
            if (!found) path.insert(path.begin(), Cell{path.front().col, path.front().row + 1});
        }
        w.to(entry);
        for (Cell c : path) w.step(c, LightsOutController::kStepWait + 2);
        if (last) {
            w.script += "frames " + std::to_string(LightsOutController::kDropDelay + 10) + "\n";
            return;
        }
        for (auto c = path.rbegin() + 1; c != path.rend(); ++c)
            w.step(*c, LightsOutController::kStepWait + 2);
        w.step(entry, 0);
    };
    // A wrong press: the top-left corner turns cells 0 and 3 off and lights 1.
    LightsOut lights;
    lights.press(0);
    press(0, false);
    w.script += "dump wrong.json\n";
    const std::vector<int> solution = solutionOf(lights, LightsOut::kCells, gridKey);
    ASSERT_FALSE(solution.empty());
    for (size_t n = 0; n < solution.size(); ++n) press(solution[n], n + 1 == solution.size());
    w.script += "dump solved.json\nshot lightsout_solved.png\n";
    // Open the box: the shovel rises out of it and its message opens; a tap closes it.
    Cell last = w.at();
    for (Cell c = last; grid.count(c);) c = {c.col, c.row + 1}, w.step(c, LightsOutController::kStepWait + 2);
    w.to({box.col + 1, box.row});
    w.knock(box);
    w.script += "frames 60\nshot lightsout_box.png\ntap 160 300\nframes 60\ndump opened.json\n";
    w.outAndBack(warp, "5001", "17");

    ScriptRun run;
    ASSERT_EQ(run.run(startAt(run, "600217") + w.script + "dump again.json\nshot lightsout_again.png\n"), 0)
        << run.err();
    const host::Json wrong = run.dump("wrong.json");
    EXPECT_TRUE(objectsOf(wrong, "Box").empty());
    EXPECT_EQ(frameAt(wrong, "LightsOutBlock", cells[0]), "lightout_off.png");
    EXPECT_EQ(frameAt(wrong, "LightsOutBlock", cells[1]), "lightout_on.png");
    const host::Json solved = run.dump("solved.json");
    for (Cell c : cells) EXPECT_EQ(frameAt(solved, "LightsOutBlock", c), "lightout_on.png");
    EXPECT_EQ(frameAt(solved, "Box", box), "tbox.png");
    EXPECT_EQ(eventSwitch(solved, 47), 0);
    const host::Json opened = run.dump("opened.json");
    EXPECT_EQ(eventSwitch(opened, 47), 1);
    // Entered again: the grid lit, the box open, no controller.
    const host::Json back = run.dump("again.json");
    EXPECT_EQ(back.find("game")->find("map")->find("code")->asString(), "6002");
    EXPECT_TRUE(objectsOf(back, "LightsOutController").empty());
    for (Cell c : cells) EXPECT_EQ(frameAt(back, "LightsOutBlock", c), "lightout_on.png");
    EXPECT_EQ(frameAt(back, "Box", box), "tbox_o.png");
}

TEST(PuzzleFlow, TheFloorSwitchesOf2001LowerTheirBlocksForGood) {
    const eng::TmxMap map = loadMap("2001");
    const Cell warp = warpCell(map, "return", "3");
    struct Placed {
        const char* type;
        Cell at;
        std::vector<Cell> blocks;
    };
    std::vector<Placed> switches;
    for (const char* type : {"blockSwt2001_1", "blockSwt2001_2", "blockSwt2001_3"}) {
        Placed p{type, {}, {}};
        for (const eng::TmxObject& o : map.group("object")->objects)
            if (field(o, "name") == type) p.at = cellsOf(o).front();
        for (const BlockSwt::Piece& piece : BlockSwt::layoutFor(type)->pieces)
            p.blocks.push_back(plus(p.at, {piece.dx, piece.dy}));
        switches.push_back(p);
    }
    Walker w(map, warp);
    w.cross("flagger");  // the wing's two progress flags lie in its way
    for (const Placed& p : switches)
        for (Cell c : p.blocks) w.avoid(c);
    for (const Placed& p : switches) {
        w.allow(p.at);
        w.to(p.at);
        w.script += "frames " + std::to_string(BlockSwt::kCountdown + 5) + "\n";
        for (Cell c : p.blocks) w.allow(c);
    }
    w.script += "dump pressed.json\n";
    w.outAndBack(warp, "2000", "3");

    ScriptRun run;
    ASSERT_EQ(run.run(startAt(run, "200103", {0}) + w.script + "dump again.json\n"), 0) << run.err();
    const host::Json pressed = run.dump("pressed.json");
    const host::Json back = run.dump("again.json");
    EXPECT_EQ(back.find("game")->find("map")->find("code")->asString(), "2001");
    for (const Placed& p : switches) {
        SCOPED_TRACE(p.type);
        const std::string cls = BlockSwt::layoutFor(p.type)->className;
        EXPECT_EQ(frameAt(pressed, cls, p.at), "switch_on.png");
        EXPECT_TRUE(objectsOf(back, cls).empty());  // a pressed switch is not placed again
        for (Cell c : p.blocks) {
            EXPECT_EQ(frameAt(pressed, "RedBlock", c), "block_down_r.png");
            EXPECT_EQ(frameAt(back, "RedBlock", c), "block_down_r.png");
        }
        EXPECT_EQ(eventSwitch(back, SDObjectData::getBlockSwtEventNo(p.type)), 1);
    }
}

// The real map `code` with the entries of the types `without` taken out, written where `--resources DIR`
// finds it before the shipped one.
static void writeMapWithout(const std::string& code, std::initializer_list<const char*> without,
                            const fs::path& dir) {
    std::string tmx = flows::readText(kMaps + code + ".tmx");
    for (const char* type : without) {
        const size_t name = tmx.find("name=\"" + std::string(type) + "\"");
        ASSERT_NE(name, std::string::npos) << type;
        const size_t begin = tmx.rfind("<object", name), lineEnd = tmx.find('\n', name);
        const bool closed = tmx.compare(lineEnd - 2, 2, "/>") == 0;
        const size_t end = closed ? lineEnd : tmx.find("</object>", name) + 9;
        tmx.erase(begin, end - begin);
    }
    fs::create_directories(dir / "map-2x");
    std::ofstream(dir / "map-2x" / (code + ".tmx"), std::ios::binary) << tmx;
}

TEST(PuzzleFlow, TheSlidingPuzzleOf4000IsSolvedAndGoneWithTheFloorsRecord) {
    constexpr int kRocksFallen = 37;  // the rocks of the mall, fallen long before the player comes back
    const eng::TmxMap map = loadMap("4000");
    const Cell controller = fromTop(map, 8, 26), warp = warpCell(map, "return", "8");
    std::vector<Cell> slots;
    for (TileOffset o : PuzzleController::kSlots) slots.push_back(plus(controller, o));
    const Cell rest = plus(controller, PuzzleController::kEmptyRest),
               box = plus(controller, PuzzleController::kBox);
    Walker w(map, warp);
    // From the stairs of B1 East over the floor's record (42), which lies across the hall: the way the story
    // comes back to it, the first visit's tour seen and the mall's rocks fallen.
    w.cross("flagger");
    for (Cell c : slots) w.avoid(c);
    w.avoid(rest);
    w.avoid(box);
    // The player walks onto the empty slot from outside and then is the space: each step onto a panel beside
    // it slides that panel into the cell just left.
    const Cell space = slots[SlidingBoard::kEmpty];
    w.to({space.col - 1, space.row});
    w.step(space, 0);
    SlidingBoard board;
    board.press(6);  // a wrong slide first: the space goes down, one slide further from solved
    w.step(slots[6], PuzzleController::kStepWait + 2);
    w.script += "dump wrong.json\n";
    const std::vector<int> solution = solutionOf(board, SlidingBoard::kSlots, boardKey);
    ASSERT_EQ(solution.size(), 15u);  // the start takes 14
    for (size_t n = 0; n < solution.size(); ++n)
        w.step(slots[size_t(solution[n])], n + 1 == solution.size() ? PuzzleController::kDropDelay + 10
                                                                    : PuzzleController::kStepWait + 2);
    w.script += "dump solved.json\nshot sliding_solved.png\n";
    w.outAndBack(warp, "4001", "8");

    ScriptRun run;
    // The hall's ghosts and fire grave are there for the player to dodge, which a fixed walk cannot: this
    // copy of the floor leaves them out and keeps everything else.
    writeMapWithout("4000", {"ghostCont", "grave_fire"}, run.dir() / "res");
    ASSERT_EQ(run.run(startAt(run, "400008", {}, {FirstVisitWestField::kEventNo, kRocksFallen}) + w.script +
                          "dump again.json\n",
                      {"--resources", (run.dir() / "res").string()}),
              0)
        << run.err();
    auto panelsAt = [&](const host::Json& dump) {
        std::string ids;  // the picture on each slot, "-" for none
        for (Cell c : slots) {
            const std::string f = frameAt(dump, "PuzzlePanel", c);
            ids += f.rfind("puzzle", 0) == 0 ? f.substr(6, 1) : "-";
        }
        return ids;
    };
    EXPECT_EQ(panelsAt(run.dump("wrong.json")), "273619-58");
    const host::Json solved = run.dump("solved.json");
    EXPECT_EQ(panelsAt(solved), "123-56789");
    EXPECT_EQ(frameAt(solved, "Box", box), "tbox_o.png");  // box 5003 has no record of its own: it opens as 0
    // Crossing the hall set the floor's record: entered again, nothing of the puzzle is built.
    const host::Json back = run.dump("again.json");
    EXPECT_EQ(eventSwitch(back, PuzzleController::kGoneEventNo), 1);
    EXPECT_TRUE(objectsOf(back, "PuzzleController").empty());
    EXPECT_TRUE(objectsOf(back, "PuzzlePanel").empty());
}
