// Desktop host commands: one table row per command title.
#include "host/desktop_host.h"

#include <algorithm>
#include <filesystem>

#include "engine/engine.h"
#include "engine/files.h"
#include "host/url.h"

namespace host {

namespace fs = std::filesystem;

// Carries out host commands by title: cards go on the overlay, pages to the browser through the
// spawner, and shares into the data folder. An answer that comes from a card or a simulated video
// is queued by answer and runs only when deliverAnswers is called, so it reaches the game between
// frames; checkApp is the exception and answers inside handle. Card callbacks capture this host
// and the overlay is held by reference, so both must outlive the cards still open.
DesktopHost::DesktopHost(NativeEntries entries, Overlay& overlay, HostSettings settings, std::string dataDir,
                         bool videoFails, Spawner spawn)
    : HostChannel(std::move(entries)),
      overlay_(overlay),
      settings_(std::move(settings)),
      dataDir_(std::move(dataDir)),
      videoFails_(videoFails),
      spawn_(std::move(spawn)) {}

// The callback gets the index of the chosen button, so 0 is Quit and any other value leaves the
// game running.
void DesktopHost::askQuit(std::function<void()> quit) {
    overlay_.push(Card{say("Quit the game?", "ゲームを終了しますか？"),
                       {say("Quit", "終了"), say("Stay", "続ける")},
                       -1,
                       [quit = std::move(quit)](int b) {
                           if (b == 0) quit();
                       }});
}

std::string DesktopHost::say(const char* en, const char* ja) const {
    return eng::device().language() == "ja" ? ja : en;
}

// An empty function is dropped together with its line, so an entry the game did not set is neither
// recorded nor called; invoking an empty std::function would throw.
void DesktopHost::answer(std::string line, std::function<void()> call) {
    if (call) pending_.push_back({std::move(line), std::move(call)});
}

void DesktopHost::deliverAnswers(const std::function<void(const std::string&)>& record) {
    std::vector<Answer> now;
    // The queue is emptied before any call runs, so an answer queued by one of these calls waits
    // for the next delivery and cannot disturb the loop.
    now.swap(pending_);
    for (auto& a : now) {
        // Recorded before the call, so the script keeps this line ahead of anything the call
        // itself causes to be recorded.
        if (record) record(a.line);
        a.call();
    }
}

void DesktopHost::info(const std::string& text) {
    overlay_.push(Card{text, {}, -1, nullptr});
}

bool DesktopHost::openUrl(const std::string& url) {
    if (!isOpenableUrl(url) && !isShippedMakerPage(url)) {
        eng::device().log(
            "host: refused to open \"" + url +
            "\" (only http and https addresses, and the maker's pages shipped with the game, open)");
        return false;
    }
    // The address travels as one element of the argument list, and the result is whatever the
    // spawner reports.
    return spawn_({"xdg-open", url});
}

std::string DesktopHost::share(const std::string& message) {
    // The share text may itself hold "@": the image path is the first prefix that names a file.
    size_t at = message.find('@');
    for (size_t p = at; p != std::string::npos; p = message.find('@', p + 1)) {
        if (eng::Files::isFile(message.substr(0, p))) {
            at = p;
            break;
        }
    }
    if (at == std::string::npos) {
        eng::device().log("host: share without an image path");
        return "";
    }
    const fs::path image = message.substr(0, at);
    const std::string text = message.substr(at + 1);
    std::error_code ec;
    const fs::path dir = fs::path(dataDir_) / "shares";
    fs::create_directories(dir, ec);
    int n = 1;
    // A number must be free for both names: with share-1.png and share-1.txt present, a .jpg share
    // takes 2, because sharing number 1 would overwrite the first note.
    while (fs::exists(dir / ("share-" + std::to_string(n) + image.extension().string()), ec) ||
           fs::exists(dir / ("share-" + std::to_string(n) + ".txt"), ec))
        ++n;
    const fs::path copy = dir / ("share-" + std::to_string(n) + image.extension().string());
    // Without an overwrite option copy_file refuses an existing target; the empty result makes
    // handle show its failure card.
    if (!fs::copy_file(image, copy, ec)) {
        eng::device().log("host: could not copy " + image.string() + " to " + copy.string() + ": " +
                          ec.message());
        return "";
    }
    const fs::path note = dir / ("share-" + std::to_string(n) + ".txt");
    if (auto st = eng::Files::writeAtomic(note.string(), text + "\n"); !st) {
        eng::device().log("host: " + st.error);
    }
    eng::device().log("host: shared picture and text saved as " + copy.string() + " and " + note.string());
    return copy.string();
}

void DesktopHost::handle(const HostCommand& c) {
    const std::string& t = c.title;
    if (t == "alert") {
        info(c.message);
    } else if (t == "screenShot") {
        std::string where = share(c.message);
        info(where.empty() ? say("The picture could not be saved.", "画像を保存できませんでした。")
                           : say("Saved for sharing:\n", "共有用に保存しました：\n") + where);
    } else if (t == "jumpUrl") {
        openUrl(c.message);
    } else if (t == "morvale") {
        openUrl(settings_.makerUrl);
    } else if (t == "reviewPage") {
        openUrl(settings_.reviewUrl);
    } else if (t == "showIntersAd") {
        overlay_.push(Card{say("Advertisement", "広告"), {}, kAdFrames, nullptr});
    } else if (t == "showRewordMovie") {
        if (videoFails_) {
            answer("host movie-error 1", [this] {
                // The entry is tested here because the lambda around it is never empty, so the
                // check in answer cannot notice a missing one.
                if (entries_.setMovieError) entries_.setMovieError(1);
            });
        } else {
            overlay_.push(Card{say("Rewarded video", "動画広告"), {}, kAdFrames, [this](int) {
                                   // The reward is queued when the card calls back, whatever index
                                   // it passes; the entry goes in directly so that answer can drop
                                   // it if unset.
                                   answer("host reward", entries_.takeReword);
                               }});
        }
    } else if (t == "astaVisible" || t == "astaInVisible") {
        overlay_.setBanner(t == "astaVisible");
    } else if (t == "ExitAd") {
        // Leaving is queued too, so the exit entry runs during deliverAnswers and not inside the
        // card's callback.
        askQuit([this] { answer("host exit", entries_.exitGame); });
    } else if (t == "review") {
        overlay_.push(
            Card{say("Enjoying the game? Would you write a review?", "レビューを書いていただけますか？"),
                 {say("Review", "レビューする"), say("Not now", "あとで")},
                 -1,
                 [this](int b) {
                     const int value = b == 0 ? 1 : 2;  // 0 or 1 mean reviewed, anything else declined
                     answer("host review " + std::to_string(value), [this, value] {
                         if (entries_.jniSetReviewCnt) entries_.jniSetReviewCnt(value);
                     });
                     // The page opens at once, while the answer itself still waits in the queue.
                     if (b == 0) openUrl(settings_.reviewUrl);
                 }});
    } else if (t == "checkApp") {
        const auto& apps = settings_.installedApps;
        const int installed = std::find(apps.begin(), apps.end(), c.message) != apps.end() ? 1 : 0;
        // The game reads this answer as soon as its call returns; a replay must have it before this frame.
        if (record_ && installed != recordedInstall_) record_("host install " + std::to_string(installed));
        // Only changes are recorded: starting from 0, the answers 0, 1, 1, 0 write a line for the
        // first 1 and for the last 0.
        recordedInstall_ = installed;
        if (entries_.checkAppInstall) entries_.checkAppInstall(installed);
    } else {
        eng::device().log("host: unknown command \"" + t + "\" ignored");
    }
}

}  // namespace host
