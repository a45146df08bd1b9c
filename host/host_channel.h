// The host's side of the message-box command channel and the native entry points it answers through.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace host {

struct MapStart;

// The game's entry points as the host sees them; the executable binds them to the module, tests to fakes.
struct NativeEntries {
    std::function<void(int, int)> init;  // start entry: the drawing surface in pixels
    std::function<void()> exitGame;
    std::function<void()> takeReword;
    std::function<void(int)> setMovieError;
    std::function<void(int)> checkAppInstall;
    std::function<void(int)> jniSetReviewCnt;
    // --start-map: puts the started game on a map; "" or why it cannot. Empty: not offered.
    std::function<std::string(const MapStart&)> startMap;
};

struct HostCommand {
    std::string title, message;
};

// Receives every message-box call: logs it, keeps it for dumps, then lets the concrete host act on it.
class HostChannel {
  public:
    explicit HostChannel(NativeEntries entries) : entries_(std::move(entries)) {}
    virtual ~HostChannel();
    // Routes the engine's message box here (the current engine context).
    void attach();
    void receive(const std::string& title, const std::string& message);
    const std::vector<HostCommand>& sent() const { return sent_; }
    const NativeEntries& entries() const { return entries_; }

  protected:
    virtual void handle(const HostCommand& c) = 0;
    NativeEntries entries_;

  private:
    std::vector<HostCommand> sent_;
    std::shared_ptr<HostChannel*> self_ = std::make_shared<HostChannel*>(this);  // cleared when destroyed
};

// The headless runner's host: records commands; its only answer is the synchronous one "checkApp" needs.
class HeadlessHost : public HostChannel {
  public:
    using HostChannel::HostChannel;
    void setInstallAnswer(int a) { installAnswer_ = a; }

  protected:
    void handle(const HostCommand& c) override;

  private:
    int installAnswer_ = 0;  // what checkApp is told: 0 not installed
};

}  // namespace host
