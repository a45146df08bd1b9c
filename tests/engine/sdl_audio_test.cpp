// The SDL_mixer audio backend: the silent fallback without a device, and real decoding and playing on the
// dummy driver.
#include "engine/sdl/sdl_audio.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "data_util.h"
#include "engine/engine.h"

namespace eng {
namespace {

// Sets an environment variable for one scope.
struct ScopedEnv {
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (old_.empty())
            unsetenv(name_);
        else
            setenv(name_, old_.c_str(), 1);
    }
    const char* name_;
    std::string old_;
};

// A tenth of a second of 8-bit mono square wave at 8 kHz.
std::string tinyWav() {
    const uint32_t samples = 800;
    std::string body;
    for (uint32_t i = 0; i < samples; ++i) body += char((i / 20) % 2 ? 0xC0 : 0x40);
    auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    return "RIFF" + u32(36 + samples) + "WAVE" + "fmt " + u32(16) + u16(1) + u16(1) + u32(8000) + u32(8000) +
           u16(1) + u16(8) + "data" + u32(samples) + body;
}

class SdlAudio : public ::testing::Test {
  protected:
    void SetUp() override {
        resetEngine();
        device().setQuiet(true);
        dir_.write("beep.wav", tinyWav());
        dir_.write("broken.wav", "RIFF....WAVEnot really");
    }
    void TearDown() override { resetEngine(); }
    std::string path(const std::string& name) const { return dir_.file(name); }
    testutil::TempDir dir_;
};

TEST_F(SdlAudio, NoDeviceFallsBackToSilence) {
    ScopedEnv env("SDL_AUDIODRIVER", "no-such-driver");
    auto audio = makeSdlAudio();
    ASSERT_TRUE(audio);
    EXPECT_TRUE(dynamic_cast<NullAudioBackend*>(audio.get()));
    audio->playEffect(path("beep.wav"));  // silently nothing
    std::vector<std::string> log = device().recentLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("no audio device"), std::string::npos) << log[0];
}

TEST_F(SdlAudio, EffectsDecodeOnceAndPlay) {
    ScopedEnv env("SDL_AUDIODRIVER", "dummy");
    auto audio = makeSdlAudio();
    auto* sdl = dynamic_cast<SdlAudioBackend*>(audio.get());
    ASSERT_TRUE(sdl);
    sdl->preloadEffect(path("beep.wav"));
    EXPECT_TRUE(sdl->hasEffect(path("beep.wav")));
    sdl->playEffect(path("beep.wav"));
    EXPECT_EQ(Mix_Playing(-1), 1);

    // Unreadable and missing files, and a named pipe (never waited on), are remembered as bad and never
    // crash a play.
    ASSERT_EQ(mkfifo(path("pipe.wav").c_str(), 0600), 0);
    for (const char* bad : {"broken.wav", "missing.wav", "pipe.wav"}) {
        sdl->preloadEffect(path(bad));
        sdl->playEffect(path(bad));
        EXPECT_FALSE(sdl->hasEffect(path(bad))) << bad;
    }
    EXPECT_EQ(device().recentLog().size(), 3u);  // one line a bad file, however often it is asked for
    EXPECT_NE(device().recentLog().back().find("pipe.wav\": not a regular file"), std::string::npos);
    sdl->playMusic(path("pipe.wav"), true);
    EXPECT_NE(device().recentLog().back().find("cannot load music"), std::string::npos);
    EXPECT_LE(Mix_Playing(-1), 1);
}

TEST_F(SdlAudio, MusicLoopsPausesResumesAndStops) {
    ScopedEnv env("SDL_AUDIODRIVER", "dummy");
    auto audio = makeSdlAudio();
    ASSERT_TRUE(dynamic_cast<SdlAudioBackend*>(audio.get()));
    audio->playMusic(path("beep.wav"), true);
    EXPECT_TRUE(Mix_PlayingMusic());
    audio->pauseMusic();
    EXPECT_TRUE(Mix_PausedMusic());
    audio->resumeMusic();
    EXPECT_FALSE(Mix_PausedMusic());
    audio->stopMusic();
    EXPECT_FALSE(Mix_PlayingMusic());
    // A track that will not load leaves the music off, and asking again is harmless.
    audio->playMusic(path("missing.mp3"), false);
    audio->playMusic(path("missing.mp3"), false);
    EXPECT_FALSE(Mix_PlayingMusic());
    audio->resumeMusic();
    audio->stopMusic();
}

}  // namespace
}  // namespace eng
