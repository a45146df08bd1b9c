// Sound through the phone's host: each request of the engine's audio becomes one call for the host's own
// players, the file named as the resources name it ("sound/stair.wav").
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/audio.h"

namespace eng::phone {

struct SoundCall {
    enum Kind { PreloadEffect, PlayEffect, PlayMusic, StopMusic, PauseMusic, ResumeMusic } kind;
    std::string file;  // under the resource root ("sound/stair.wav"), as an app's assets name it; "" for none
    std::string path;  // where it is: a file, or "<archive>/<entry>"; "" for none
    bool loop = false;  // PlayMusic only
};

// An audio backend handing every request to `host` on the thread that asks (the game's). The engine's
// audio has already found the file (a missing one is one log line there and no call here).
std::unique_ptr<AudioBackend> makeHostAudio(std::function<void(const SoundCall&)> host);

}  // namespace eng::phone
