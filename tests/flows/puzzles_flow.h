// Flow-test helper for the puzzles on the station maps: a save standing at a map entry with chosen switches,
// the start of that game from the title, steps as script lines, and questions about the dump's objects.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "flows/game_save.h"
#include "flows/runner_util.h"
#include "flows/station_walk.h"
#include "host/json.h"

namespace flows::puzzles {

using walking::Cell;

// A saved story at `mapNumber`, the opening, its event and the mall's tour seen, and `switches` set to 1.
inline void saveAt(const ScriptRun& run, const std::string& mapNumber, std::initializer_list<int> switches) {
    withSave(run, [&](GameManager& g) {
        for (int n : {0, 7, 10}) g.setEvSwitch(n, 1);
        for (int n : switches) g.setEvSwitch(n, 1);
        g.gateway = mapNumber;
        g.saveGameData();
    });
}

// From the title into the saved game.
inline const std::string kIntoGame = "frames 120\n" + kTapStart + "frames 200\n";

// Key names of the codes 1 up, 2 down, 3 left, 4 right.
inline std::vector<std::string> keyNames(const std::vector<int>& codes) {
    static const char* const kNames[5] = {"", "up", "down", "left", "right"};
    std::vector<std::string> out;
    for (int k : codes) out.push_back(kNames[k]);
    return out;
}

// One cell per key, with time for the step and the wait a button holds the player.
inline std::string steps(const std::vector<std::string>& keys, int framesEach = 30) {
    std::string script;
    for (const std::string& k : keys)
        script +=
            "key " + k + " on\nframes 1\nkey " + k + " off\nframes " + std::to_string(framesEach - 1) + "\n";
    return script;
}

// The centre, in points, of cell (col, row from the top) on a map `rows` high.
inline std::pair<double, double> pointOf(int col, int rowFromTop, int rows) {
    return {col * 32 + 16.0, (rows - 1 - rowFromTop) * 32 + 16.0};
}

// The dump's objects of `cls` standing on cell (col, row from the top).
inline std::vector<const host::Json*> objectsAt(const host::Json& dump, const std::string& cls, int col,
                                                int rowFromTop) {
    std::vector<const host::Json*> out;
    const host::Json* game = dump.find("game");
    if (!game) return out;
    const int rows = game->find("map")->find("rows")->asInt();
    const auto [x, y] = pointOf(col, rowFromTop, rows);
    for (const host::Json& o : game->find("objects")->items())
        if (o.find("class")->asString() == cls && o.find("x")->asReal() == x && o.find("y")->asReal() == y)
            out.push_back(&o);
    return out;
}

inline int eventSwitch(const host::Json& dump, int n) {
    return dump.find("state")->find("eventSwitches")->items()[size_t(n)].asInt();
}

inline const host::Json& game(const host::Json& dump) {
    return *dump.find("game");
}

}  // namespace flows::puzzles
