// Application start: launch settings, splash to title (also across a trip to the background), host entry
// points.
#include "app/GameApp.h"
#include "engine/audio.h"
#include "engine/files.h"
#include "module/scene_env.h"
#include "platform/NativeEntry.h"

namespace {

// Runs the application's start from two sides. Two tests call onLaunch on the fixture's own app
// and step frames from the splash onwards; the others call the host's free functions and read the
// results from the game manager, the settings and the director. The start entry works on the
// process-wide delegate instead of the fixture's app, so its test needs that delegate to be unset
// beforehand.
class GameAppTest : public SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        addPictures({"splash-4.png", "splash.png", "bg.png", "titlelogo.png"});
    }
    GameApp app;
};

}  // namespace

TEST_F(GameAppTest, LaunchConfiguresTheEngineAndShowsTheSplash) {
    ASSERT_TRUE(app.onLaunch());
    EXPECT_EQ(director().contentScaleFactor(), 2.0f);
    EXPECT_EQ(director().designSize(), (eng::Size{320, 568}));
    EXPECT_EQ(eng::files().searchFolders(),
              (std::vector<std::string>{"resource-iphone-2x", "sound", "map-2x"}));
    EXPECT_EQ(eng::engine().audio().effectsPreloaded(),
              (std::vector<std::string>{"block.wav", "click.wav", "gate.wav", "item.wav", "menu_down.wav",
                                        "menu_up.wav", "slash.wav", "miss.wav", "star.wav", "stair.wav",
                                        "success.wav", "switch.wav"}));
    frames(1);
    EXPECT_EQ(screen(), "SplashSceneLayer");
    auto* image = find<eng::Sprite>(running());
    ASSERT_NE(image, nullptr);
    // The middle of the 320 x 568 design size.
    EXPECT_EQ(image->position(), (eng::Vec2{160, 284}));
}

TEST_F(GameAppTest, SplashHandsOverToTheTitleEvenAfterATripToTheBackground) {
    app.onLaunch();
    frames(30);
    app.onBackground();
    // Ten seconds' worth of frames, far more than the 1.2 seconds that bring the title after the
    // return, so a loop still running would show.
    frames(600);  // the frame loop is stopped: nothing moves
    EXPECT_EQ(screen(), "SplashSceneLayer");
    app.onForeground();
    seconds(0.6f);
    seconds(0.6f);
    EXPECT_EQ(screen(), "TitleSceneLayer");
}

TEST_F(GameAppTest, HostEntryPointsStoreTheirAnswers) {
    takeReword();
    setMovieError(1);
    checkAppInstall(1);
    jniSetReviewCnt(1);
    GameManager* g = gm();
    EXPECT_EQ(g->rewordGranted.load(), 1);
    EXPECT_EQ(g->rewordMovieError.load(), 1);
    EXPECT_EQ(g->installParam.load(), 1);
    EXPECT_EQ(eng::settings().getInt("REVIEW"), 1000);
    jniSetReviewCnt(2);
    // A higher answer is stored as a lower number: 1 gave 1000 and 2 gives 999.
    EXPECT_EQ(eng::settings().getInt("REVIEW"), 999);
    // Comes last because it ends the director.
    exitGame();
    EXPECT_TRUE(director().ended());
}

TEST_F(GameAppTest, StartEntryLaunchesOnceAndARecreatedContextChangesNothing) {
    ASSERT_EQ(eng::appDelegate(), nullptr) << "the start entry's first call in this process";
    nativeInit(750, 1334);
    EXPECT_EQ(director().frameSize(), (eng::Size{750, 1334}));
    seconds(1.6f);
    ASSERT_EQ(screen(), "TitleSceneLayer");
    eng::Scene* title = director().runningScene();
    // A mark in the progress: if the second start call set the game up afresh, this value would be
    // lost.
    gm()->setEvSwitch(3, 2);

    // The size differs from the first call's on purpose, so that a context change taken as a new
    // start would show in frameSize.
    nativeInit(640, 1136);
    frames(1);
    EXPECT_EQ(director().runningScene(), title);
    EXPECT_EQ(director().frameSize(), (eng::Size{750, 1334}));
    EXPECT_EQ(gm()->checkEvSwitch(3), 2);
    eng::setAppDelegate(nullptr);
}
