// The desktop meaning of every host command: cards in the window, shares on disk, pages in the browser.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "host/host_channel.h"
#include "host/host_settings.h"
#include "host/overlay.h"

namespace host {

class DesktopHost : public HostChannel {
  public:
    using Spawner = std::function<bool(const std::vector<std::string>& argv)>;
    static constexpr long kAdFrames = 180;  // a simulated ad runs 3 s

    DesktopHost(NativeEntries entries, Overlay& overlay, HostSettings settings, std::string dataDir,
                bool videoFails, Spawner spawn);

    // Answers that reach the game between frames, as a phone host's would from its own thread. Each is
    // reported to `record` as the runner's script line that replays it.
    void deliverAnswers(const std::function<void(const std::string& line)>& record);
    // Told the script line of every answer given inside a frame ("checkApp"), so a replay can give it too.
    void setRecord(std::function<void(const std::string& line)> record) { record_ = std::move(record); }
    // The host's "Quit the game?" card; `quit` runs when the player says so.
    void askQuit(std::function<void()> quit);

    // Opens an http(s) address in the browser; anything else is refused with one log line.
    bool openUrl(const std::string& url);
    // Copies the image and writes the text into shares/ of the data folder; the image's new path or "".
    std::string share(const std::string& message);

  protected:
    void handle(const HostCommand& c) override;

  private:
    struct Answer {
        std::string line;  // e.g. "host reward"
        std::function<void()> call;
    };
    void answer(std::string line, std::function<void()> call);
    void info(const std::string& text);
    std::string say(const char* en, const char* ja) const;

    Overlay& overlay_;
    HostSettings settings_;
    std::string dataDir_;
    bool videoFails_;
    Spawner spawn_;
    std::vector<Answer> pending_;
    std::function<void(const std::string&)> record_;
    int recordedInstall_ = 0;  // the checkApp answer a replay gives already (the runner starts at 0)
};

}  // namespace host
