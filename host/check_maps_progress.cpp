// Map checker: the story walked over every map at once. Warps are doors, not floor: stepping onto one puts
// the player on the other side's stairs, which are left only by stepping off them. What blocks a cell
// depends on what the story has given so far (mapstory::blockersOf).
#include "host/check_maps_progress.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <optional>
#include <set>
#include <vector>

#include "host/check_maps_cells.h"
#include "host/check_maps_rules.h"
#include "host/check_maps_story.h"

namespace {

using mapcells::field;
using mapcells::inside;
using mapcells::Spot;
using mapstory::Opens;

struct State {
    std::set<int> switches, tickets;
    int sword = 0;
    std::set<std::string> solved;

    bool holds(const Opens& o) const {
        bool h = false;
        switch (o.kind) {
            case Opens::Never:
                break;
            case Opens::Switch:
                h = switches.count(o.n) != 0;
                break;
            case Opens::Ticket:
                h = tickets.count(o.n) != 0;
                break;
            case Opens::Sword:
                h = sword >= o.n;
                break;
            case Opens::Solved:
                h = solved.count(o.type) != 0;
                break;
        }
        return o.inverse ? !h : h;
    }

    void add(const mapstory::Gains& g) {
        switches.insert(g.switches.begin(), g.switches.end());
        tickets.insert(g.tickets.begin(), g.tickets.end());
        sword = std::max(sword, g.sword);
        solved.insert(g.solves.begin(), g.solves.end());
    }
};

struct Node {
    int map, cell;
};

// A cell that takes the player elsewhere: a warp, or an object such as the crack.
struct Door {
    Node to;
    Opens when;         // Opens::Never with inverse: always
    std::string entry;  // the warp's entry number, "" for an object
};

// What a flood has found at a cell.
enum Mark : uint8_t {
    kSeen = 1,        // walked on
    kArrived = 2,     // arrived on (stairs)
    kFromStairs = 4,  // a door stepped onto from stairs just arrived on
    kFromFloor = 8,   // a door stepped onto from the floor
};

// One cell of a map as the walk knows it: what stands there, and what the floods have found.
struct Cell {
    bool floor = false;  // walkable, before anything on it is counted
    std::vector<Opens> blockers;
    uint8_t now = 0;   // marks of the current step's flood
    uint8_t ever = 0;  // every mark any flood of the story has set
};

struct Area {
    std::string code;
    const eng::TmxMap* map;
    std::vector<Cell> cells;
    std::map<int, Door> doors;         // by cell
    std::map<int, int> floorSwitches;  // cell -> the switch its press records
    int size() const { return map->width * map->height; }
    int cellOf(Spot s) const { return s.row * map->width + s.col; }
    Spot spotOf(int cell) const { return {cell % map->width, cell / map->width}; }
};

class Walk {
  public:
    Walk(const std::map<std::string, eng::TmxMap>& maps,
         const std::function<void(const std::string&, const std::string&)>& fault)
        : fault_(fault) {
        for (const auto& [code, map] : maps) {
            index_[code] = int(areas_.size());
            areas_.push_back({code, &map, std::vector<Cell>(size_t(map.width * map.height)), {}, {}});
        }
        for (Area& a : areas_) read(a);
    }

    void run() {
        const std::string start = maprules::codeEntries().front();
        auto s = arrival(start);
        if (!s) return;  // the checker reports the missing start point
        State state;
        // Each step is walked to from where the last one left the player: a one-way drop (the crack) leaves
        // behind what lies above it, so the way back up must be there.
        Node from = *s;
        for (const mapstory::Step& step : mapstory::steps()) {
            flood(state, step.name, from);
            reportStep(step);
            state.add(step.gains);
            from = placeAfter(step, state).value_or(from);
        }
        reportStairs(state);
    }

  private:
    Cell& cellAt(const Node& n) { return areas_[size_t(n.map)].cells[size_t(n.cell)]; }

    // The cell a six-digit map number puts the player on.
    std::optional<Node> arrival(const std::string& number) const {
        auto it = index_.find(number.substr(0, 4));
        if (it == index_.end()) return std::nullopt;
        const Area& a = areas_[size_t(it->second)];
        const eng::TmxObjectGroup* events = a.map->group("event");
        if (!events) return std::nullopt;
        const std::string entry = std::to_string(std::stoi(number.substr(4)));
        for (const eng::TmxObject& o : events->objects)
            if (field(o, "name") == "warp" && field(o, "return") == entry) {
                const Spot s = mapcells::spotOf(*a.map, o);
                if (!inside(*a.map, s)) break;
                return Node{it->second, a.cellOf(s)};
            }
        return std::nullopt;
    }

    void read(Area& a) {
        const eng::TmxMap& map = *a.map;
        for (int cell = 0; cell < a.size(); ++cell) {
            const Spot s = a.spotOf(cell);
            a.cells[size_t(cell)].floor = mapcells::walkable(map, s.col, s.row);
        }
        for (const char* group : {"object", "enemy"}) {
            const eng::TmxObjectGroup* g = map.group(group);
            if (!g) continue;
            for (const eng::TmxObject& o : g->objects) {
                const std::string name = field(o, "name");
                const Spot s = mapcells::spotOf(map, o);
                for (const mapstory::Blocker& b : mapstory::blockersOf(group, name, field(o, "param"))) {
                    const Spot c{s.col + b.dx, s.row - b.dy};
                    if (inside(map, c)) a.cells[size_t(a.cellOf(c))].blockers.push_back(b.opens);
                }
                const int sw = mapstory::floorSwitchOf(name);
                if (sw >= 0 && inside(map, s)) a.floorSwitches[a.cellOf(s)] = sw;
                for (const maprules::CodeLink& link : maprules::codeLinks())
                    if (name == link.object && inside(map, s))
                        if (auto to = arrival(link.mapNumber))
                            a.doors[a.cellOf(s)] = {*to, mapstory::linkOpens(name), ""};
            }
        }
        if (const eng::TmxObjectGroup* events = map.group("event"))
            for (const eng::TmxObject& o : events->objects) {
                const Spot s = mapcells::spotOf(map, o);
                const std::string go = field(o, "go");
                if (field(o, "name") != "warp" || go == "0" || go.size() != 6 || !inside(map, s)) continue;
                if (auto to = arrival(go))
                    a.doors[a.cellOf(s)] = {*to, Opens{Opens::Never, 0, {}, true}, field(o, "return")};
            }
    }

    bool open(const State& state, const Area& a, Spot s) const {
        if (!inside(*a.map, s)) return false;
        const Cell& cell = a.cells[size_t(a.cellOf(s))];
        if (!cell.floor) return false;
        for (const Opens& o : cell.blockers)
            if (!state.holds(o)) return false;
        return true;
    }

    bool isStairs(const Node& n) const {
        const Area& a = areas_[size_t(n.map)];
        auto d = a.doors.find(n.cell);
        return d != a.doors.end() && !d->second.entry.empty();
    }

    // Where the player stands once `step` is done: its cell, or where that cell takes them.
    std::optional<Node> placeAfter(const mapstory::Step& step, const State& state) const {
        auto it = index_.find(step.map);
        if (it == index_.end()) return std::nullopt;
        const Area& a = areas_[size_t(it->second)];
        const Spot s{step.col, step.row};
        if (!inside(*a.map, s)) return std::nullopt;
        const Node here{it->second, a.cellOf(s)};
        auto door = a.doors.find(here.cell);
        if (door != a.doors.end() && door->second.entry.empty() && state.holds(door->second.when))
            return door->second.to;
        return here;
    }

    // Everything the player can reach from `from` in `state`, pressing every floor switch on the way. A press
    // can raise blocks as well as lower them (the blue pieces of blockSwt7002), so each round floods again
    // from `from` rather than on from the cells the press opened.
    void flood(State& state, const char* stepName, const Node& from) {
        for (;;) {
            floodOnce(state, stepName, from);
            bool pressed = false;
            for (const Area& a : areas_)
                for (const auto& [cell, sw] : a.floorSwitches)
                    if ((a.cells[size_t(cell)].now & kSeen) && state.switches.insert(sw).second)
                        pressed = true;
            if (!pressed) break;
        }
        for (Area& a : areas_)
            for (Cell& c : a.cells) c.ever |= c.now;
    }

    void floodOnce(const State& state, const char* stepName, const Node& from) {
        for (Area& a : areas_)
            for (Cell& c : a.cells) c.now = 0;
        std::deque<Node> todo;
        auto reach = [&](const Node& n) {
            const Mark mark = isStairs(n) ? kArrived : kSeen;
            Cell& c = cellAt(n);
            if (c.now & mark) return;
            c.now |= mark;
            todo.push_back(n);
        };
        reach(from);
        while (!todo.empty()) {
            const Node n = todo.front();
            todo.pop_front();
            const Area& a = areas_[size_t(n.map)];
            const Spot s = a.spotOf(n.cell);
            const bool arrived = cellAt(n).now & kArrived;
            bool stepsOff = false;
            for (const Spot& d : mapcells::kSteps) {
                const Spot t{s.col + d.col, s.row + d.row};
                if (!open(state, a, t)) continue;
                stepsOff = true;
                const int cell = a.cellOf(t);
                auto door = a.doors.find(cell);
                if (door != a.doors.end() && state.holds(door->second.when)) {
                    cellAt({n.map, cell}).now |= arrived ? kFromStairs : kFromFloor;
                    reach(door->second.to);
                } else {
                    reach({n.map, cell});
                }
            }
            if (!stepsOff && arrived && stuck_.insert({n.map, n.cell}).second)
                fault_(a.code, "entry " + a.doors.at(n.cell).entry + " at " + mapcells::at(s) +
                                   ": a player arriving there in the story cannot step off (from step \"" +
                                   stepName + "\" on)");
        }
    }

    void reportStep(const mapstory::Step& step) {
        auto it = index_.find(step.map);
        if (it == index_.end()) return;
        const Area& a = areas_[size_t(it->second)];
        const Spot s{step.col, step.row};
        if (inside(*a.map, s) && a.cells[size_t(a.cellOf(s))].now) return;
        std::string where;
        for (const Area& other : areas_)
            if (std::any_of(other.cells.begin(), other.cells.end(),
                            [](const Cell& c) { return c.now & (kSeen | kArrived); }))
                where += (where.empty() ? "" : ", ") + other.code;
        fault_(step.map, "story step \"" + std::string(step.name) + "\": " + mapcells::at(s) +
                             " cannot be reached; the player can be on " + where);
    }

    // Stairs the player comes to only across other stairs: stepped onto only from stairs just arrived on, or
    // in reach only when stairs are taken for floor.
    void reportStairs(const State& state) {
        for (const Area& a : areas_) {
            std::vector<char> near(a.cells.size());
            std::deque<int> todo;
            for (size_t c = 0; c < near.size(); ++c) {
                near[c] = a.cells[c].ever & kSeen;
                if (near[c]) todo.push_back(int(c));
            }
            while (!todo.empty()) {
                const Spot s = a.spotOf(todo.front());
                todo.pop_front();
                for (const Spot& d : mapcells::kSteps) {
                    const Spot t{s.col + d.col, s.row + d.row};
                    if (!open(state, a, t) || near[size_t(a.cellOf(t))]) continue;
                    near[size_t(a.cellOf(t))] = 1;
                    todo.push_back(a.cellOf(t));
                }
            }
            for (const auto& [cell, door] : a.doors) {
                const uint8_t ever = a.cells[size_t(cell)].ever;
                if (!door.entry.empty() && (near[size_t(cell)] || (ever & kFromStairs)) &&
                    !(ever & kFromFloor))
                    fault_(a.code, "warp " + door.entry + " at " + mapcells::at(a.spotOf(cell)) +
                                       " is reached in the story only by passing through other stairs first");
            }
        }
    }

    const std::function<void(const std::string&, const std::string&)>& fault_;
    std::vector<Area> areas_;
    std::map<std::string, int> index_;
    std::set<std::pair<int, int>> stuck_;
};

}  // namespace

void checkProgress(const std::map<std::string, eng::TmxMap>& maps,
                   const std::function<void(const std::string&, const std::string&)>& fault) {
    Walk(maps, fault).run();
}
