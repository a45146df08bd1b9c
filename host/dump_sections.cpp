// The game's dump sections: one registration line per section, called once, at the first dump.
#include "host/dump.h"

namespace host {

Json dumpGame();   // host/dump_game.cpp
Json dumpState();  // host/dump_state.cpp

void registerGameDumpSections() {
    registerDumpSection("game", dumpGame);
    registerDumpSection("state", dumpState);
}

}  // namespace host
