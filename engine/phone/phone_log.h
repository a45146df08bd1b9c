// The phone's log: every engine line to the platform's log and then to the host's own sink.
#pragma once

#include "engine/device.h"

namespace eng::phone {

// Sets on `device` a sink that writes each line to the system log (Android's, tag "ZarvaDungeon"; standard
// error elsewhere) and then hands it to `host` when one is given. Lines a sink logs while it runs (its own
// failure) reach the system log only, so a failing host cannot loop.
void setPlatformLog(Device& device, Device::LogSink host);

}  // namespace eng::phone
