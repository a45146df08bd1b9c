// Audio: sound effects and background music by file name, with a record of every request for dumps and tests.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace eng {

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    virtual void preloadEffect(const std::string& path) = 0;
    virtual void playEffect(const std::string& path) = 0;
    virtual void playMusic(const std::string& path, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
};

class NullAudioBackend : public AudioBackend {
  public:
    void preloadEffect(const std::string&) override {}
    void playEffect(const std::string&) override {}
    void playMusic(const std::string&, bool) override {}
    void stopMusic() override {}
    void pauseMusic() override {}
    void resumeMusic() override {}
};

// What the game calls. Names are resolved through the search paths; a missing file is silent (one log line).
class Audio {
  public:
    Audio();
    void setBackend(std::unique_ptr<AudioBackend> b);
    void setMuted(bool m) { muted_ = m; }

    void preloadEffect(const std::string& name);
    void playEffect(const std::string& name);
    void playMusic(const std::string& name, bool loop);
    void stopMusic();
    void pauseMusic();
    void resumeMusic();
    bool isMusicPlaying() const { return musicPlaying_ && !musicPaused_; }

    // The record: every effect played (by the name asked), and the music's state.
    const std::vector<std::string>& effectsPlayed() const { return played_; }
    const std::vector<std::string>& effectsPreloaded() const { return preloaded_; }
    const std::string& musicFile() const { return musicFile_; }
    bool musicLoop() const { return musicLoop_; }

  private:
    std::unique_ptr<AudioBackend> backend_;
    bool muted_ = false;
    std::vector<std::string> played_, preloaded_;
    std::string musicFile_;
    bool musicLoop_ = false, musicPlaying_ = false, musicPaused_ = false;
};

}  // namespace eng
