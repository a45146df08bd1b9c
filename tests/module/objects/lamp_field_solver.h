// A breadth-first solver for lamp-button fields on a real map: the player walks cell by cell from an entry
// point, every step onto a lamp toggles it (lamp rules of LampField), and the goal is every lamp lit. Gives
// the shortest walk as key codes (1 up, 2 down, 3 left, 4 right).
#pragma once

#include <cstdlib>
#include <optional>
#include <queue>
#include <set>
#include <string>
#include <vector>

#include "engine/tmx.h"
#include "objects/LampField.h"

namespace solver {

struct Cell {
    int col, row;  // row counted from the bottom, as the game's points are
    bool operator==(const Cell&) const = default;
    auto operator<=>(const Cell&) const = default;
};

// The cell of a map entry (pixels, y from the bottom).
inline Cell cellOf(const eng::TmxObject& o) {
    return {std::atoi(o.at("x").c_str()) / 64, std::atoi(o.at("y").c_str()) / 64};
}

struct Field {
    Cell controller;
    std::vector<Cell> lamps;  // in the layout's order
    std::set<Cell> blocked;   // raised gate blocks, the map's other pieces and the ways off the map
    Cell start;               // where the story brings the player in
};

// The placed field of `layout` on `map` (its controller in the "object" or "planned" group), entered at the
// warp whose "return" is `entry`; none when the map does not hold it.
inline std::optional<Field> placedField(const eng::TmxMap& map, const LampFieldLayout& layout, int entry) {
    std::optional<Field> f;
    for (const char* group : {"object", "planned"})
        if (const eng::TmxObjectGroup* g = map.group(group))
            for (const eng::TmxObject& o : g->objects) {
                auto name = o.find("name");
                if (name != o.end() && name->second == layout.type) f = Field{cellOf(o), {}, {}, {}};
            }
    if (!f) return f;
    // Every other piece of the map is kept off: gates stand solid, and a switch or an item on the way would
    // hold the player or change the story.
    for (const char* group : {"object", "planned"})
        if (const eng::TmxObjectGroup* g = map.group(group))
            for (const eng::TmxObject& o : g->objects)
                if (cellOf(o) != f->controller) f->blocked.insert(cellOf(o));
    for (auto o : layout.lamps) f->lamps.push_back({f->controller.col + o.dx, f->controller.row + o.dy});
    for (auto o : layout.gate) f->blocked.insert({f->controller.col + o.dx, f->controller.row + o.dy});
    if (const eng::TmxObjectGroup* g = map.group("event"))
        for (const eng::TmxObject& o : g->objects)
            if (o.count("name") && o.at("name") == "warp") {
                if (o.count("return") && std::atoi(o.at("return").c_str()) == entry) f->start = cellOf(o);
                // A step onto a way out leaves the map.
                if (o.count("go") && o.at("go") != "0") f->blocked.insert(cellOf(o));
            }
    return f;
}

// The shortest walk that lights every lamp, or none.
inline std::optional<std::vector<int>> solve(const eng::TmxMap& map, const Field& field) {
    const eng::TmxLayer* walk = map.layer("collision");
    if (!walk) return std::nullopt;
    const int cols = map.width, rows = map.height, lamps = int(field.lamps.size());
    auto free = [&](Cell c) {
        return c.col >= 0 && c.col < cols && c.row >= 0 && c.row < rows &&
               walk->gid(c.col, rows - 1 - c.row) != 0 && !field.blocked.count(c);
    };
    auto lampAt = [&](Cell c) {
        for (int i = 0; i < lamps; ++i)
            if (field.lamps[size_t(i)] == c) return i;
        return -1;
    };
    struct State {
        Cell at;
        uint32_t lit;
    };
    const size_t masks = size_t(1) << lamps;
    auto index = [&](const State& s) {
        return (size_t(s.at.row) * size_t(cols) + size_t(s.at.col)) * masks + s.lit;
    };
    std::vector<int> from(size_t(cols) * size_t(rows) * masks, -1), key(from.size(), 0);
    const State start{field.start, 0};
    std::queue<State> todo;
    todo.push(start);
    from[index(start)] = int(index(start));
    const Cell steps[5] = {{0, 0}, {0, 1}, {0, -1}, {-1, 0}, {1, 0}};
    while (!todo.empty()) {
        const State s = todo.front();
        todo.pop();
        if (lamps > 0 && s.lit == masks - 1) {
            std::vector<int> path;
            for (size_t i = index(s); from[i] != int(i); i = size_t(from[i]))
                path.insert(path.begin(), key[i]);
            return path;
        }
        for (int k = 1; k <= 4; ++k) {
            const Cell next{s.at.col + steps[k].col, s.at.row + steps[k].row};
            if (!free(next)) continue;
            LampField lit(lamps);
            for (int i = 0; i < lamps; ++i)
                if ((s.lit >> i) & 1u) lit.press(i);
            lit.press(lampAt(next));
            const State n{next, lit.litBits()};
            const size_t ni = index(n);
            if (from[ni] != -1) continue;
            from[ni] = int(index(s));
            key[ni] = k;
            todo.push(n);
        }
    }
    return std::nullopt;
}

}  // namespace solver
