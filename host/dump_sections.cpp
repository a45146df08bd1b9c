// The game's dump sections: one registration line per section, called once before a headless run.
#include "host/dump.h"

namespace host {

void registerGameDumpSections() {
    // e.g. registerDumpSection("state", dumpState); where dumpState() returns a Json value.
}

}  // namespace host
