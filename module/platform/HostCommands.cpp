// Requests to the host: one message box per command, and the screenshot handed to the share sheet.
#include <cstdio>

#include "engine/director.h"
#include "engine/engine.h"
#include "engine/image.h"
#include "engine/soft_render.h"
#include "state/Utility2dx.h"

namespace {

constexpr const char* kScreenShotFile = "screenshot.jpg";

void send(const char* title, const std::string& message = "") {
    eng::device().messageBox(title, message);
}

}  // namespace

bool Utility2dx::saveScreenShot() {
    const std::string path = eng::files().writableDir() + kScreenShotFile;
    eng::Status saved = eng::saveJpeg(eng::captureFrame(eng::engine().director()), path);
    if (saved) return true;
    eng::logf("screenshot not saved: %s", saved.error.c_str());
    // An older picture must not be shared in its place.
    std::remove(path.c_str());
    return false;
}

void Utility2dx::tweetWithScreenShot(const std::string& text) {
    saveScreenShot();
    // The writable directory ends in "/": the file name follows it directly.
    send("screenShot", eng::files().writableDir() + kScreenShotFile + "@" + text);
}

void Utility2dx::showAlertView(const std::string& text) {
    send("alert", text);
}
// The host checks the URL before opening it.
void Utility2dx::jumpURL(const std::string& url) {
    send("jumpUrl", url);
}
void Utility2dx::jumpMorvale() {
    send("morvale");
}
void Utility2dx::jumpReviewPage() {
    send("reviewPage");
}
void Utility2dx::showIntersAd() {
    send("showIntersAd");
}
void Utility2dx::showRewordMovie() {
    send("showRewordMovie");
}
void Utility2dx::astaVisible() {
    send("astaVisible");
}
void Utility2dx::astaInVisible() {
    send("astaInVisible");
}
