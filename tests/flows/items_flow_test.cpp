// Tickets and gates on the real station: on the Sorrelby platforms the brown and the yellow-green tickets are
// taken, then on 2F the brown gate opens with the first and the dark-blue gate with the second (they share
// slot 0) on the way down to the Dunhollow platforms; both languages' pick-up windows.
#include <gtest/gtest.h>

#include "flows/game_save.h"
#include "flows/runner_util.h"
#include "flows/station_walk.h"
#include "state/GameManager.h"

using flows::ScriptRun;
using namespace flows::walking;

namespace {

// Closes the pick-up window: its slide in, the tap, its slide out.
const std::string kCloseWindow = "frames 40\ntap 160 100\nframes 40\n";

std::string at(const char* code) {
    return "expect scene == GameSceneLayer\nexpect game.map.code == \"" + std::string(code) + "\"\n";
}

}  // namespace

TEST(ItemsFlow, TwoTicketsOnThePlatformsOpenTheGatesOfTheFloorAbove) {
    const eng::TmxMap platforms = loadMap("2003"), floor = loadMap("2001");
    const Cell arrival = warpCell(platforms, "return", "5"), brown = objectCell(platforms, "br_ticket"),
               yellowGreen = objectCell(platforms, "k_ticket");
    const Cell upstairs = warpCell(floor, "return", "5"), down = warpCell(floor, "go", "200003");
    // The dark-blue gate's lane is a flagger's: walked to on purpose, then down through the gate.
    const Cell lane{down.col, down.row + 2};

    for (const char* lang : {"en", "ja"}) {
        SCOPED_TRACE(lang);
        ScriptRun run;
        flows::withSave(run, [](GameManager& g) {
            for (int sw : {0, 7, 10}) g.setEvSwitch(sw, 1);  // the opening and the camera tours seen
            g.gateway = "200305";
            g.saveGameData();
        });
        const bool ja = std::string(lang) == "ja";
        const std::string script =
            "lang " + std::string(lang) + "\nframes 120\n" + flows::kTapStart + "frames 200\n" + at("2003") +
            walk(route(platforms, arrival, brown)) + "frames 20\nshot brown.png\n" + "expect texts ~ " +
            (ja ? "『茶色の切符』を手に入れた！" : "Got a \"Brown Ticket\" !!") + "\n" + kCloseWindow +
            walk(route(platforms, brown, yellowGreen)) + "frames 20\n" + "expect texts ~ " +
            (ja ? "『黄緑の切符』を手に入れた！" : "Got a \"YellowGreen Ticket\" !!") + "\n" + kCloseWindow +
            "expect state.tickets[0] == 1\nexpect state.tickets[1] == 1\n" +
            walk(route(platforms, yellowGreen, arrival)) + "frames 200\n" + at("2001") +
            walk(route(floor, upstairs, lane)) + "shot gates.png\n" + walk(route(floor, lane, down)) +
            "frames 200\n" + at("2000") + "dump end.json\n";
        ASSERT_EQ(run.run(script), 0) << run.err();
        // Gates keep nothing: the save holds the tickets and the map below.
        flows::withSave(run, [](GameManager& g) {
            EXPECT_EQ(g.gateway, "200003");
            EXPECT_EQ(g.checkTicket(0), 1);
            EXPECT_EQ(g.checkTicket(1), 1);
        });
    }
}
