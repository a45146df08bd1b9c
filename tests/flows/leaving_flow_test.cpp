// What was played on a map is kept however the game is left: a ticket taken on the Sorrelby platforms, then
// the host's exit, the back key, the app sent to the background and killed there, or the title reached by
// the pause button and left; the next start on the same data folder has the ticket, at the map's entry.
#include <gtest/gtest.h>

#include "flows/game_save.h"
#include "flows/runner_util.h"
#include "flows/station_walk.h"
#include "state/GameManager.h"

using flows::ScriptRun;
using namespace flows::walking;

TEST(LeavingFlow, ATicketTakenOnAMapIsKeptByEveryWayOfLeavingTheGame) {
    const eng::TmxMap platforms = loadMap("2003");
    const Cell arrival = warpCell(platforms, "return", "5"), brown = objectCell(platforms, "br_ticket");
    const struct {
        const char* how;
        const char* script;  // after the ticket's window was closed; the run ends after it
    } ways[] = {
        {"the host's exit", "host exit\n"},
        {"the back key", "key back\n"},
        {"killed in the background", "app background\nframes 10\n"},
        {"the title, then its exit",
         "tap 19 499.5\nframes 200\nexpect scene == TitleSceneLayer\nkey back\n"
         "frames 5\nexpect host ~ ExitAd\nhost exit\n"},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        ScriptRun run;
        flows::withSave(run, [](GameManager& g) {
            for (int sw : {0, 7, 10}) g.setEvSwitch(sw, 1);  // the opening and the camera tours seen
            g.gateway = "200305";
            g.saveGameData();
        });
        const std::string script =
            "frames 120\n" + flows::kTapStart + "frames 200\nexpect game.map.code == \"2003\"\n" +
            walk(route(platforms, arrival, brown)) +
            "frames 40\ntap 160 100\nframes 40\nexpect state.tickets[1] == 1\n" + way.script;
        ASSERT_EQ(run.run(script), 0) << run.err();
        flows::withSave(run, [](GameManager& g) {
            EXPECT_EQ(g.checkTicket(1), 1);
            EXPECT_EQ(g.gateway, "200305") << "the entry of the map it was taken on";
        });
    }
}
