// Command channel: logging and recording of every command, and the headless host's answers.
#include "host/host_channel.h"

#include "engine/engine.h"

namespace host {

HostChannel::~HostChannel() {
    *self_ = nullptr;
}

void HostChannel::attach() {
    // The engine may outlive its host (tests run one after another): a hook of a host that is gone logs only.
    eng::device().setMessageBoxHook([self = self_](const std::string& t, const std::string& m) {
        if (*self)
            (*self)->receive(t, m);
        else
            eng::device().log("host: gone; dropped " + t);
    });
}

void HostChannel::receive(const std::string& title, const std::string& message) {
    eng::device().log("host: " + title + (message.empty() ? "" : " \"" + message + "\""));
    HostCommand c{title, message};
    sent_.push_back(c);
    handle(c);  // a copy: answering may send further commands
}

void HeadlessHost::handle(const HostCommand& c) {
    // The game waits for this answer inside the call; everything else is answered by the script.
    if (c.title == "checkApp" && entries_.checkAppInstall) entries_.checkAppInstall(installAnswer_);
}

}  // namespace host
