// SDL2_mixer audio backend: WAV effects decoded once and cached by path, one music track with loop and pause.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/audio.h"

// SDL_mixer's own types, declared here so users of this header need no SDL include path.
struct Mix_Chunk;
struct _Mix_Music;

namespace eng {

class SdlAudioBackend : public AudioBackend {
  public:
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    void preloadEffect(const std::string& path) override;
    void playEffect(const std::string& path) override;
    void playMusic(const std::string& path, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;

    // The effect is decoded and cached.
    bool hasEffect(const std::string& path) const;

  private:
    friend std::unique_ptr<AudioBackend> makeSdlAudio();
    SdlAudioBackend() = default;
    Mix_Chunk* effect(const std::string& path);

    std::map<std::string, Mix_Chunk*> effects_;  // null: the file would not load (logged once)
    _Mix_Music* music_ = nullptr;
    std::set<std::string> badMusic_;  // music files that would not load, logged once each
};

// The mixer on the default audio device; the null backend (one log line) when no device opens.
std::unique_ptr<AudioBackend> makeSdlAudio();

}  // namespace eng
