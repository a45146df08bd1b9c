// Audio facade: keeps the record of every request and forwards resolved files to the backend.
#include "engine/audio.h"

#include "engine/engine.h"

namespace eng {

namespace {
// The full path of a sound, or "" with one log line when no search path has it.
std::string resolve(const std::string& name) {
    std::string path = files().fullPath(name);
    if (path.empty()) device().log("audio: file not found: " + name);
    return path;
}
}  // namespace

Audio::Audio() : backend_(std::make_unique<NullAudioBackend>()) {}

void Audio::setBackend(std::unique_ptr<AudioBackend> b) {
    backend_ = b ? std::move(b) : std::make_unique<NullAudioBackend>();
}

void Audio::preloadEffect(const std::string& name) {
    preloaded_.push_back(name);
    std::string path = resolve(name);
    if (!path.empty()) backend_->preloadEffect(path);
}

void Audio::playEffect(const std::string& name) {
    played_.push_back(name);
    std::string path = resolve(name);
    if (!path.empty() && !muted_) backend_->playEffect(path);
}

void Audio::playMusic(const std::string& name, bool loop) {
    musicFile_ = name;
    musicLoop_ = loop;
    musicPlaying_ = true;
    musicPaused_ = false;
    std::string path = resolve(name);
    if (!path.empty() && !muted_) backend_->playMusic(path, loop);
}

void Audio::stopMusic() {
    musicPlaying_ = false;
    musicPaused_ = false;
    backend_->stopMusic();  // even when muted: silence is what both ask for
}

void Audio::pauseMusic() {
    if (!musicPlaying_) return;
    musicPaused_ = true;
    if (!muted_) backend_->pauseMusic();
}

void Audio::resumeMusic() {
    if (!musicPlaying_) return;
    musicPaused_ = false;
    if (!muted_) backend_->resumeMusic();
}

}  // namespace eng
