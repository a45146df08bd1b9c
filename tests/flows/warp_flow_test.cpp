// Walking the real station through its warps: from the first floor to the overview and on to the floor
// below, each warp through the warp screen, with the music each map asks for.
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <set>

#include "engine/engine.h"
#include "engine/files.h"
#include "engine/tmx.h"
#include "flows/game_save.h"
#include "flows/runner_util.h"
#include "state/GameManager.h"

using flows::ScriptRun;

namespace {

struct Cell {
    int col, row;  // from the bottom left
    auto operator<=>(const Cell&) const = default;
};

const std::string kMaps = std::string(ZARVA_SOURCE_CONTENT) + "/map-2x/";

eng::TmxMap loadMap(const std::string& code) {
    auto map = eng::loadTmx(kMaps + code + ".tmx");
    EXPECT_TRUE(map.ok()) << map.error();
    return map.ok() ? *map : eng::TmxMap{};
}

std::string field(const eng::TmxObject& o, const char* key) {
    auto it = o.find(key);
    return it == o.end() ? "" : it->second;
}

// Every cell an entry covers.
std::vector<Cell> cellsOf(const eng::TmxObject& o) {
    const int col = std::stoi(field(o, "x")) / 64, row = std::stoi(field(o, "y")) / 64;
    const int w = std::max(1, std::stoi(field(o, "width")) / 64),
              h = std::max(1, std::stoi(field(o, "height")) / 64);
    std::vector<Cell> out;
    for (int dy = 0; dy < h; ++dy)
        for (int dx = 0; dx < w; ++dx) out.push_back({col + dx, row + dy});
    return out;
}

// The cell of the "warp" whose attribute `key` is `value`.
Cell warpCell(const eng::TmxMap& map, const char* key, const std::string& value) {
    for (const eng::TmxObject& o : map.group("event")->objects)
        if (field(o, "name") == "warp" && field(o, key) == value) return cellsOf(o).front();
    ADD_FAILURE() << "no warp with " << key << " " << value << " in " << map.file;
    return {0, 0};
}

// The key names of the shortest walk from `from` to `to` over walkable cells, keeping off every event area
// and object but the two ends' own and the gate-name areas, which only show a text.
std::vector<std::string> route(const eng::TmxMap& map, Cell from, Cell to) {
    std::set<Cell> avoid;
    for (const char* group : {"event", "object", "enemy"})
        for (const eng::TmxObject& o : map.group(group)->objects)
            if (field(o, "name") != "message")
                for (Cell c : cellsOf(o)) avoid.insert(c);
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
    for (Cell c = to; c != from; c = cameFrom[c].first) keys.insert(keys.begin(), cameFrom[c].second);
    return keys;
}

// A walkable neighbour of `c` that holds no event area or object.
Cell offCell(const eng::TmxMap& map, Cell c) {
    for (Cell n :
         {Cell{c.col - 1, c.row}, Cell{c.col + 1, c.row}, Cell{c.col, c.row - 1}, Cell{c.col, c.row + 1}})
        if (route(map, c, n).size() == 1) return n;
    ADD_FAILURE() << "no free cell next to (" << c.col << ", " << c.row << ") on " << map.file;
    return c;
}

// One cell per key: pressed for a frame, then the rest of the 16-frame step.
std::string walk(const std::vector<std::string>& keys) {
    std::string script;
    for (const std::string& k : keys) script += "key " + k + " on\nframes 1\nkey " + k + " off\nframes 17\n";
    return script;
}

// A saved story standing on `mapNumber`, the opening and the mall's camera tour already seen.
void saveAt(const ScriptRun& run, const std::string& mapNumber) {
    flows::withSave(run, [&](GameManager& g) {
        g.setEvSwitch(0, 1);
        g.setEvSwitch(7, 1);
        g.setEvSwitch(10, 1);
        g.gateway = mapNumber;
        g.saveGameData();
    });
}

}  // namespace

TEST(WarpFlow, FromTheFirstFloorOverTheOverviewAndBackThenToTheFloorBelow) {
    const eng::TmxMap first = loadMap("3000"), overview = loadMap("0000"), below = loadMap("4000");
    const Cell start = warpCell(first, "return", "50"), toOverview = warpCell(first, "go", "000022");
    const Cell back = warpCell(first, "return", "22"), toBelow = warpCell(first, "go", "400003");
    const Cell onOverview = warpCell(overview, "return", "22"), downstairs = warpCell(below, "return", "3");
    const std::vector<std::string> belowWalk = route(first, back, toBelow);
    ASSERT_FALSE(belowWalk.empty());

    ScriptRun run;
    saveAt(run, "300050");
    auto at = [](const char* code, Cell c) {
        return "expect scene == GameSceneLayer\nexpect game.map.code == \"" + std::string(code) +
               "\"\nexpect game.player.x == " + std::to_string(c.col * 32 + 16) +
               "\nexpect game.player.y == " + std::to_string(c.row * 32 + 16) + "\n";
    };
    // The overview's arrival point is its warp back: stepping off and on again takes it.
    const std::string script =
        "frames 120\n" + flows::kTapStart + "frames 200\n" + at("3000", start) +
        "expect music.file == stage1.mp3\n" + walk(route(first, start, toOverview)) +
        "frames 36\nexpect scene == WarpSceneLayer\nframes 160\n" + at("0000", onOverview) +
        "expect music.file == stage1.mp3\n" +
        walk(route(overview, onOverview, offCell(overview, onOverview))) +
        walk(route(overview, offCell(overview, onOverview), onOverview)) + "frames 200\n" + at("3000", back) +
        walk(belowWalk) + "frames 200\n" + at("4000", downstairs) +
        "expect music.file == stage3.mp3\nexpect music.playing == true\ndump below.json\n";
    ASSERT_EQ(run.run(script), 0) << run.err();
    const host::Json dump = run.dump("below.json");
    EXPECT_EQ(dump.find("game")->find("waitCount")->asInt(), 0);
    // Facing the way the player stepped onto the warp.
    const std::map<std::string, int> facing = {{"up", 2}, {"down", 1}, {"left", 3}, {"right", 4}};
    EXPECT_EQ(dump.find("game")->find("player")->find("direction")->asInt(), facing.at(belowWalk.back()));

    // The save the last map wrote: the way back leads to the first floor's warp, not to the overview.
    flows::withSave(run, [](GameManager& g) {
        EXPECT_EQ(g.gateway, "400003");
        EXPECT_EQ(g.gatewayLast, "300022");
    });
}
