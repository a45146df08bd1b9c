// The light door of B2 east and the colour puzzle of 3F on their station maps, solved with keys only.
#include "flows/puzzles_flow.h"

#include <gtest/gtest.h>

using flows::ScriptRun;
using flows::walking::Cell;
using flows::walking::route;
using namespace flows::puzzles;

namespace {

// The cell (col, row from the top) on `map`, counted from the bottom as the walks count.
Cell at(const eng::TmxMap& map, int col, int rowFromTop) {
    return {col, map.height - 1 - rowFromTop};
}

}  // namespace

TEST(PuzzlesFlow, TheLightDoorOpensOnceItsLastLampIsLitFromItsSwitch) {
    const eng::TmxMap map = flows::walking::loadMap("5001");
    const Cell entry = flows::walking::warpCell(map, "return", "12");
    const Cell sw = at(map, 6, 6), belowDoor = at(map, 9, 10);
    std::vector<std::string> keys = route(map, entry, sw);
    ScriptRun run;
    // Three lamps lit elsewhere, the rocks of B1 fallen (switch 37), the grave's ghosts stopped.
    saveAt(run, "500112", {33, 34, 36, 37, 45});
    const std::string script = kIntoGame + steps(keys) +
                               "frames 100\ndump pan.json\nframes 300\ndump lit.json\n" +
                               steps({"down", "down", "down", "down", "right", "right", "right"}) +
                               steps({"up"}) + "dump opened.json\n";
    ASSERT_EQ(run.run(script), 0) << run.err();

    const host::Json pan = run.dump("pan.json");
    EXPECT_EQ(eventSwitch(pan, 35), 1);
    EXPECT_EQ(game(pan).find("waitCount")->asInt(), 999);
    EXPECT_EQ(objectsAt(pan, "LightDoor", 9, 9).size(), 1u);
    const host::Json lit = run.dump("lit.json");
    EXPECT_EQ(game(lit).find("waitCount")->asInt(), 0);
    EXPECT_TRUE(flows::has(flows::strings(lit, "sounds"), "success.wav")) << "the fourth lamp";
    const host::Json opened = run.dump("opened.json");
    EXPECT_EQ(game(opened).find("player")->find("y")->asReal(), belowDoor.row * 32 + 16);
    EXPECT_TRUE(objectsAt(opened, "LightDoor", 9, 9).empty());
    EXPECT_EQ(eventSwitch(opened, 70), 1);
}

TEST(PuzzlesFlow, TheColourButtonsSetToWhiteYellowPurpleWhiteDropTheDarkBlueTicketsBox) {
    const eng::TmxMap map = flows::walking::loadMap("1000");
    const Cell entry = flows::walking::warpCell(map, "return", "2");
    ScriptRun run;
    saveAt(run, "100002", {});
    // Button 1 (8, 18) three presses, button 2 (10, 18) four, button 3 (8, 20) four, button 4 (10, 20) none;
    // a press is a step onto the button, the bounces go to a free cell beside it.
    std::string script = kIntoGame + steps(route(map, entry, at(map, 8, 18)));
    script += steps({"down", "up", "down", "up"});
    script += steps({"right", "right"}) + steps({"down", "up", "down", "up", "down", "up"});
    script +=
        steps({"down", "left", "down", "left"}) + steps({"right", "left", "right", "left", "right", "left"});
    script += "frames 110\ndump solved.json\n";
    script += steps({"up", "right", "right", "right", "right", "up", "up", "up"}) + "dump box.json\n";
    ASSERT_EQ(run.run(script), 0) << run.err();

    const host::Json solved = run.dump("solved.json");
    EXPECT_EQ(objectsAt(solved, "Box", 12, 16).size(), 1u);
    const host::Json box = run.dump("box.json");
    EXPECT_EQ(eventSwitch(box, 18), 1) << "opened";
    EXPECT_EQ(box.find("state")->find("tickets")->items()[0].asInt(), 1) << "the dark-blue ticket";
}
