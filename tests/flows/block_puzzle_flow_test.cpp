// Every placed block-fitting, ice and train puzzle through the real game, with keys only: a wrong push first,
// out through a warp and back (the blocks are where the map puts them again), then the shortest solution the
// model finds, out and back once more (a recorded solution comes back solved; the train puzzle starts over).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "flows/game_save.h"
#include "flows/runner_util.h"
#include "module/objects/station_puzzles.h"

using blocksolver::Block;
using blocksolver::Cell;
using blocksolver::Puzzle;
using blocksolver::Solver;
using flows::ScriptRun;

namespace {

constexpr int kWarpFrames = 240;  // out through the warp scene and into the next map

struct Trip {
    std::string script;
    Cell back{0, 0};  // the puzzle map's warp the player comes back on
};

// Out by the nearest warp to another map, off its stairs and on again there, and back.
Trip roundTrip(const Puzzle& p, const Solver& solver, const std::vector<Block>& blocks, Cell from,
               const char* map) {
    Trip best;
    size_t bestLen = SIZE_MAX;
    for (const blocksolver::Warp& w : blocksolver::warps(stationpuzzle::mapFile(map))) {
        if (w.go == "0") continue;
        for (int d = 1; d <= 4; ++d) {
            const Cell before{w.cell.col - blocksolver::kDc[d], w.cell.row - blocksolver::kDr[d]};
            if (!p.inside(before.col, before.row) || !p.walk[size_t(p.at(before.col, before.row))]) continue;
            std::vector<int> path = solver.walkPath(blocks, from, before);
            if ((path.empty() && !(before == from)) || path.size() >= bestLen) continue;
            // Off the other map's stairs onto a free cell, and back on.
            const std::string other = stationpuzzle::mapFile(w.go.substr(0, 4).c_str());
            const Puzzle o = blocksolver::mapPuzzle(other, {});
            Cell arrive{-1, -1};
            for (const blocksolver::Warp& ow : blocksolver::warps(other))
                if (ow.ret == std::stoi(w.go.substr(4))) arrive = ow.cell;
            int off = 0;
            bool throughGate = false;
            for (int e = 1; e <= 4 && !off; ++e) {
                const int c = arrive.col + blocksolver::kDc[e], r = arrive.row + blocksolver::kDr[e];
                if (!o.inside(c, r) || !o.walk[size_t(o.at(c, r))]) continue;
                const size_t i = size_t(o.at(c, r));
                if (!o.unknown[i] || o.gate[i]) off = e, throughGate = o.gate[i];
            }
            if (!off) continue;
            int steps = 0;
            path.push_back(d);
            // A ticket gate opens at the first press and is walked through at the second.
            best.script = Solver::keys(path, 16, steps) + "frames " + std::to_string(kWarpFrames) + "\n" +
                          (throughGate ? Solver::keys({off}, 16, steps) : "") +
                          Solver::keys({off}, 17, steps) +
                          Solver::keys({off ^ (off <= 2 ? 3 : 7)}, 16, steps) + "frames " +
                          std::to_string(kWarpFrames) + "\n";
            best.back = w.cell;
            bestLen = path.size();
        }
    }
    return best;
}

struct Piece {
    std::string cls;
    float x, y;
    int collision;
};

std::vector<Piece> pieces(const host::Json& dump) {
    std::vector<Piece> out;
    if (const host::Json* game = dump.find("game"))
        if (const host::Json* objects = game->find("objects"))
            for (const host::Json& o : objects->items())
                out.push_back({o.find("class")->asString(), float(o.find("x")->asReal()),
                               float(o.find("y")->asReal()), int(o.find("collision")->asInt())});
    return out;
}

// The movable blocks' places in points, sorted; a train by its centre.
std::multiset<std::pair<float, float>> blockPlaces(const std::vector<Piece>& all) {
    std::multiset<std::pair<float, float>> out;
    for (const Piece& p : all)
        if (p.cls == "FitBlock" || p.cls == "IceBlock" || p.cls == "Train" || p.cls == "CountMoveBlock")
            out.insert({p.x, p.y});
    return out;
}

std::multiset<std::pair<float, float>> places(const Puzzle& p, const std::vector<Block>& blocks) {
    std::multiset<std::pair<float, float>> out;
    for (const Block& b : blocks) {
        const float y =
            float((p.rows - 1 - b.row) * 32 + 16) - (b.kind == blocksolver::Kind::Train ? 16.0f : 0.0f);
        out.insert({float(b.col * 32 + 16), y});
    }
    return out;
}

// 1 when every block of the puzzle's gate stands raised, 0 when every one is lowered, -1 when mixed or
// missing.
int gate(const std::vector<Piece>& all, const Puzzle& puzzle) {
    size_t raised = 0, lowered = 0;
    for (const Piece& p : all)
        for (Cell c : puzzle.gateBlocks)
            if (p.cls == "BlueBlock" && p.x == float(c.col * 32 + 16) &&
                p.y == float((puzzle.rows - 1 - c.row) * 32 + 16))
                (p.collision ? raised : lowered)++;
    const size_t n = puzzle.gateBlocks.size();
    return raised == n ? 1 : lowered == n ? 0 : -1;
}

bool has(const std::vector<Piece>& all, const std::string& cls) {
    return std::any_of(all.begin(), all.end(), [&](const Piece& p) { return p.cls == cls; });
}

std::string controllerClass(const std::string& type) {
    const std::map<std::string, std::string> classes = {{"doubleBlockCont", "DoubleBlockController"},
                                                        {"fitBlockCont", "FitBlockController"},
                                                        {"iceBlockCont", "IceBlockController"},
                                                        {"iceBlockCont7000", "IceBlockController7000"},
                                                        {"hachiBlockCont", "HachiBlockController"}};
    return classes.at(type);
}

class BlockPuzzleFlow : public ::testing::TestWithParam<stationpuzzle::Placed> {};

TEST_P(BlockPuzzleFlow, AWrongPushIsUndoneByLeavingAndTheSolutionComesBack) {
    const stationpuzzle::Placed& placed = GetParam();
    const std::string type = placed.layout->typeName;
    const int record = placed.layout->eventSwitch;
    const Puzzle p = stationpuzzle::model(placed);
    ASSERT_GT(p.cols, 0);
    const Solver solver(p);

    // The wrong push: the last push open at the start that the solution does not begin with, every block
    // free to move.
    const auto first = solver.solve();
    ASSERT_TRUE(first);
    Puzzle free = p;
    free.blockArea.clear();
    const Solver anyPush(free);
    std::optional<blocksolver::Move> wrong;
    for (const blocksolver::Move& m : anyPush.firstMoves())
        if (m.block >= 0 && !(m.block == first->moves[0].block && m.dir == first->moves[0].dir)) wrong = m;
    ASSERT_TRUE(wrong) << "no other push to try";
    const blocksolver::Solution w = anyPush.play({*wrong});
    const Trip out1 = roundTrip(free, anyPush, w.endBlocks, w.end, placed.map);
    ASSERT_FALSE(out1.script.empty()) << "no warp in reach";

    // Back on the map at that warp: solve from there, then out and back once more.
    Puzzle again = p;
    again.player = out1.back;
    const Solver solver2(again);
    const auto s = solver2.solve();
    ASSERT_TRUE(s);
    const Trip out2 = roundTrip(again, solver2, s->endBlocks, s->end, placed.map);
    ASSERT_FALSE(out2.script.empty());

    ScriptRun run;
    flows::withSave(run, [&](GameManager& g) {
        g.setEvSwitch(0, 1);
        for (int n : placed.switches) g.setEvSwitch(n, 1);
        for (int n : placed.tickets) g.setTicket(n);
        g.gateway = placed.entry;
        g.saveGameData();
    });
    const std::string script = "frames 120\n" + flows::kTapStart +
                               "frames 200\nexpect scene == GameSceneLayer\n" + "expect game.map.code == \"" +
                               placed.map + "\"\n" + w.script + "frames 60\n" + "dump wrong.json\n" +
                               out1.script + "dump back.json\n" + s->script +
                               "frames 150\ndump solved.json\n" + out2.script + "dump again.json\n";
    ASSERT_EQ(run.run(script), 0) << run.err();
    const auto wrongDump = pieces(run.dump("wrong.json"));
    EXPECT_EQ(blockPlaces(wrongDump), places(p, w.endBlocks));
    EXPECT_EQ(gate(wrongDump, p), 1);
    const auto back = pieces(run.dump("back.json"));
    EXPECT_EQ(blockPlaces(back), places(p, p.blocks)) << "the blocks start again where the map puts them";
    EXPECT_EQ(gate(back, p), 1);

    const host::Json solvedDump = run.dump("solved.json");
    const auto solved = pieces(solvedDump);
    EXPECT_EQ(gate(solved, p), 0) << "solved in " << s->pushes << " pushes";
    if (record >= 0) {
        EXPECT_NE(solvedDump.find("state")->find("eventSwitches")->items()[size_t(record)].asInt(), 0);
    }
    const auto restored = pieces(run.dump("again.json"));
    if (record >= 0) {
        EXPECT_EQ(gate(restored, p), 0) << "a recorded solution comes back solved";
        EXPECT_FALSE(has(restored, controllerClass(type))) << "a solved puzzle's controller is not placed";
        // Fit and ice blocks come back in their holes, the double block on its button.
        std::multiset<std::pair<float, float>> want = blockPlaces(solved);
        if (!p.holes.empty()) {
            want.clear();
            for (Cell h : p.holes)
                want.insert({float(h.col * 32 + 16), float((p.rows - 1 - h.row) * 32 + 16)});
        }
        EXPECT_EQ(blockPlaces(restored), want);
    } else {
        EXPECT_EQ(gate(restored, p), 1) << "the train puzzle keeps nothing";
        EXPECT_EQ(blockPlaces(restored), places(p, p.blocks));
    }
}

INSTANTIATE_TEST_SUITE_P(Station, BlockPuzzleFlow, ::testing::ValuesIn(stationpuzzle::kPlaced),
                         [](const ::testing::TestParamInfo<stationpuzzle::Placed>& info) {
                             return std::string(info.param.layout->typeName);
                         });

}  // namespace
