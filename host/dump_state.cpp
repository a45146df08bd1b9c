// The dump's "state" section: every field of the progress state, switches and slots as integers.
//
// null until the progress state exists (the dump never creates it: that would write a save).
//   direct, gateway, gatewayLast, miniMap, guide, starBtn, cGuide, sword      position and settings
//   eventSwitches, tickets, treasures, enterAreas                             [int] by index
//   stars, drops                                                              {key: int}
//   reviewStatus, resetRev, freeMode, enterAtStar, installParam, houseAdShown,
//   rewordMovieError, rewordGranted, lastInterstitialTime                     ints
//   gameScene, titleLayer                                                     true while one is registered
#include <cstdlib>

#include "host/dump.h"
#include "state/GameManager.h"

namespace host {

namespace {

// Saved values are decimal text; anything else reads as 0, as the game reads it.
int number(const std::string& text) {
    return std::atoi(text.c_str());
}

Json numbers(const std::vector<std::string>& values) {
    Json a = Json::array();
    for (const std::string& v : values) a.push(number(v));
    return a;
}

Json numbers(const std::map<std::string, std::string>& values) {
    Json o = Json::object();
    for (const auto& [key, v] : values) o.set(key, number(v));
    return o;
}

}  // namespace

Json dumpState() {
    const GameManager* g = GameManager::existing();
    if (!g) return nullptr;
    Json j = Json::object();
    j.set("direct", g->direct);
    j.set("gateway", g->gateway);
    j.set("gatewayLast", g->gatewayLast);
    j.set("miniMap", g->miniMap.load());
    j.set("guide", g->guide.load());
    j.set("starBtn", g->starBtn);
    j.set("cGuide", g->cGuide);
    j.set("sword", g->sword);
    j.set("eventSwitches", numbers(g->eventSwitches));
    j.set("stars", numbers(g->stars));
    j.set("tickets", numbers(g->tickets));
    j.set("treasures", numbers(g->treasures));
    j.set("drops", numbers(g->drops));
    j.set("enterAreas", numbers(g->enterAreas));
    j.set("reviewStatus", g->reviewStatus.load());
    j.set("resetRev", g->resetRev.load());
    j.set("gameScene", g->gameScene != nullptr);
    j.set("freeMode", g->freeMode);
    j.set("enterAtStar", g->enterAtStar);
    j.set("installParam", g->installParam.load());
    j.set("houseAdShown", g->houseAdShown);
    j.set("rewordMovieError", g->rewordMovieError.load());
    j.set("titleLayer", g->titleLayer != nullptr);
    j.set("rewordGranted", g->rewordGranted.load());
    j.set("lastInterstitialTime", g->lastInterstitialTime);
    return j;
}

}  // namespace host
