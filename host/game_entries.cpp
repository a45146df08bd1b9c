// The module's own entry points, bound once for everything that runs the real game.
#include "host/game_entries.h"

#include "host/start_map.h"
#include "platform/NativeEntry.h"

namespace host {

NativeEntries gameEntries() {
    return {nativeInit, exitGame, takeReword, setMovieError, checkAppInstall, jniSetReviewCnt, startOnMap};
}

}  // namespace host
