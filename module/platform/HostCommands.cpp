// Requests to the host: one message box per command.
#include "engine/engine.h"
#include "state/Utility2dx.h"

namespace {

void send(const char* title, const std::string& message = "") {
    eng::device().messageBox(title, message);
}

}  // namespace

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
