// The game's dump sections: one registration line per section, called once, at the first dump.
#include "host/dump.h"

namespace host {

Json dumpGame();  // host/dump_game.cpp

void registerGameDumpSections() {
    registerDumpSection("game", dumpGame);
    // e.g. registerDumpSection("state", dumpState); where dumpState() returns a Json value.
}

}  // namespace host
