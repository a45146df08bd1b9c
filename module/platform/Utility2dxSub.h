// The house ad's question to the host whether one of the maker's other apps is installed.
#pragma once

#include <string>

class Utility2dxSub {
  public:
    // Asks the host ("checkApp"), which answers through checkAppInstall during the call. No answer counts as
    // not installed and logs an assertion line.
    static bool checkInstalled(const std::string& appId);
};
