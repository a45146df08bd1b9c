// SDL2_mixer audio backend: WAV effects decoded once and cached by path, one music track with loop and pause.
#include "engine/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/device.h"
#include "engine/files.h"
#include "engine/sdl/sdl_log.h"

namespace eng {

namespace {

constexpr int kChannels = 16;  // effects that may sound at once

}  // namespace

SdlAudioBackend::~SdlAudioBackend() {
    Mix_HaltChannel(-1);
    stopMusic();
    for (auto& [path, chunk] : effects_)
        if (chunk) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudioBackend::effect(const std::string& path) {
    auto it = effects_.find(path);
    if (it != effects_.end()) return it->second;
    Mix_Chunk* chunk = nullptr;
    // Only a regular file is opened: SDL's open of a named pipe would wait for a writer.
    const bool file = Files::isFile(path);
    if (SDL_RWops* rw = file ? SDL_RWFromFile(path.c_str(), "rb") : nullptr) chunk = Mix_LoadWAV_RW(rw, 1);
    if (!chunk)
        logf("audio: cannot load effect \"%s\": %s", path.c_str(),
             file ? Mix_GetError() : "not a regular file");
    return effects_[path] = chunk;
}

bool SdlAudioBackend::hasEffect(const std::string& path) const {
    auto it = effects_.find(path);
    return it != effects_.end() && it->second;
}

void SdlAudioBackend::preloadEffect(const std::string& path) {
    effect(path);
}

void SdlAudioBackend::playEffect(const std::string& path) {
    // With every channel busy the effect is dropped: a missed click beats a cut-off one.
    if (Mix_Chunk* chunk = effect(path)) Mix_PlayChannel(-1, chunk, 0);
}

void SdlAudioBackend::playMusic(const std::string& path, bool loop) {
    stopMusic();
    const bool file = Files::isFile(path);  // see effect()
    if (file) music_ = Mix_LoadMUS(path.c_str());
    if (!music_) {
        if (badMusic_.insert(path).second)
            logf("audio: cannot load music \"%s\": %s", path.c_str(),
                 file ? Mix_GetError() : "not a regular file");
        return;
    }
    if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0)
        logf("audio: cannot play \"%s\": %s", path.c_str(), Mix_GetError());
}

void SdlAudioBackend::stopMusic() {
    if (!music_) return;
    Mix_HaltMusic();
    Mix_FreeMusic(music_);
    music_ = nullptr;
}

void SdlAudioBackend::pauseMusic() {
    Mix_PauseMusic();
}

void SdlAudioBackend::resumeMusic() {
    Mix_ResumeMusic();
}

std::unique_ptr<AudioBackend> makeSdlAudio() {
    routeSdlLog();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logf("audio: no audio device (%s); playing on silently", SDL_GetError());
        return std::make_unique<NullAudioBackend>();
    }
    Mix_Init(MIX_INIT_MP3);
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        logf("audio: no audio device (%s); playing on silently", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return std::make_unique<NullAudioBackend>();
    }
    Mix_AllocateChannels(kChannels);
    return std::unique_ptr<AudioBackend>(new SdlAudioBackend);
}

}  // namespace eng
