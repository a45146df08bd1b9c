// Host bridge: every command's title and message, the review counter, the installed-app question, the share.
#include <functional>

#include "engine/image.h"
#include "engine/plist.h"
#include "module/scene_env.h"
#include "platform/NativeEntry.h"
#include "platform/ReviewView.h"
#include "platform/Utility2dxSub.h"
#include "state/Utility2dx.h"

namespace {

// Checks both directions of the exchange with the host. Outgoing calls are recorded in commands as
// title, bar and message; answers come back through jniSetReviewCnt and checkAppInstall, called
// from inside the message box hook while the outgoing call is still running. The review counter
// lives in memory as reviewStatus and on disk under REVIEW, and storedReview reads the file afresh
// so that a test can tell a changed counter from a saved one. Tables of cases therefore remove the
// settings file before each call.
class HostBridgeTest : public SceneTest {
  protected:
    // A missing file, an unreadable one and a file without the key all give -1, so the expected
    // counter values must stay clear of it.
    int storedReview() {
        auto r = eng::readPlist(path("settings.plist"));
        const eng::PValue* v = r.ok() ? r->find("REVIEW") : nullptr;
        return v ? static_cast<int>(v->integer()) : -1;  // -1: never saved
    }
};

}  // namespace

TEST_F(HostBridgeTest, EveryCommandCarriesItsTitleAndMessage) {
    struct Case {
        std::function<void()> send;
        const char* sent;
    };
    // A command without an argument still carries the bar, followed by an empty message.
    const Case cases[] = {
        {[] { Utility2dx::showAlertView("No video now."); }, "alert|No video now."},
        {[] { Utility2dx::jumpURL("https://maker.example/privacy"); },
         "jumpUrl|https://maker.example/privacy"},
        {[] { Utility2dx::jumpMorvale(); }, "morvale|"},
        {[] { Utility2dx::jumpReviewPage(); }, "reviewPage|"},
        {[] { Utility2dx::showIntersAd(); }, "showIntersAd|"},
        {[] { Utility2dx::showRewordMovie(); }, "showRewordMovie|"},
        {[] { Utility2dx::astaVisible(); }, "astaVisible|"},
        {[] { Utility2dx::astaInVisible(); }, "astaInVisible|"},
        {[] { Utility2dxSub::checkInstalled("app.maker.other"); }, "checkApp|app.maker.other"},
    };
    for (const Case& c : cases) {
        commands.clear();
        c.send();
        // Exactly one command may be sent, and the check stops the test before commands[0] could
        // be read from an empty list.
        ASSERT_EQ(commands.size(), 1u) << c.sent;
        EXPECT_EQ(commands[0], c.sent);
    }
}

TEST_F(HostBridgeTest, ReviewPromptCountsDownAsksOnlyInJapaneseAndStopsWhenSettled) {
    struct Case {
        int status;
        const char* lang;
        int after;   // reviewStatus afterwards
        int saved;   // "REVIEW" in the settings file, -1 when nothing was saved
        bool asked;  // "review" sent
    };
    // The countdown runs in either language, but at 0 only Japanese asks. Asking moves the counter
    // to 999 without saving it; 999 and 1000 are left as they are.
    const Case cases[] = {
        {3, "ja", 2, 2, false},  {1, "en", 0, 0, false},      {0, "ja", 999, -1, true},
        {0, "en", 0, -1, false}, {999, "ja", 999, -1, false}, {1000, "ja", 1000, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.status << " " << c.lang);
        // Without this, a value saved by the case before would be taken for one saved by this
        // call.
        std::filesystem::remove(path("settings.plist"));
        commands.clear();
        eng::device().setLanguage(c.lang);
        gm()->reviewStatus = c.status;
        ReviewView::showReviewAlert(0);
        EXPECT_EQ(gm()->reviewStatus.load(), c.after);
        EXPECT_EQ(storedReview(), c.saved);
        EXPECT_EQ(commands, c.asked ? std::vector<std::string>{"review|"} : std::vector<std::string>{});
    }
}

TEST_F(HostBridgeTest, ThreeChancesToWaitThenTheFourthAsks) {
    eng::device().setLanguage("ja");
    gm()->reviewStatus = 3;
    // The counter goes 3, 2, 1, 0 and none of these calls asks; it is the call that finds 0 that
    // does.
    for (int i = 0; i < 3; ++i) ReviewView::showReviewAlert(0);
    EXPECT_EQ(gm()->reviewStatus.load(), 0);
    EXPECT_TRUE(commands.empty());
    ReviewView::showReviewAlert(0);
    EXPECT_EQ(commands, std::vector<std::string>{"review|"});
    EXPECT_EQ(gm()->reviewStatus.load(), 999);
}

TEST_F(HostBridgeTest, AnAnswerGivenInsideTheReviewCallIsKept) {
    eng::device().setLanguage("ja");
    // This hook answers before showReviewAlert returns. If 999 were written after the message went
    // out, it would replace the 1000 set by the answer.
    eng::device().setMessageBoxHook([](const std::string& title, const std::string&) {
        if (title == "review") jniSetReviewCnt(1);
    });
    gm()->reviewStatus = 0;
    ReviewView::showReviewAlert(0);
    EXPECT_EQ(gm()->reviewStatus.load(), 1000);
    EXPECT_EQ(storedReview(), 1000);
}

TEST_F(HostBridgeTest, EndingAndReviewButtonSetTheCounterUnlessSettled) {
    struct Case {
        void (*call)();
        int status, after;
    };
    const Case cases[] = {
        {ReviewView::countZero, 4, 0},       {ReviewView::countZero, 999, 999},
        {ReviewView::countZero, 1000, 1000}, {ReviewView::reviewed, 4, 1000},
        {ReviewView::reviewed, 0, 1000},     {ReviewView::reviewed, 999, 999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        std::filesystem::remove(path("settings.plist"));
        gm()->reviewStatus = c.status;
        c.call();
        EXPECT_EQ(gm()->reviewStatus.load(), c.after);
        // Where the counter does not change, nothing may be saved either: 999 stays 999 with no
        // REVIEW in the file, while 4 turned to 0 is expected there as 0.
        EXPECT_EQ(storedReview(), c.after == c.status ? -1 : c.after);
    }
}

TEST_F(HostBridgeTest, InstalledAppAnswerComesDuringTheCallAndSilenceMeansNo) {
    struct Case {
        int answer;  // given by the host inside the call; 999 = no answer
        bool installed;
        bool asserted;
    };
    const Case cases[] = {{1, true, false}, {0, false, false}, {999, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        restart();
        // In the silent case this leftover 1 would read as installed unless checkInstalled clears
        // it before asking.
        gm()->installParam = 1;  // an old answer must not count
        eng::device().setMessageBoxHook([&](const std::string&, const std::string&) {
            if (c.answer != 999) checkAppInstall(c.answer);
        });
        EXPECT_EQ(Utility2dxSub::checkInstalled("app.maker.other"), c.installed);
        // An answer of 0 and silence both return false; the assert and its place in the log tell
        // them apart.
        const auto asserts = logLines("Assert failed: abababababababa");
        const auto where = logLines("Utility2dxSub.cpp function:");
        EXPECT_EQ(asserts.size(), c.asserted ? 1u : 0u);
        EXPECT_EQ(where.size(), c.asserted ? 1u : 0u);
    }
}

TEST_F(HostBridgeTest, ShareSavesTheRunningSceneAsJpegAndSendsPathAtText) {
    auto scene = eng::Scene::create();
    scene->addChild(eng::ColorLayer::create({200, 40, 40, 255}));
    director().runScene(scene);
    frames(1);

    Utility2dx::tweetWithScreenShot("Found it!\nhttps://maker.example/link");
    const std::string file = eng::files().writableDir() + "screenshot.jpg";
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0], "screenShot|" + file + "@Found it!\nhttps://maker.example/link");
    EXPECT_EQ(file.find("//"), std::string::npos) << "the path and file name are joined as they are";

    auto img = eng::loadImage(file);
    ASSERT_TRUE(img.ok()) << img.error();
    // The picture has the size of the frame in pixels, not that of the scene's own coordinates.
    const eng::Size px = director().frameSize();
    EXPECT_EQ(img->width, int(px.width));
    EXPECT_EQ(img->height, int(px.height));
    // Pixels are packed with red in the top byte and green in the next. JPEG is lossy, so 200 and
    // 40 may each be off by up to 12.
    const uint32_t mid = img->pixel(img->width / 2, img->height / 2);
    EXPECT_NEAR(int(mid >> 24), 200, 12);
    EXPECT_NEAR(int((mid >> 16) & 0xff), 40, 12);
}
