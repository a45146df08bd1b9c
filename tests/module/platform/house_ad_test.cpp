// House ad against a real HTTP server on 127.0.0.1: the choice by weight, installed apps, the default ad,
// the one-second wait and the seven-second give-up, and hostile servers, each of which leaves the screen
// below usable, writes nothing but the two files of the writable directory and logs its line.
#include <filesystem>
#include <set>

#include "engine/curl/curl_http.h"
#include "engine/files.h"
#include "engine/image.h"
#include "engine/plist.h"
#include "module/scene_env.h"
#include "platform/MakerServer.h"
#include "platform/MyInterLayer.h"
#include "route_server.h"
#include "ui/SpriteBtn.h"

namespace {

using testing_http::Route;
using testing_http::RouteServer;

const std::string kSettings = "/appsetting/myinter/e_android_normal.plist";

// Builds the settings answer as an array with one entry per app, in the order given. Picture paths
// follow from the id and are relative to the server, so {"a", 30} asks for /img/a.png, and
// server.hits() on that path tells how often app a was chosen.
std::string adPlist(const std::vector<std::pair<std::string, int>>& apps) {
    eng::PArray list;
    for (const auto& [id, percent] : apps)
        list.push_back(eng::PDict{{"id", id},
                                  {"percent", percent},
                                  {"image_url", "/img/" + id + ".png"},
                                  {"jump_url", "https://store.example/" + id}});
    return eng::serializePlist(list);
}

// Each test plays the ad layer over a scene with one button, whose press count shows whether
// touches get past the ad. The server is a member of the fixture, so its routes and hit counts
// carry on through restart(), and tests compare against counts taken earlier.
class HouseAdTest : public SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        restart();
        png_ = pngBytes();
    }
    void restart() override {
        SceneTest::restart();
        eng::device().setLanguage("en");
        eng::engine().http().setBackend(eng::makeCurlHttp());
        MakerServer::setOverride(server.base());
        addPictures({"loading1.png", "myInterWindow.png", "my_inter_close.png"});
        // Every message box is recorded as title|message. A checkApp question is answered from
        // within the call, and `installed` is read at that moment, so a test may change the set
        // between two ads.
        eng::device().setMessageBoxHook([this](const std::string& title, const std::string& msg) {
            commands.push_back(title + "|" + msg);
            if (title == "checkApp") gm()->returnInstallParam(installed.count(msg) ? 1 : 0);
        });
        auto scene = eng::Scene::create();
        auto below = SpriteBtn::createWithBtnFiles("loading1.png", "loading1.png");
        below->setPosition(160, 284);
        below->addListnerRelease(this, &HouseAdTest::pressedBelow);
        // A bare pointer into the running scene: restart() renews it, and it must not be tapped
        // once that scene has been replaced.
        below_ = below.get();
        scene->addChild(below);
        director().runScene(scene);
        frames(1);
    }
    void TearDown() override {
        // The override is static, so it is cleared here to keep this test's server address from
        // reaching the next test.
        MakerServer::setOverride("");
        SceneTest::TearDown();
    }
    void pressedBelow(SpriteBtn*) { ++belowPresses; }

    // A small real PNG.
    std::string pngBytes() {
        // The picture takes a detour through a file to get encoded bytes: 8 x 8 pixels of 4 bytes,
        // all 200. The file is removed again so that it does not turn up in writtenFiles().
        eng::Image img;
        img.width = 8;
        img.height = 8;
        img.rgba.assign(8 * 8 * 4, 200);
        const std::string p = path("picture.png");
        EXPECT_TRUE(eng::savePng(img, p).ok());
        std::string bytes = eng::Files::read(p).bytes;
        std::filesystem::remove(p);
        return bytes;
    }
    MyInterLayer* addAd() {
        auto ad = MyInterLayer::create();
        running()->addChild(ad);
        // The scene holds the layer, so the pointer is good only while the layer stays on it.
        // After frames in which the ad may have gone, ask ad() instead.
        return ad.get();
    }
    // Frames as the headless runner plays them: each waits for the answers of the one before.
    void step(int n) {
        for (int i = 0; i < n; ++i) {
            // A failed wait leaves only step(), not the calling test, which goes on with its own
            // checks.
            ASSERT_TRUE(eng::engine().http().waitForAnswers(15000));
            frames(1);
        }
    }
    // Searches the running scene afresh on each call, so null means that the layer has gone.
    MyInterLayer* ad() { return find<MyInterLayer>(running()); }
    bool windowShown() {
        // A button of width 0 does not count as a shown window.
        return find<eng::Sprite>(running(), [](eng::Sprite* s) {
                   return s->contentSize().width > 0 && dynamic_cast<SpriteBtnSub*>(s);
               }) != nullptr;
    }
    std::set<std::string> writtenFiles() {
        std::set<std::string> names;
        // Lists the names directly in the directory, without going into subdirectories.
        for (const auto& e : std::filesystem::directory_iterator(dir_))
            names.insert(e.path().filename().string());
        return names;
    }

    RouteServer server;
    std::set<std::string> installed;
    std::string png_;
    SpriteBtn* below_ = nullptr;
    int belowPresses = 0;
};

}  // namespace

TEST_F(HouseAdTest, TheAdIsChosenByWeightAndInstalledAppsAreSkipped) {
    server.set(kSettings, {200, adPlist({{"a", 30}, {"b", 70}})});
    server.set("/img/a.png", {200, png_});
    server.set("/img/b.png", {200, png_});
    const int starts = 200;
    for (int i = 0; i < starts; ++i) {
        eng::device().fixClock(1767225600 + 37.0 * i);  // each start at its own time
        MyInterLayer* layer = addAd();
        // Three frames are enough for the settings and the picture request, but far short of the
        // first second, so the layer is removed before its window could show.
        step(3);
        layer->removeFromParent();
    }
    const int a = server.hits("/img/a.png"), b = server.hits("/img/b.png");
    // Every start asks for exactly one picture.
    EXPECT_EQ(a + b, starts);
    // With weights 30 and 70, about 200 * 30 / 100 = 60 starts should choose a. The test accepts
    // 41 to 79, leaving room for chance.
    EXPECT_GT(a, starts * 20 / 100);
    EXPECT_LT(a, starts * 40 / 100);

    // A negative weight counts as none, and a huge one can neither overflow the sum nor starve the rest.
    server.set(kSettings, {200, adPlist({{"a", -50}, {"b", 1}, {"c", 2000000000}})});
    server.set("/img/c.png", {200, png_});
    for (int i = 0; i < 20; ++i) {
        eng::device().fixClock(1767225600 + 53.0 * i);
        addAd();
        step(3);
        ad()->removeFromParent();
    }
    EXPECT_EQ(server.hits("/img/a.png"), a);
    // Only the sum is checked: b has weight 1 against 2000000000 and may well never be chosen in
    // 20 starts.
    EXPECT_EQ(server.hits("/img/b.png") + server.hits("/img/c.png"), b + 20);
    server.set(kSettings, {200, adPlist({{"a", 30}, {"b", 70}})});

    installed = {"b"};
    for (int i = 0; i < 5; ++i) {
        eng::device().fixClock(1767225600 + 11.0 * i);
        addAd();
        step(3);
        ad()->removeFromParent();
    }
    // The count of a stood still during the round with the negative weight, so the five new starts
    // add directly to the first total.
    EXPECT_EQ(server.hits("/img/a.png"), a + 5) << "the installed app is never offered";

    installed = {"a", "b"};
    server.set("/appsetting/myinter/morvale_e.png", {200, png_});
    addAd();
    // 70 frames pass the first second, so the default ad's window can be checked as well.
    step(70);
    EXPECT_EQ(server.hits("/appsetting/myinter/morvale_e.png"), 1);
    EXPECT_EQ(logLines("nothing ad to Morvale").size(), 1u);
    ASSERT_NE(ad(), nullptr);
    EXPECT_EQ(ad()->jumpUrl, server.base() + "/android.html");
    EXPECT_TRUE(windowShown());
}

TEST_F(HouseAdTest, AnEarlyPictureWaitsForTheFirstSecondAndAPictureAfterSevenSecondsOnlyLandsInItsFile) {
    server.set(kSettings, {200, adPlist({{"a", 1}})});
    server.set("/img/a.png", {200, png_});
    MyInterLayer* layer = addAd();
    step(12);  // 0.2 s: settings and picture are in
    EXPECT_EQ(layer->lock, 1);
    EXPECT_FALSE(windowShown());
    tap(below_);
    EXPECT_EQ(belowPresses, 0) << "the loading screen swallows every touch";
    // 12 + 50 = 62 frames, just over one second at 60 a second.
    step(50);
    EXPECT_EQ(layer->lock, 0);
    EXPECT_TRUE(windowShown());
    // Longer than the seven-second limit, which therefore no longer applies to an ad that is
    // shown.
    seconds(8);
    EXPECT_EQ(ad(), layer) << "a shown ad stays until it is closed";
    tap(find<SpriteBtnSub>(layer, [](SpriteBtnSub* b) { return b->normalImage == "my_inter_close.png"; }));
    EXPECT_EQ(ad(), nullptr);
    tap(below_);
    EXPECT_EQ(belowPresses, 1);

    // The first ad left this file behind. Without removing it, the read below could not tell the
    // late picture from the old one.
    std::filesystem::remove(path("myinter.png"));
    server.set("/img/a.png", {200, png_, 0, "", 0, true});
    addAd();
    step(1);                         // the settings are in; the picture is asked for and held
    seconds(MyInterLayer::kGiveUp);  // frames without waiting: the server still holds it
    EXPECT_EQ(ad(), nullptr);
    EXPECT_EQ(logLines("destrooooy").size(), 1u);
    server.release();
    step(2);
    EXPECT_EQ(eng::Files::read(path("myinter.png")).bytes, png_) << "the late picture is kept";
    EXPECT_EQ(ad(), nullptr);
    // One line for the picture of the first ad and one for the late picture.
    EXPECT_EQ(logLines("getAdImage------").size(), 2u);

    // Settings that arrive after the screen below has gone: the file is kept, nothing else happens.
    server.set(kSettings, {200, adPlist({{"a", 1}}), 0, "", 0, true});
    const int pictures = server.hits("/img/a.png");
    addAd();
    // No step() comes before this, so the settings are still held when the layer's scene goes.
    director().replaceScene(eng::Scene::create());
    frames(2);
    EXPECT_EQ(ad(), nullptr);
    server.release();
    step(3);
    // One line for each of the three ads added in this test.
    EXPECT_EQ(logLines("getAdsetting-------").size(), 3u);
    EXPECT_EQ(server.hits("/img/a.png"), pictures) << "no picture is asked for a layer that is gone";
    EXPECT_TRUE(eng::Files::isFile(path("adsetting.plist")));
}

TEST_F(HouseAdTest, HostileServersLeaveTheScreenUsableAndWriteOnlyTheTwoFiles) {
    std::string deep;
    for (int i = 0; i < 200; ++i) deep += "<array>";
    struct Case {
        const char* name;
        Route settings;
        Route picture;
        const char* line;  // logged once
    };
    const std::string good = adPlist({{"a", 5}});
    // The trailing true holds an answer until release(), status 0 with an address is a redirect,
    // and 50u << 20 is 52428800 bytes. Cases that fail at the settings leave the picture route
    // empty.
    const Case cases[] = {
        {"a stall", {200, "", 0, "", 0, true}, {}, "error miss get setting"},
        {"a 404", {404, "gone"}, {}, "error miss get setting"},
        {"garbage", {200, "\x01\x02 not a property list"}, {}, "ad settings unreadable"},
        {"50 MB", {200, "", 50u << 20}, {}, "error miss get setting"},
        {"deep nesting",
         {200, "<?xml version=\"1.0\"?><plist version=\"1.0\">" + deep},
         {},
         "ad settings unreadable"},
        {"a redirect to a file", {0, "", 0, "file:///etc/passwd"}, {}, "error miss get setting"},
        {"a redirect to another scheme", {0, "", 0, "ftp://127.0.0.1/x"}, {}, "error miss get setting"},
        {"a picture that is not a PNG", {200, good}, {200, "GIF89a not at all"}, "miss create png"},
        {"a picture redirected to a file",
         {200, good},
         {0, "", 0, "file:///etc/hostname"},
         "error miss get image"},
        {"a settings file naming a local file",
         {200, eng::serializePlist(eng::PArray{eng::PDict{
                   {"id", "a"}, {"percent", 5}, {"image_url", "file:///etc/passwd"}, {"jump_url", "/x"}}})},
         {},
         "refused"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        std::filesystem::remove(path("adsetting.plist"));
        std::filesystem::remove(path("myinter.png"));
        gm();  // the save and settings of a start are not the ad's
        // Taken after both ad files were removed, so either one counts as new if this case writes
        // it.
        const std::set<std::string> before = writtenFiles();
        server.set(kSettings, c.settings);
        server.set("/img/a.png", c.picture);
        addAd();
        step(3);
        seconds(MyInterLayer::kGiveUp);
        EXPECT_EQ(ad(), nullptr);
        EXPECT_GE(logLines(c.line).size(), 1u);
        belowPresses = 0;
        tap(below_);
        EXPECT_EQ(belowPresses, 1) << "the screen below is usable again";
        for (const std::string& f : writtenFiles()) {
            if (!before.count(f)) {
                EXPECT_TRUE(f == "adsetting.plist" || f == "myinter.png") << f;
            }
        }
        // A missing file is fine here, but a kept one must begin with the PNG signature, even when
        // the server sent something else.
        if (auto kept = eng::Files::read(path("myinter.png"))) {
            EXPECT_EQ(kept.bytes.substr(0, 4), "\x89PNG");
        }
        // Lets go of the answer held by the stall case before the next case starts.
        server.release();
    }
}

TEST_F(HouseAdTest, RemoteAddressesAreDataAndTheServerSettingTakesOnlyWebOrFileAddresses) {
    const std::string base = server.base();
    // An empty result means refused. A query is accepted in a full web address but not in a path
    // on the server, where dot segments are refused too, also when percent-encoded.
    const std::pair<const char*, std::string> cases[] = {
        {"https://store.example/app?id=1", "https://store.example/app?id=1"},
        {"/appsetting/myinter/ferry_e.png", base + "/appsetting/myinter/ferry_e.png"},
        {"file:///etc/passwd", ""},
        {"/../../etc/passwd", ""},
        {"/a%2e%2e/x", ""},
        {"/a?b", ""},
        {"javascript:alert(1)", ""},
        {"market://details?id=x", ""},
        {"relative/path.png", ""},
        {"https://", ""},
        {"https://x.example/a b", ""},
        {"", ""},
    };
    for (const auto& [given, want] : cases) EXPECT_EQ(MakerServer::adUrl(given), want) << given;

    // restart() set the override to the test server. It is cleared so that the stored setting
    // decides, and the address read next is the fallback for each bad value.
    MakerServer::setOverride("");
    const std::string shipped = MakerServer::address();
    for (const char* bad : {"ftp://maker.example", "file://relative", "https://x.example/\"q\""}) {
        SCOPED_TRACE(bad);
        eng::settings().setString(MakerServer::kSettingsKey, bad);
        EXPECT_EQ(MakerServer::address(), shipped);
    }
    EXPECT_EQ(logLines("is not an http(s) or file:// address").size(), 3u);
    eng::settings().setString(MakerServer::kSettingsKey, "https://maker.example/");
    // The slash ending the setting and the one starting the path become a single slash.
    EXPECT_EQ(MakerServer::url("/privacy"), "https://maker.example/privacy");
}
