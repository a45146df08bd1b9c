// Language test and the two language-dependent helpers every screen shares (font name, picture name).
#pragma once

#include <string>

class Utility2dx {
  public:
    // True only when the device language is Japanese; read anew at every call.
    static bool isJpn();

    // Requests to the host, each one message box: the command as title, its argument as message.
    // Implemented with the host bridge (platform/HostCommands.cpp).
    static bool saveScreenShot();  // the running scene as "screenshot.jpg" in the writable directory
    static void tweetWithScreenShot(const std::string& text);
    static void showAlertView(const std::string& text);
    static void jumpURL(const std::string& url);
    static void jumpMorvale();
    static void jumpReviewPage();
    static void showIntersAd();
    static void showRewordMovie();
    static void astaVisible();
    static void astaInVisible();
};

// "HiraKakuProN-W6" in Japanese, "Arial-BoldMt" otherwise.
const char* getFontName();
// Pictures carrying words exist twice: the plain name for Japanese, "E_" + name for English.
std::string LocalizedName(const char* name);
