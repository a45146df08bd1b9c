// The host's own settings file in the data folder: window size, installed-app answers, page addresses.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace host {

struct HostSettings {
    int windowWidth = 0, windowHeight = 0;  // last window size in screen units; 0 = not known
    bool fullscreen = false;                // F11 / Alt+Enter last left the window in full screen
    std::map<std::string, std::vector<std::string>> keys;     // "keys": action -> key names (InputMap)
    std::vector<std::string> installedApps;                   // app ids that "checkApp" answers as installed
    std::string makerUrl = "https://morvale-games.example/";  // "morvale"
    std::string reviewUrl = "https://morvale-games.example/zarva/review";  // "reviewPage"

    static std::string fileIn(const std::string& dataDir) {
        return dataDir + (dataDir.empty() || dataDir.back() == '/' ? "" : "/") + "host-settings.plist";
    }
    // A missing file gives the defaults; a damaged one is moved aside (path + ".bad") with one log line.
    static HostSettings load(const std::string& path);
    bool save(const std::string& path) const;
};

}  // namespace host
