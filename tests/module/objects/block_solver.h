// A plain model of the block puzzles on a station map (cells, blocks, the player, pushes, ice slides, the
// train, counted pushes, holes and floor triggers) and a breadth-first search over its pushes, with the
// keys that play the shortest solution found.
#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <queue>
#include <string>
#include <vector>

#include "engine/tmx.h"

namespace blocksolver {

// Key codes as the game has them; rows count from the top, as the map sources draw them.
constexpr int kDc[5] = {0, 0, 0, -1, 1};
constexpr int kDr[5] = {0, -1, 1, 0, 0};
inline const char* const kKeyName[5] = {"", "up", "down", "left", "right"};

enum class Kind { Push, Ice, Train, Counted };

struct Block {
    int col, row;  // the block's cell; the train's top cell (it fills the one below too)
    Kind kind;
    int pushes = -1;  // counted blocks: pushes left
    bool locked = false;
    bool operator<(const Block& o) const {
        return std::tie(col, row, kind, pushes, locked) < std::tie(o.col, o.row, o.kind, o.pushes, o.locked);
    }
    bool operator==(const Block& o) const = default;
};

struct Cell {
    int col, row;
    bool operator==(const Cell&) const = default;
};

// A cell the player steps onto on purpose: the reset switch, a floor button. `effect` changes the blocks and
// answers whether the step solves the puzzle.
struct Trigger {
    Cell cell;
    std::function<bool(std::vector<Block>&)> effect;
};

struct Puzzle {
    int cols = 0, rows = 0;
    std::vector<char> walk;   // the player may stand here
    std::vector<char> floor;  // a block may stand here
    std::vector<char>
        unknown;  // an object or enemy the model does not know: nothing enters, no slide ends on it
    std::vector<char> blockArea;   // where blocks may go (empty: anywhere); keeps a search small
    std::vector<char> gate;        // a ticket gate stands here (one of the unknown objects)
    std::vector<Cell> gateBlocks;  // the puzzle's own gate
    std::vector<Block> blocks;
    Cell player;
    std::vector<Cell> holes;       // a block resting on one (an ice block also passing one) is locked
    bool interchangeable = false;  // blocks are alike: their order does not matter
    std::vector<Trigger> triggers;
    std::function<bool(const std::vector<Block>&)> solved;  // solved by the blocks alone

    int at(int c, int r) const { return r * cols + c; }
    bool inside(int c, int r) const { return c >= 0 && r >= 0 && c < cols && r < rows; }
};

// One move of a solution: a push of block `block` (or the step onto trigger -1 - `block`) in `dir`.
struct Move {
    int block, dir;
};

struct Solution {
    std::vector<Move> moves;
    int pushes = 0;      // pushes, the length of the shortest solution
    std::string script;  // runner lines that play it: held keys and the frames each step takes
    int steps = 0;       // player steps in the script
    std::vector<Block> endBlocks;
    Cell end{0, 0};  // where the player stands at the end
};

class Solver {
  public:
    explicit Solver(const Puzzle& p) : p_(p) {}

    std::optional<Solution> solve(size_t limit = 3'000'000) const {
        struct Node {
            std::vector<Block> blocks;
            Cell player;
            int parent;
            Move move;
        };
        std::vector<Node> nodes{{p_.blocks, p_.player, -1, {0, 0}}};
        std::map<std::pair<std::vector<Block>, int>, int> seen;
        seen[{normal(nodes[0].blocks), region(nodes[0].blocks, nodes[0].player).second}] = 0;
        for (size_t i = 0; i < nodes.size() && nodes.size() < limit; ++i) {
            const Node n = nodes[i];
            if (p_.solved && p_.solved(n.blocks)) return finish(nodes, int(i));
            const auto [reach, key] = region(n.blocks, n.player);
            for (const Next& next : expand(n.blocks, reach)) {
                if (next.solves) {
                    nodes.push_back({next.blocks, next.player, int(i), next.move});
                    return finish(nodes, int(nodes.size() - 1));
                }
                auto k = std::make_pair(normal(next.blocks), region(next.blocks, next.player).second);
                if (seen.count(k)) continue;
                seen[k] = int(nodes.size());
                nodes.push_back({next.blocks, next.player, int(i), next.move});
            }
        }
        return std::nullopt;
    }

    // Plays moves from the puzzle's start: the runner lines, and where the blocks and the player end.
    Solution play(const std::vector<Move>& moves) const {
        Solution s;
        std::vector<Block> blocks = p_.blocks;
        Cell player = p_.player;
        for (const Move& m : moves) {
            std::optional<Next> hit;
            for (const Next& n : expand(blocks, region(blocks, player).first))
                if (n.move.block == m.block && n.move.dir == m.dir) hit = n;
            if (!hit) break;  // not a move of this state
            s.moves.push_back(m);
            const Cell from{hit->player.col - kDc[m.dir], hit->player.row - kDr[m.dir]};
            s.script += keys(walkPath(blocks, player, from), 16, s.steps);
            // A push, as long as the block slides; a floor trigger holds the player 10 frames.
            s.script += keys({m.dir}, m.block >= 0 ? std::max(32, 16 * hit->slid + 2) : 28, s.steps);
            if (m.block >= 0) ++s.pushes;
            blocks = hit->blocks;
            player = hit->player;
        }
        s.endBlocks = blocks;
        s.end = player;
        return s;
    }

    // The moves open to the player at the start.
    std::vector<Move> firstMoves() const {
        std::vector<Move> out;
        for (const Next& n : expand(p_.blocks, region(p_.blocks, p_.player).first)) out.push_back(n.move);
        return out;
    }

    // The walk from `from` to `to` as key codes, the player keeping to its own cells; shortest first.
    std::vector<int> walkPath(const std::vector<Block>& blocks, Cell from, Cell to) const {
        const std::vector<char> occ = occupied(blocks);
        std::vector<int> prev(p_.walk.size(), -1);
        std::queue<Cell> q;
        q.push(from);
        prev[size_t(p_.at(from.col, from.row))] = 0;
        while (!q.empty()) {
            Cell c = q.front();
            q.pop();
            if (c == to) break;
            for (int d = 1; d <= 4; ++d) {
                int nc = c.col + kDc[d], nr = c.row + kDr[d];
                if (!walkable(nc, nr, occ) || prev[size_t(p_.at(nc, nr))] != -1) continue;
                prev[size_t(p_.at(nc, nr))] = d;
                q.push({nc, nr});
            }
        }
        std::vector<int> path;
        if (prev[size_t(p_.at(to.col, to.row))] == -1) return path;
        for (Cell c = to; !(c == from);) {
            const int d = prev[size_t(p_.at(c.col, c.row))];
            path.push_back(d);
            c = {c.col - kDc[d], c.row - kDr[d]};
        }
        std::reverse(path.begin(), path.end());
        return path;
    }

    // Runner lines holding each key for a frame, then `wait` frames.
    static std::string keys(const std::vector<int>& path, int wait, int& steps) {
        std::string out;
        for (int key : path) {
            out += std::string("key ") + kKeyName[key] + " on\nframes 1\nkey " + kKeyName[key] +
                   " off\nframes " + std::to_string(wait) + "\n";
            ++steps;
        }
        return out;
    }

  private:
    struct Next {
        std::vector<Block> blocks;
        Cell player;
        Move move;
        bool solves = false;
        int slid = 1;  // cells the block travelled
    };

    std::vector<Block> normal(std::vector<Block> b) const {
        if (p_.interchangeable) std::sort(b.begin(), b.end());
        return b;
    }

    std::vector<char> occupied(const std::vector<Block>& blocks) const {
        std::vector<char> o(p_.walk.size(), 0);
        for (const Block& b : blocks) {
            o[p_.at(b.col, b.row)] = 1;
            if (b.kind == Kind::Train) o[p_.at(b.col, b.row + 1)] = 1;
        }
        return o;
    }
    bool isTrigger(int c, int r) const {
        for (const Trigger& t : p_.triggers)
            if (t.cell == Cell{c, r}) return true;
        return false;
    }
    bool walkable(int c, int r, const std::vector<char>& occ) const {
        return p_.inside(c, r) && p_.walk[p_.at(c, r)] && !p_.unknown[p_.at(c, r)] && !occ[p_.at(c, r)] &&
               !isTrigger(c, r);
    }
    // Cells the player reaches, and the first of them (what makes two states alike).
    std::pair<std::vector<char>, int> region(const std::vector<Block>& blocks, Cell from) const {
        const std::vector<char> occ = occupied(blocks);
        std::vector<char> r(p_.walk.size(), 0);
        std::vector<Cell> todo{from};
        r[p_.at(from.col, from.row)] = 1;
        int first = p_.at(from.col, from.row);
        while (!todo.empty()) {
            Cell c = todo.back();
            todo.pop_back();
            for (int d = 1; d <= 4; ++d) {
                int nc = c.col + kDc[d], nr = c.row + kDr[d];
                if (!walkable(nc, nr, occ) || r[p_.at(nc, nr)]) continue;
                r[p_.at(nc, nr)] = 1;
                first = std::min(first, p_.at(nc, nr));
                todo.push_back({nc, nr});
            }
        }
        return {r, first};
    }
    bool blockMayEnter(int c, int r, const std::vector<char>& occ) const {
        if (!p_.inside(c, r)) return false;
        const int i = p_.at(c, r);
        return p_.floor[i] && !p_.unknown[i] && !occ[i] && (p_.blockArea.empty() || p_.blockArea[i]);
    }
    bool isHole(int c, int r) const {
        for (Cell h : p_.holes)
            if (h == Cell{c, r}) return true;
        return false;
    }

    std::vector<Next> expand(const std::vector<Block>& blocks, const std::vector<char>& reach) const {
        std::vector<Next> out;
        const std::vector<char> occAll = occupied(blocks);
        for (size_t i = 0; i < blocks.size(); ++i) {
            const Block& b = blocks[i];
            if (b.locked) continue;
            std::vector<Block> others = blocks;
            others.erase(others.begin() + long(i));
            const std::vector<char> occ = occupied(others);
            for (int d = 1; d <= 4; ++d) {
                if (b.kind == Kind::Train && d != 1) continue;
                const int bottom = b.kind == Kind::Train ? b.row + 1 : b.row;
                const int fc = b.col - kDc[d], fr = (d == 1 ? bottom : b.row) - kDr[d];
                if (!p_.inside(fc, fr) || !reach[p_.at(fc, fr)]) continue;
                // The cell ahead of the block (a train only goes up: ahead of its top).
                const int tc = b.col + kDc[d], tr = b.row + kDr[d];
                if (!blockMayEnter(tc, tr, occ)) continue;
                Block nb = b;
                int slid = 1;
                nb.col = tc;
                nb.row = tr;
                bool passed = isHole(nb.col, nb.row);
                if (b.kind == Kind::Ice) {
                    while (blockMayEnter(nb.col + kDc[d], nb.row + kDr[d], occ)) {
                        nb.col += kDc[d], nb.row += kDr[d], ++slid;
                        passed |= isHole(nb.col, nb.row);
                    }
                    // Stopped by something the model does not know: it may not stop there in the game.
                    const int sc = nb.col + kDc[d], sr = nb.row + kDr[d];
                    if (p_.inside(sc, sr) && p_.unknown[p_.at(sc, sr)]) continue;
                }
                if (b.kind == Kind::Counted && --nb.pushes == 0) nb.locked = true;
                if (b.kind == Kind::Ice ? passed : isHole(nb.col, nb.row)) nb.locked = true;
                std::vector<Block> nbks = blocks;
                nbks[i] = nb;
                // The player takes one step, into the cell the block's back side left: not a warp, a slide or
                // a trigger (the reset switch would send the blocks back).
                const Cell player{fc + kDc[d], fr + kDr[d]};
                if (!walkable(player.col, player.row, occ)) continue;
                out.push_back({nbks, player, {int(i), d}, false, slid});
            }
        }
        for (size_t t = 0; t < p_.triggers.size(); ++t) {
            const Cell c = p_.triggers[t].cell;
            if (occAll[p_.at(c.col, c.row)]) continue;
            for (int d = 1; d <= 4; ++d) {
                const int fc = c.col - kDc[d], fr = c.row - kDr[d];
                if (!p_.inside(fc, fr) || !reach[p_.at(fc, fr)]) continue;
                std::vector<Block> nbks = blocks;
                const bool solves = p_.triggers[t].effect(nbks);
                out.push_back({nbks, c, {-1 - int(t), d}, solves, 1});
                break;
            }
        }
        return out;
    }

    template <class N>
    Solution finish(const std::vector<N>& nodes, int last) const {
        std::vector<Move> moves;
        for (int i = last; i > 0; i = nodes[size_t(i)].parent) moves.push_back(nodes[size_t(i)].move);
        std::reverse(moves.begin(), moves.end());
        return play(moves);
    }

    const Puzzle& p_;
};

// The walkable cells of a map file ("collision" layer), minus the warps and slides of its "event" group
// (stepping on one would leave the map or move the player), and the objects and enemies it places.
inline Puzzle mapPuzzle(const std::string& tmxPath, const std::vector<std::string>& ownObjects) {
    Puzzle p;
    auto map = eng::loadTmx(tmxPath);
    if (!map.ok()) return p;
    p.cols = map->width;
    p.rows = map->height;
    const size_t n = size_t(p.cols * p.rows);
    p.walk.assign(n, 0);
    p.floor.assign(n, 0);
    p.unknown.assign(n, 0);
    p.gate.assign(n, 0);
    const eng::TmxLayer* coll = map->layer("collision");
    for (int r = 0; r < p.rows; ++r)
        for (int c = 0; c < p.cols; ++c)
            p.walk[size_t(p.at(c, r))] = p.floor[size_t(p.at(c, r))] = coll->gid(c, r) != 0;
    auto cells = [&](const eng::TmxObject& o, auto f) {
        const int px = 64;
        const int x = std::stoi(o.at("x")), y = std::stoi(o.at("y"));
        const int w = o.count("width") ? std::stoi(o.at("width")) : px,
                  h = o.count("height") ? std::stoi(o.at("height")) : px;
        for (int cy = y / px; cy < (y + h) / px; ++cy)
            for (int cx = x / px; cx < (x + w) / px; ++cx) f(cx, p.rows - 1 - cy);
    };
    for (const eng::TmxObjectGroup& g : map->groups) {
        for (const eng::TmxObject& o : g.objects) {
            const std::string name = o.count("name") ? o.at("name") : "";
            if (g.name == "event") {
                if (name == "warp" || name.ends_with("_slide"))
                    cells(o, [&](int c, int r) { p.walk[size_t(p.at(c, r))] = 0; });
            } else if (g.name == "object" || g.name == "enemy") {
                if (std::find(ownObjects.begin(), ownObjects.end(), name) != ownObjects.end()) continue;
                const bool gate =
                    o.count("param") && (o.at("param").ends_with("_x") || o.at("param").ends_with("_y") ||
                                         o.at("param").ends_with("_ys") || o.at("param") == "green_x2");
                cells(o, [&](int c, int r) {
                    p.unknown[size_t(p.at(c, r))] = 1;
                    p.gate[size_t(p.at(c, r))] = gate;
                });
            }
        }
    }
    return p;
}

// A warp of a map: its cell, where it goes and the entry number it is.
struct Warp {
    Cell cell;
    std::string go;
    int ret;
};

inline std::vector<Warp> warps(const std::string& tmxPath) {
    std::vector<Warp> out;
    auto map = eng::loadTmx(tmxPath);
    if (!map.ok()) return out;
    if (const eng::TmxObjectGroup* g = map->group("event"))
        for (const eng::TmxObject& o : g->objects)
            if (o.count("name") && o.at("name") == "warp")
                out.push_back({{std::stoi(o.at("x")) / 64, map->height - 1 - std::stoi(o.at("y")) / 64},
                               o.at("go"),
                               std::stoi(o.at("return"))});
    return out;
}

// The cell of the first object named `name` in the map's "object" group.
inline std::optional<Cell> objectCell(const std::string& tmxPath, const std::string& name) {
    auto map = eng::loadTmx(tmxPath);
    if (!map.ok()) return std::nullopt;
    if (const eng::TmxObjectGroup* g = map->group("object"))
        for (const eng::TmxObject& o : g->objects)
            if (o.count("name") && o.at("name") == name)
                return Cell{std::stoi(o.at("x")) / 64, map->height - 1 - std::stoi(o.at("y")) / 64};
    return std::nullopt;
}

}  // namespace blocksolver

#include "objects/FitPuzzles.h"

namespace blocksolver {

// A placed block-fitting puzzle of the station as the model sees it: its map, the pieces of its layout
// around its controller, the player at `entry`, and the rules of its controller.
inline Puzzle stationPuzzle(const std::string& tmxPath, const fitpuzzle::Layout& layout, Cell entry) {
    using fitpuzzle::Piece;
    Puzzle p = mapPuzzle(tmxPath, {layout.typeName});
    const std::optional<Cell> ctl = objectCell(tmxPath, layout.typeName);
    if (!ctl || p.cols == 0) return p;
    p.player = entry;
    std::vector<Cell> buttons, resets;
    std::vector<size_t> fits;
    for (const fitpuzzle::Row& r : layout.rows) {
        // Offsets are +y up; the train's centre lies between its two cells.
        const Cell c{ctl->col + int(r.dx), ctl->row - int(r.piece == Piece::Train ? r.dy + 0.5f : r.dy)};
        const size_t i = size_t(p.at(c.col, c.row));
        switch (r.piece) {
            case Piece::Hole:
                p.holes.push_back(c);
                break;
            case Piece::FitBlock:
                fits.push_back(p.blocks.size());
                p.blocks.push_back({c.col, c.row, Kind::Push});
                break;
            case Piece::IceBlock:
                p.blocks.push_back({c.col, c.row, Kind::Ice});
                break;
            case Piece::Train:
                p.blocks.push_back({c.col, c.row, Kind::Train});
                break;
            case Piece::CountBlock:
                p.blocks.push_back({c.col, c.row, Kind::Counted, 2});
                break;
            case Piece::BlueBlock:  // the gate stands raised
                p.walk[i] = p.floor[i] = 0;
                p.gateBlocks.push_back(c);
                break;
            case Piece::Button:
                buttons.push_back(c);
                break;
            case Piece::ResetPlace:
                resets.push_back(c);
                break;
        }
    }
    const std::string type = layout.typeName;
    if (type == "doubleBlockCont") {
        // The player onto one button while the block rests on the other.
        for (size_t b = 0; b < 2; ++b)
            p.triggers.push_back({buttons[b], [other = buttons[1 - b]](std::vector<Block>& bl) {
                                      return bl[0].col == other.col && bl[0].row == other.row;
                                  }});
    } else if (type == "fitBlockCont") {
        p.interchangeable = true;
        p.triggers.push_back({*ctl, [resets](std::vector<Block>& bl) {
                                  for (size_t k = 0; k < bl.size(); ++k)
                                      bl[k] = {resets[k].col, resets[k].row, Kind::Push};
                                  return false;
                              }});
        p.solved = [](const std::vector<Block>& bl) {
            return std::all_of(bl.begin(), bl.end(), [](const Block& b) { return b.locked; });
        };
    } else if (type == "hachiBlockCont") {
        // Standing on the button opens the gate only while standing there: of no use to reach the train.
        p.walk[size_t(p.at(buttons[0].col, buttons[0].row))] = 0;
        p.solved = [button = buttons[0]](const std::vector<Block>& bl) {
            for (const Block& b : bl)
                if (b.kind == Kind::Train) return b.row == button.row;
            return false;
        };
    } else {
        p.interchangeable = true;
        p.solved = [](const std::vector<Block>& bl) {
            return std::all_of(bl.begin(), bl.end(), [](const Block& b) { return b.locked; });
        };
    }
    return p;
}

}  // namespace blocksolver
