// House ad: settings, choice by weight, picture download, the window, and giving up after seven seconds.
// Everything the server sends is data: addresses go through MakerServer::adUrl, files are written only
// under fixed names in the writable directory, and the picture must be a PNG of a sane size.
#include "platform/MyInterLayer.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "engine/action.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/image.h"
#include "engine/plist.h"
#include "engine/texture.h"
#include "platform/MakerServer.h"
#include "platform/Utility2dxSub.h"
#include "state/Utility2dx.h"
#include "ui/SpriteBtn.h"

namespace {

constexpr int kConnectMs = 5000, kReadMs = 10000;
// The limit holds for each request, not for both together: a picture asked for after three seconds
// may still be answered after the layer has given up. The answer handlers therefore check
// isRunning().
constexpr int kTotalMs = int(MyInterLayer::kGiveUp * 1000);  // an answer after the give-up is of no use
// 262,144 bytes for the settings and 4,194,304 for the picture, handed to each request as its
// maxBytes.
constexpr size_t kSettingBytes = 256 << 10;
constexpr size_t kImageBytes = 4 << 20;
constexpr int kImageSide = 2048;     // points of a picture we will decode, each way
constexpr int kMaxPercent = 100000;  // one weight; the sum of many stays far from overflowing
constexpr eng::Color3 kPressGrey{166, 166, 166};

std::string writable(const char* name) {
    return eng::files().writableDir() + name;
}

// A PNG signature and a header whose size we are willing to decode.
bool isSanePng(const std::string& b) {
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The 8 signature bytes are followed by a 4-byte chunk length, the type "IHDR" at 12, the
    // width at 16 and the height at 20, so 24 bytes are the least that can be read. The size test
    // comes first to keep the later reads inside the string.
    if (b.size() < 24 ||
        !std::equal(sig, sig + 8, b.begin(), [](unsigned char s, char c) { return s == (unsigned char)c; }))
        return false;
    // Big-endian read: 00 00 08 00 gives 2048. The casts matter because a signed char of 0x80 or
    // more would be sign-extended and spill into the higher bytes.
    auto be32 = [&](size_t at) {
        return (uint32_t((unsigned char)b[at]) << 24) | (uint32_t((unsigned char)b[at + 1]) << 16) |
               (uint32_t((unsigned char)b[at + 2]) << 8) | uint32_t((unsigned char)b[at + 3]);
    };
    const uint32_t w = be32(16), h = be32(20);
    return b.compare(12, 4, "IHDR") == 0 && w > 0 && h > 0 && w <= kImageSide && h <= kImageSide;
}

// The candidates of the settings file: installed apps and entries with an address we will not follow are
// left out (each refused address logs one line).
std::vector<AdSettingContainer> readCandidates(const std::string& path) {
    std::vector<AdSettingContainer> out;
    auto root = eng::readPlist(path, {kSettingBytes, 8});
    // An unreadable file gives an empty list, not a failure: gotAdSetting then goes on with the
    // default ad.
    if (!root) {
        eng::logf("ad settings unreadable: %s", root.error().c_str());
        return out;
    }
    for (const eng::PValue& entry : root->array()) {
        // A missing key reads as empty text, which adUrl refuses, so an entry lacking either
        // address is dropped below.
        auto text = [&](const char* key) {
            const eng::PValue* v = entry.find(key);
            return v ? v->str() : std::string();
        };
        AdSettingContainer ad;
        ad.imageUrl = MakerServer::adUrl(text("image_url"));
        ad.jumpUrl = MakerServer::adUrl(text("jump_url"));
        if (ad.imageUrl.empty() || ad.jumpUrl.empty()) {
            eng::logf("ad setting of \"%s\" refused: its addresses are not http(s) or on the maker's server",
                      text("id").c_str());
            continue;
        }
        if (Utility2dxSub::checkInstalled(text("id"))) continue;
        const eng::PValue* p = entry.find("percent");
        // Clamped while still 64 bits wide, so 5,000,000,000 becomes 100000 instead of wrapping in
        // the int. A missing or negative percent becomes 0, and choose() can never land on such an
        // entry.
        ad.percent = int(std::clamp<int64_t>(p ? p->integer() : 0, 0, kMaxPercent));
        out.push_back(std::move(ad));
    }
    return out;
}

}  // namespace

eng::Ptr<MyInterLayer> MyInterLayer::create() {
    // Set-up is a separate step after construction because request() takes a counted reference to
    // the layer, which must already have an owner by then.
    auto l = eng::make<MyInterLayer>();
    l->initMyInterLayer();
    return l;
}

std::string MyInterLayer::settingPath() {
    return Utility2dx::isJpn() ? "/appsetting/myinter/android_normal.plist"
                               : "/appsetting/myinter/e_android_normal.plist";
}

AdSettingContainer MyInterLayer::defaultAd() {
    AdSettingContainer ad;
    ad.percent = 100;
    ad.imageUrl = MakerServer::url(Utility2dx::isJpn() ? "/appsetting/myinter/morvale.png"
                                                       : "/appsetting/myinter/morvale_e.png");
    ad.jumpUrl = MakerServer::url("/android.html");
    return ad;
}

// Walks the list, taking each weight off r until it drops below zero; r must lie in 0..sum-1. With
// weights 30 and 70, r = 29 picks the first (29 - 30 = -1), while r = 30 leaves 0 and picks the
// second.
AdSettingContainer MyInterLayer::choose(const std::vector<AdSettingContainer>& candidates, long long r) {
    for (const AdSettingContainer& ad : candidates) {
        r -= ad.percent;
        if (r < 0) return ad;
    }
    return defaultAd();  // no weight at all
}

void MyInterLayer::initMyInterLayer() {
    const eng::Size win = eng::engine().director().winSize();
    setContentSize(win);
    setTouchEnabled(true, kPriority, true);
    // Two things must happen before the window opens: the picture is stored (gotAdImage) and the
    // shortest showing time of the loading sign is over (unlockTimeLock). Each takes one off, in
    // either order.
    lock = 2;
    auto dim = eng::ColorLayer::create({0, 0, 0, 90});
    dimLayer = dim.get();
    addChild(dim);
    auto loading = eng::Sprite::createWithFrameName("loading1.png");
    loading->setPosition(win.width / 2, win.height / 2);
    std::vector<std::string> frames;
    char name[32];
    for (int i = 1; i <= 12; ++i) {
        std::snprintf(name, sizeof name, "loading%d.png", i);
        frames.push_back(name);
    }
    loading->runAction(eng::repeatForever(eng::animate(frames, 0.1f)));
    loadingSprite = loading.get();
    addChild(loading);

    request(MakerServer::url(settingPath()), kSettingBytes, &MyInterLayer::gotAdSetting);
    // Polls the lock instead of being called by whoever releases it last, so neither the download
    // nor the timer needs to know about the other.
    schedule("makeMyInterAd", [this](float) { makeMyInterAd(); });
    scheduleOnce(
        "unlockTimeLock", [this](float) { unlockTimeLock(); }, kShortest);
    scheduleOnce(
        "destroyChecker", [this](float) { destroyChecker(); }, kGiveUp);
}

void MyInterLayer::request(const std::string& url, size_t maxBytes,
                           void (MyInterLayer::*done)(const eng::HttpResponse&)) {
    // Both downloads share these time limits; only the size cap and the member that takes the
    // answer differ.
    eng::HttpRequest req{url, kConnectMs, kReadMs, kTotalMs, maxBytes};
    eng::Ptr<MyInterLayer> self(this);  // the answer finds the layer alive, even after it was removed
    eng::engine().http().get(req, [self, done](const eng::HttpResponse& r) { (self.get()->*done)(r); });
}

void MyInterLayer::removeInterruptedWrites() {
    // These must stay the two names that gotAdSetting and gotAdImage pass to writeAtomic, or
    // leftovers of a renamed file would stay behind.
    const int n = eng::Files::removeStaleTemporaries(writable("adsetting.plist")) +
                  eng::Files::removeStaleTemporaries(writable("myinter.png"));
    if (n) eng::logf("house ad: removed %d temporary file(s) of an interrupted write", n);
}

void MyInterLayer::leave(const char* why) {
    eng::device().log(why);
    // The parent may hold the last reference; this one keeps the layer alive until the function
    // returns. Callers should do nothing more with the layer's children after this call.
    eng::Ptr<MyInterLayer> keep(this);
    removeFromParent();
}

void MyInterLayer::gotAdSetting(const eng::HttpResponse& r) {
    eng::device().log("getAdsetting-------");
    const bool gone = !isRunning();  // given up on, or the title has gone: keep the file, show nothing
    if (!r.ok) {
        if (!gone) leave("error miss get setting");
        eng::logf("ad settings: %s", r.error.c_str());
        return;
    }
    const std::string path = writable("adsetting.plist");
    // The answer goes to disk first and is parsed from there, so readCandidates works on the
    // stored file. If it cannot be stored, no ad is chosen.
    if (auto st = eng::Files::writeAtomic(path, r.body); !st) {
        eng::logf("ad settings not saved: %s", st.error.c_str());
        if (!gone) leave("error miss get setting");
        return;
    }
    if (gone) return;
    std::vector<AdSettingContainer> candidates = readCandidates(path);
    long long sum = 0;
    for (const AdSettingContainer& ad : candidates) sum += ad.percent;
    if (candidates.empty()) eng::device().log("nothing ad to Morvale");
    eng::device().seedFromClock();
    // The test for a positive sum avoids a modulo by zero when there are no candidates or all
    // weights are 0; choose() then falls through to the default ad. With a sum of 100, a draw of
    // 12345 becomes 45.
    const long long r0 = eng::device().randInt(0, INT_MAX);
    const AdSettingContainer chosen = choose(candidates, sum > 0 ? r0 % sum : 0);
    // Kept before the picture is requested, so the address is in place by the time pushWindow can
    // be reached.
    jumpUrl = chosen.jumpUrl;
    request(chosen.imageUrl, kImageBytes, &MyInterLayer::gotAdImage);
}

void MyInterLayer::gotAdImage(const eng::HttpResponse& r) {
    eng::device().log("getAdImage------");
    const bool gone = !isRunning();
    if (!r.ok) {
        eng::logf("ad image: %s", r.error.c_str());
        if (!gone) leave("error miss get image");
        return;
    }
    // Checked before writing, so a refused body never replaces the picture already stored.
    if (!isSanePng(r.body)) {
        eng::device().log("ad image is not a PNG of at most 2048 x 2048");
        if (!gone) leave("miss create png");
        return;
    }
    if (auto st = eng::Files::writeAtomic(writable("myinter.png"), r.body); !st) {
        eng::logf("ad image not saved: %s", st.error.c_str());
        if (!gone) leave("miss create png");
        return;
    }
    // Released only after the file is written, since makeMyInterAd reads the picture back from
    // disk as soon as the lock reaches 0.
    if (!gone) --lock;
}

void MyInterLayer::unlockTimeLock() {
    --lock;
}

void MyInterLayer::destroyChecker() {
    // A lock above 0 at this point means the picture has not arrived or been stored in time.
    if (lock != 0) leave("destrooooy");
}

void MyInterLayer::makeMyInterAd() {
    if (lock != 0) return;
    const std::string file = writable("myinter.png");
    // The earlier check covered only the header, so decoding can still fail on damaged picture
    // data; the layer then leaves without a window.
    auto image = eng::loadImage(file);
    if (!image) {
        eng::logf("ad image: %s", image.error().c_str());
        leave("miss create png");
        return;
    }
    // Registered under the same path the ad button is created with below, so this has to come
    // first.
    eng::engine().textures().add(file, eng::make<eng::Texture>(std::move(*image), file));

    const eng::Size win = eng::engine().director().winSize();
    loadingSprite->setVisible(false);
    removeChild(dimLayer);
    // The parent owned the dim layer, so the plain pointer is cleared once it is removed.
    dimLayer = nullptr;
    addChild(eng::ColorLayer::create({255, 255, 255, 80}));

    auto window = eng::Sprite::createWithFrameName("myInterWindow.png");
    window->setPosition(win.width / 2, win.height / 2);
    const eng::Size ws = window->contentSize();
    auto ad = SpriteBtnSub::createWithBtnFilesNoSpriteFrame(file, "", kButtonPriority);
    ad->setPressColor(kPressGrey);
    ad->addListnerRelease(this, &MyInterLayer::pushWindow);
    const float adH = ad->contentSize().height;
    // At scale factor 1 the picture is shown at half size. Both branches leave 8 points under it:
    // a height of 400 puts the centre at 400 / 4 + 8 = 108 when halved and at 400 / 2 + 8 = 208
    // otherwise.
    if (eng::engine().director().contentScaleFactor() == 1) {
        ad->setScale(0.5f);
        ad->setPosition(ws.width / 2, adH / 4 + 8);
    } else {
        ad->setPosition(ws.width / 2, adH / 2 + 8);
    }
    window->addChild(ad);
    window->setVisible(false);
    window->setScale(0.8f);
    window->setVisible(true);
    // Grows from 0.8 with a slight overshoot and settles at 0.85 in landscape or 0.95 in portrait.
    window->runAction(eng::easeBackOut(eng::scaleTo(0.3f, win.width > win.height ? 0.85f : 0.95f)));

    auto close = SpriteBtnSub::createWithBtnFilesNoSpriteFrame("my_inter_close.png", "", kButtonPriority);
    close->setPressColor(kPressGrey);
    close->addListnerRelease(this, &MyInterLayer::pushCloseButton);
    close->setPosition(ws.width - close->contentSize().width / 2 - 8, ws.height);
    close->setVisible(false);
    close->focusFirst = true;
    eng::Node* c = close.get();
    // The button stays hidden for 1.5 seconds. It is shrunk to 0.7 before being shown, so it never
    // flashes up at full size. The callback holds a plain pointer because the action belongs to
    // the button itself; a counted one would make a cycle.
    close->runAction(eng::sequence({eng::delay(1.5f), eng::callFunc([c] { c->setScale(0.7f); }), eng::show(),
                                    eng::easeBackOut(eng::scaleTo(0.3f, 1.0f))}));
    window->addChild(close);
    addChild(window);
    // The lock stays at 0, so without this the poll would build another window on its next run.
    pause();  // neither this nor the give-up runs again
}

void MyInterLayer::pushWindow(SpriteBtn*) {
    // The layer stays open after the tap; only the close button takes it away.
    Utility2dx::jumpURL(jumpUrl);
}

void MyInterLayer::pushCloseButton(SpriteBtn*) {
    // The call comes from a button inside this layer, so the layer must outlive its own removal
    // until the handler returns.
    eng::Ptr<MyInterLayer> keep(this);
    removeFromParent();
}

void AstaSwitchLayer::onEnterTransitionDidFinish() {
    eng::Layer::onEnterTransitionDidFinish();
    // Sent only when the transition in has finished, and taken back as soon as the one out starts,
    // so the host's view is not asked for during either transition.
    Utility2dx::astaVisible();
}

void AstaSwitchLayer::onExitTransitionDidStart() {
    // Mirrors the entry: the host is told first, then the base class carries on with leaving.
    Utility2dx::astaInVisible();
    eng::Layer::onExitTransitionDidStart();
}
