// Flow-test helper: walks on the shipped station maps: their cells, warps, and the shortest walk between two
// cells as the keys a script presses.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/tmx.h"

namespace flows::walking {

struct Cell {
    int col, row;  // from the bottom left
    auto operator<=>(const Cell&) const = default;
};

inline const std::string kMaps = std::string(ZARVA_SOURCE_CONTENT) + "/map-2x/";

inline eng::TmxMap loadMap(const std::string& code) {
    auto map = eng::loadTmx(kMaps + code + ".tmx");
    EXPECT_TRUE(map.ok()) << map.error();
    return map.ok() ? *map : eng::TmxMap{};
}

inline std::string field(const eng::TmxObject& o, const char* key) {
    auto it = o.find(key);
    return it == o.end() ? "" : it->second;
}

// Every cell an entry covers.
inline std::vector<Cell> cellsOf(const eng::TmxObject& o) {
    const int col = std::stoi(field(o, "x")) / 64, row = std::stoi(field(o, "y")) / 64;
    const int w = std::max(1, std::stoi(field(o, "width")) / 64),
              h = std::max(1, std::stoi(field(o, "height")) / 64);
    std::vector<Cell> out;
    for (int dy = 0; dy < h; ++dy)
        for (int dx = 0; dx < w; ++dx) out.push_back({col + dx, row + dy});
    return out;
}

// The cell of the "warp" whose attribute `key` is `value`.
inline Cell warpCell(const eng::TmxMap& map, const char* key, const std::string& value) {
    for (const eng::TmxObject& o : map.group("event")->objects)
        if (field(o, "name") == "warp" && field(o, key) == value) return cellsOf(o).front();
    ADD_FAILURE() << "no warp with " << key << " " << value << " in " << map.file;
    return {0, 0};
}

// The cell of the map's first object named `name`.
inline Cell objectCell(const eng::TmxMap& map, const std::string& name) {
    for (const eng::TmxObject& o : map.group("object")->objects)
        if (field(o, "name") == name) return cellsOf(o).front();
    ADD_FAILURE() << "no " << name << " on " << map.file;
    return {0, 0};
}

// The key names of the shortest walk from `from` to `to` over walkable cells, keeping off every event area
// and object but the two ends' own, the gate-name areas, which only show a text, and the ticket gates (the
// player is to hold their tickets): a step into a gate is pressed twice, once to open it and once to go.
// `alsoAvoid` adds cells the map file does not name, such as the pieces a controller builds.
inline std::vector<std::string> route(const eng::TmxMap& map, Cell from, Cell to,
                                      const std::set<Cell>& alsoAvoid = {}) {
    std::set<Cell> avoid = alsoAvoid, gates;
    for (const char* group : {"event", "object", "enemy"})
        for (const eng::TmxObject& o : map.group(group)->objects) {
            const std::string name = field(o, "name");
            if (name == "message") continue;
            for (Cell c : cellsOf(o))
                (name == "gate" && group == std::string("object") ? gates : avoid).insert(c);
        }
    const eng::TmxLayer* collision = map.layer("collision");
    auto open = [&](Cell c) {
        return c.col >= 0 && c.row >= 0 && c.col < map.width && c.row < map.height &&
               collision->gid(c.col, map.height - 1 - c.row) != 0 && (c == to || !avoid.count(c));
    };
    struct Step {
        int dc, dr;
        const char* key;
    };
    const Step steps[] = {{0, 1, "up"}, {0, -1, "down"}, {-1, 0, "left"}, {1, 0, "right"}};
    std::map<Cell, std::pair<Cell, const char*>> cameFrom;
    std::deque<Cell> queue{from};
    cameFrom[from] = {from, nullptr};
    while (!queue.empty() && !cameFrom.count(to)) {
        const Cell c = queue.front();
        queue.pop_front();
        for (const Step& s : steps) {
            const Cell n{c.col + s.dc, c.row + s.dr};
            if (cameFrom.count(n) || !open(n)) continue;
            cameFrom[n] = {c, s.key};
            queue.push_back(n);
        }
    }
    std::vector<std::string> keys;
    if (!cameFrom.count(to)) {
        ADD_FAILURE() << "no way from (" << from.col << ", " << from.row << ") to (" << to.col << ", "
                      << to.row << ") on " << map.file;
        return keys;
    }
    for (Cell c = to; c != from; c = cameFrom[c].first) {
        keys.insert(keys.begin(), cameFrom[c].second);
        if (gates.count(c)) keys.insert(keys.begin(), cameFrom[c].second);
    }
    return keys;
}

// A walkable neighbour of `c` that holds no event area or object.
inline Cell offCell(const eng::TmxMap& map, Cell c) {
    for (Cell n :
         {Cell{c.col - 1, c.row}, Cell{c.col + 1, c.row}, Cell{c.col, c.row - 1}, Cell{c.col, c.row + 1}})
        if (route(map, c, n).size() == 1) return n;
    ADD_FAILURE() << "no free cell next to (" << c.col << ", " << c.row << ") on " << map.file;
    return c;
}

// One cell per key: pressed for a frame, then the rest of the 16-frame step.
inline std::string walk(const std::vector<std::string>& keys) {
    std::string script;
    for (const std::string& k : keys) script += "key " + k + " on\nframes 1\nkey " + k + " off\nframes 17\n";
    return script;
}

}  // namespace flows::walking
