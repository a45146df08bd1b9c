// The module's own entry points, bound once for everything that runs the real game.
#pragma once

#include "host/host_channel.h"

namespace host {

// The start entry and the host's answers, as the module defines them.
NativeEntries gameEntries();

}  // namespace host
