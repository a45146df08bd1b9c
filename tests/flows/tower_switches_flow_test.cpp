// The tower's four light switches pressed in the story's order, floor by floor: each floor scrambles the keys
// by its mode until its switch is pressed, so the walk to the switch is keyed through the remap; the last
// press lowers the 2F gate.
#include <gtest/gtest.h>

#include "flows/puzzles_flow.h"

using flows::ScriptRun;
using namespace flows::puzzles;

namespace {

struct Floor {
    const char* code;
    const char* entry;   // where the stairs from the floor below bring the player in
    int switchNo;        // the event switch of its light switch
    int mode;            // its key remap
    const char* object;  // the switch's type name
};
constexpr Floor kFloors[] = {{"9003", "900318", 52, 1, "hikariSwtb2"},
                             {"9002", "900232", 53, 2, "hikariSwtb1"},
                             {"9001", "900131", 54, 3, "hikariSwt1f"},
                             {"9000", "900030", 55, 4, "hikariSwt2f"}};

// Which way each key walks in each mode (up, down, left, right), as the game remaps them.
const char* const kRemap[5][4] = {{"up", "down", "left", "right"},
                                  {"up", "down", "right", "left"},
                                  {"down", "up", "right", "left"},
                                  {"right", "left", "up", "down"},
                                  {"right", "up", "down", "left"}};
const char* const kKeys[4] = {"up", "down", "left", "right"};

// The key that walks the player `way` in `mode`.
std::string keyFor(const std::string& way, int mode) {
    for (int k = 0; k < 4; ++k)
        if (way == kRemap[mode][k]) return kKeys[k];
    return "";
}

}  // namespace

TEST(TowerSwitchesFlow, EachFloorsKeysAreRemappedUntilItsSwitchIsPressed) {
    std::vector<int> pressed;
    for (const Floor& f : kFloors) {
        SCOPED_TRACE(f.code);
        const eng::TmxMap map = flows::walking::loadMap(f.code);
        const auto from = flows::walking::warpCell(map, "return", std::string(f.entry).substr(4));
        const auto to = flows::walking::objectCell(map, f.object);
        const std::vector<std::string> ways = flows::walking::route(map, from, to);
        ASSERT_FALSE(ways.empty());
        std::vector<std::string> keys;
        for (const std::string& w : ways) keys.push_back(keyFor(w, f.mode));
        ScriptRun run;
        withSave(run, [&](GameManager& g) {
            for (int n : {0, 7, 10}) g.setEvSwitch(n, 1);
            for (int n : pressed) g.setEvSwitch(n, 1);
            g.gateway = f.entry;
            g.saveGameData();
        });
        // The first key alone, then the rest of the walk onto the switch.
        const std::string script = kIntoGame + "dump entered.json\n" + steps({keys.front()}) +
                                   "dump first.json\n" + steps({keys.begin() + 1, keys.end()}) +
                                   "frames 110\ndump pressed.json\n" + steps({"up"}) + "dump after.json\n";
        ASSERT_EQ(run.run(script), 0) << run.err();

        const host::Json entered = run.dump("entered.json");
        EXPECT_EQ(game(entered).find("player")->find("fakeKeyMode")->asInt(), f.mode);
        const host::Json first = run.dump("first.json");
        const int dx = ways.front() == "right" ? 32 : ways.front() == "left" ? -32 : 0;
        const int dy = ways.front() == "up" ? 32 : ways.front() == "down" ? -32 : 0;
        EXPECT_EQ(game(first).find("player")->find("x")->asReal(), from.col * 32 + 16 + dx)
            << "key " << keys.front() << " walks " << ways.front();
        EXPECT_EQ(game(first).find("player")->find("y")->asReal(), from.row * 32 + 16 + dy);

        const host::Json done = run.dump("pressed.json");
        EXPECT_EQ(game(done).find("player")->find("x")->asReal(), to.col * 32 + 16);
        EXPECT_EQ(game(done).find("player")->find("y")->asReal(), to.row * 32 + 16);
        EXPECT_EQ(game(done).find("player")->find("fakeKeyMode")->asInt(), 0);
        EXPECT_EQ(eventSwitch(done, f.switchNo), 1);
        const bool last = pressed.size() == 3;
        EXPECT_EQ(flows::has(flows::strings(done, "sounds"), "success.wav"), last);
        if (last) {
            int lowered = 0;
            for (const host::Json& o : game(done).find("objects")->items())
                lowered += o.find("class")->asString() == "BlueBlock" && o.find("collision")->asInt() == 0;
            EXPECT_EQ(lowered, 5) << "the gate to the west hall";
        }
        // Keys are plain again: up walks up.
        const host::Json after = run.dump("after.json");
        EXPECT_EQ(game(after).find("player")->find("y")->asReal(), to.row * 32 + 16 + 32);
        pressed.push_back(f.switchNo);
    }
}

TEST(TowerSwitchesFlow, ARemapEndsWithItsFloorAndComesBackWithIt) {
    // B2 unpressed: up its stairs to B1 (its own remap), and back down to B2 (B2's again).
    const eng::TmxMap b2 = flows::walking::loadMap("9003");
    const auto from = flows::walking::warpCell(b2, "return", "18");
    const auto stairs = flows::walking::warpCell(b2, "return", "32");
    std::vector<std::string> keys;
    for (const std::string& w : flows::walking::route(b2, from, stairs)) keys.push_back(keyFor(w, 1));
    const eng::TmxMap b1 = flows::walking::loadMap("9002");
    const auto arrival = flows::walking::warpCell(b1, "return", "32");
    const auto off = flows::walking::offCell(b1, arrival);
    const std::string offWay = off.col < arrival.col   ? "left"
                               : off.col > arrival.col ? "right"
                               : off.row < arrival.row ? "down"
                                                       : "up";
    const std::string backWay = offWay == "left"    ? "right"
                                : offWay == "right" ? "left"
                                : offWay == "up"    ? "down"
                                                    : "up";
    ScriptRun run;
    saveAt(run, "900318", {});
    const std::string script = kIntoGame + steps(keys) + "frames 200\ndump b1.json\n" +
                               steps({keyFor(offWay, 2), keyFor(backWay, 2)}) + "frames 200\ndump b2.json\n";
    ASSERT_EQ(run.run(script), 0) << run.err();
    const host::Json up = run.dump("b1.json");
    EXPECT_EQ(game(up).find("map")->find("code")->asString(), "9002");
    EXPECT_EQ(game(up).find("player")->find("fakeKeyMode")->asInt(), 2);
    const host::Json down = run.dump("b2.json");
    EXPECT_EQ(game(down).find("map")->find("code")->asString(), "9003");
    EXPECT_EQ(game(down).find("player")->find("fakeKeyMode")->asInt(), 1);
}
