// The host's sound: the engine's audio requests as calls naming the files under their resource root.
#include "engine/phone/host_audio.h"

#include "engine/engine.h"

namespace eng::phone {

namespace {

// Turns each audio request into one SoundCall and passes it straight to the host's callback
// through send(), keeping no playback state of its own. Requests without a file leave the path
// empty and loop false.
class HostAudio : public AudioBackend {
  public:
    explicit HostAudio(std::function<void(const SoundCall&)> host) : host_(std::move(host)) {}
    void preloadEffect(const std::string& path) override { send(SoundCall::PreloadEffect, path); }
    void playEffect(const std::string& path) override { send(SoundCall::PlayEffect, path); }
    void playMusic(const std::string& path, bool loop) override { send(SoundCall::PlayMusic, path, loop); }
    void stopMusic() override { send(SoundCall::StopMusic); }
    void pauseMusic() override { send(SoundCall::PauseMusic); }
    void resumeMusic() override { send(SoundCall::ResumeMusic); }

  private:
    void send(SoundCall::Kind kind, const std::string& path = "", bool loop = false) {
        // An empty callback would throw when called, so the request is dropped instead. The path
        // goes out twice, relative to the resource root and as given; an empty one skips the
        // lookup.
        if (host_) host_({kind, path.empty() ? "" : files().relativeToRoot(path), path, loop});
    }
    std::function<void(const SoundCall&)> host_;
};

}  // namespace

std::unique_ptr<AudioBackend> makeHostAudio(std::function<void(const SoundCall&)> host) {
    return std::make_unique<HostAudio>(std::move(host));
}

}  // namespace eng::phone
