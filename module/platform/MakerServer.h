// The maker's web server: the house ad's settings and pictures, the privacy page and the share link. A
// command-line choice, else the settings key "MAKER_SERVER", else the maker's own files shipped with the
// game (a file:// address), so everything works on a machine with no network.
#pragma once

#include <string>

class MakerServer {
  public:
    static constexpr const char* kSettingsKey = "MAKER_SERVER";
    static constexpr const char* kContentFolder = "maker";  // under a resource root

    // The server's address without a trailing "/": http(s)://host[:port][/path] or file:///folder.
    static std::string address();
    // The server followed by `path` (which starts with "/").
    static std::string url(const std::string& path);
    // For this run only, never stored (the command line); empty goes back to the settings.
    static void setOverride(const std::string& server);
    // An ad's address as the remote settings give it, made safe: an http(s) URL is kept; a path on the
    // server ("/appsetting/...", letters, digits and "/._-" only, no "..") is joined to it; anything else
    // (another scheme, a file, a command) is refused with "".
    static std::string adUrl(const std::string& given);
    // True for an address the server setting may take: http(s) with a host, or file:// of a folder.
    static bool isServerAddress(const std::string& server);
};
