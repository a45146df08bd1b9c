// The frame: the scene's wait, the order of player, objects, enemies and contact, and the camera's clamps.
#include <functional>

#include "engine/audio.h"
#include "game_env.h"
#include "platform/MakerServer.h"
#include "state/SDData.h"

using GameLoopTest = GameTest;
using eng::Direction;

TEST_F(GameLoopTest, AWaitHoldsEverythingButTheCamera) {
    start("990201");
    // The trace is static and outlives a test, so entries from an earlier one must go first.
    ProbeObject::trace.clear();
    auto o = ProbeObject::at(scene(), {400, 400}, 0);
    o->name = "o";
    ProbeEnemy::at(scene(), {600, 600}, "e");
    scene()->waitCount = 30;
    eng::input().setHeld(Direction::Right, true);
    player()->setPosition(400, 300);  // the camera still follows a player moved by a script
    // These frames count the wait from 30 down to 0. Right is held throughout, yet the 30th frame
    // still does not walk; the first step comes in the frame after it.
    frames(30);
    EXPECT_EQ(player()->position(), (eng::Vec2{400, 300}));
    EXPECT_TRUE(ProbeObject::trace.empty());
    // The view is 320 points a side, so centring puts the player at 160: 160 - 400 = -240 and 160
    // - 300 = -140.
    EXPECT_EQ(scene()->tileMap->position(), (eng::Vec2{-240, -140}));
    EXPECT_EQ(scene()->waitCount, 0);
    frames(1);
    EXPECT_EQ(player()->position(), (eng::Vec2{402, 300}));
    EXPECT_EQ(ProbeObject::trace, (std::vector<std::string>{"o.loop", "e.loop"}));
}

TEST_F(GameLoopTest, TheHaltingWaitLastsUntilSomeoneClearsIt) {
    start("990201");
    const eng::Vec2 from = player()->position();
    scene()->waitCount = GameSceneLayer::kHalted;
    // Unlike a plain number, kHalted is not counted down, so it is unchanged after 200 frames with
    // a key held.
    hold(Direction::Up, 200);
    EXPECT_EQ(scene()->waitCount, GameSceneLayer::kHalted);
    EXPECT_EQ(player()->position(), from);
    scene()->waitCount = 0;
    hold(Direction::Up, 1);
    EXPECT_EQ(player()->position(), (from + eng::Vec2{0, 2}));
}

TEST_F(GameLoopTest, ObjectsThenEnemiesRunLastToFirstWithContactAfterEachEnemy) {
    start("990201");
    ProbeObject::trace.clear();
    const eng::Vec2 at = player()->position();
    // Both objects share one place, so the order in the trace comes from the order of adding
    // alone: a was added first and runs last.
    for (const char* n : {"a", "b"}) ProbeObject::at(scene(), {400, 400}, 0)->name = n;
    ProbeEnemy::at(scene(), at, "x");          // on the player
    ProbeEnemy::at(scene(), {600, 600}, "y");  // far away
    frames(1);
    // Enemies also run from the last added, so y precedes x. A contact follows its own enemy's
    // loop directly, and y is too far away to have one.
    EXPECT_EQ(ProbeObject::trace,
              (std::vector<std::string>{"b.loop", "a.loop", "y.loop", "x.loop", "x.contact"}));

    // A caught player is not touched again; a finished enemy leaves the array at the end of the frame.
    ProbeObject::trace.clear();
    player()->moveState = 3;
    // Index 1 is y, the enemy added second. It still gets its loop in this frame and is taken out
    // afterwards, so the array does not change while it is being walked.
    scene()->enemies[1]->state = 2;
    frames(1);
    EXPECT_EQ(ProbeObject::trace, (std::vector<std::string>{"b.loop", "a.loop", "y.loop", "x.loop"}));
    ASSERT_EQ(scene()->enemies.size(), 1u);
    EXPECT_EQ(static_cast<ProbeEnemy*>(scene()->enemies[0].get())->name, "x");
}

TEST_F(GameLoopTest, TheEndingKeyStopsTheFrameBeforeTheObjects) {
    start("990201");
    ProbeObject::trace.clear();
    ProbeObject::at(scene(), {400, 400}, 0)->name = "o";
    // The reserved key takes effect within the next frame: the wait becomes kHalted and the object
    // loop is not reached in that same frame.
    player()->setKeyReserv(Player::kEndingKey);
    frames(1);
    EXPECT_TRUE(ProbeObject::trace.empty());
    EXPECT_EQ(scene()->waitCount, GameSceneLayer::kHalted);
}

TEST_F(GameLoopTest, TheCameraCentresThePlayerWithinTheMap) {
    struct Case {
        const char* number;
        eng::Vec2 player, map;
    };
    // The map position is 160 minus the player's, held so that the view stays inside the map. For
    // 40 x 30 cells, 1280 x 960 points, the limits are 320 - 1280 = -960 and 320 - 960 = -640. A
    // map 8 cells wide covers 256 points, and its shift of 64 is the whole leftover width, not
    // half of it.
    for (const Case& c : {
             Case{"990001", {48, 48}, {0, 0}},  // 10 x 10 never moves
             Case{"990001", {304, 304}, {0, 0}},
             Case{"990101", {48, 48}, {64, 0}},  // 8 wide: shown shifted right by 64
             Case{"990101", {240, 304}, {64, 0}},
             Case{"990201", {48, 48}, {0, 0}},  // 40 x 30
             Case{"990201", {640, 480}, {-480, -320}},
             Case{"990201", {1264, 944}, {-960, -640}},
         }) {
        SCOPED_TRACE(testing::Message() << c.number << " " << c.player.x << "," << c.player.y);
        start(c.number);
        player()->setPosition(c.player);
        // Called directly, without a frame, so nothing but the camera can move between placing the
        // player and the check.
        scene()->viewAdjust();
        EXPECT_EQ(scene()->tileMap->position(), c.map);
    }
    start("990201");
    // While stopped, a frame leaves the map where it was although the player has jumped to the
    // middle. Resuming moves nothing by itself; the next frame catches up.
    scene()->stopViewAdjust();
    player()->setPosition(640, 480);
    frames(1);
    EXPECT_EQ(scene()->tileMap->position(), (eng::Vec2{0, 0}));
    scene()->resumViewAdjust();
    frames(1);
    EXPECT_EQ(scene()->tileMap->position(), (eng::Vec2{-480, -320}));
}

TEST_F(GameLoopTest, TheHintFollowsTheLatestProgress) {
    start("990201");
    struct Case {
        const char* what;
        std::function<void(GameManager*)> set;
        const char* first;
    };
    // Three rows set two marks at once to fix which one wins. With switches 55 and 67 both set,
    // for example, the text for 67 has to come first.
    const Case cases[] = {
        {"nothing yet", [](GameManager*) {}, "ここがザルヴァ駅・・・"},
        {"switch 9", [](GameManager* g) { g->setEvSwitch(9, 1); }, "スイッチを押すとブロックが出現"},
        {"switch 67 over 55", [](GameManager* g) { g->setEvSwitch(55, 1), g->setEvSwitch(67, 2); },
         "スイッチを押し続けなければ"},
        {"sword 1", [](GameManager* g) { g->sword = 1; }, "グリーンソードを手に入れた"},
        {"sword 2 over ticket 5", [](GameManager* g) { g->sword = 2, g->setTicket(5); },
         "赤スライムが倒せるようになった"},
        {"area 16", [](GameManager* g) { g->setEnterAreas(16), g->setEvSwitch(41, 1); },
         "方向感覚が狂うタワーだ"},
        {"ticket 0", [](GameManager* g) { g->setTicket(0); }, "紺色の切符を手に入れた"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Progress from the row before would otherwise pile up and decide the hint. The manager is
        // fetched through gm() after the reset, not before it. No scene is needed, since
        // getHintTexts is static.
        GameManager::resetForTests();
        c.set(gm());
        EXPECT_EQ(GameSceneLayer::getHintTexts().first, c.first);
    }
}

TEST_F(GameLoopTest, TheHostsAnswersAreReadOnceEach) {
    start("990201");
    eng::Audio& audio = eng::engine().audio();
    gm()->rewordMovieError = 1;
    frames(1);
    EXPECT_EQ(gm()->rewordMovieError, 0);
    // The grant is used up by one frame, which sets rewordGranted back to 0 and plays the star
    // sound. Comparing the count of effects with the one taken before proves that the sound came
    // exactly once.
    gm()->takeReword();
    player()->walkAnim = 1;
    const size_t before = audio.effectsPlayed().size();
    frames(1);
    EXPECT_EQ(gm()->rewordGranted, 0);
    ASSERT_EQ(audio.effectsPlayed().size(), before + 1);
    EXPECT_EQ(audio.effectsPlayed().back(), "star.wav");
}

TEST_F(GameLoopTest, TheShareTextNamesThePlaceInBothLanguages) {
    struct Case {
        const char* lang;
        const char* gateway;
        const char* last;
        bool named;  // the place is given, from whichever number is on a stage
        const char* head;
        const char* label;
    };
    // The current gateway is tried first and gatewayLast second: in the second row 000022 names no
    // place, so 300050 supplies it. When neither does, the place line is left out.
    for (const Case& c :
         {Case{"en", "300050", "000000", true, "[ZarvaDungeon] 0%\n", "current:"},
          Case{"en", "000022", "300050", true, "[ZarvaDungeon] 0%\n", "current:"},
          Case{"en", "000022", "000000", false, "[ZarvaDungeon] 0%\n", ""},
          Case{"ja", "300050", "000000", true, "『ザルヴァダンジョン』探索度:0%\n", "現在地:"}}) {
        SCOPED_TRACE(testing::Message() << c.lang << " " << c.gateway);
        eng::device().setLanguage(c.lang);
        gm()->gateway = c.gateway;
        gm()->gatewayLast = c.last;
        // The line break belongs to the place, so a text without a place has no blank line in its
        // middle.
        const std::string place = c.named ? c.label + SDData::getAreaAndMapName("300050") + "\n" : "";
        EXPECT_EQ(GameSceneLayer::getShareText(),
                  c.head + place + "[iPhone/Android] " + MakerServer::url("/link/zarva.html") + "\n");
    }
}

TEST_F(GameLoopTest, TheBackButtonHaltsTheSceneAndTheBackKeyEndsTheGame) {
    for (int freeMode : {0, 1}) {
        SCOPED_TRACE(freeMode);
        gm()->freeMode = freeMode;
        start("990201");
        eng::Audio& audio = eng::engine().audio();
        ASSERT_TRUE(audio.isMusicPlaying());
        gm()->gateway = "100001";  // free mode walks without saving: leaving reloads the saved place
        scene()->onPress_pause(nullptr);
        EXPECT_FALSE(audio.isMusicPlaying());
        EXPECT_EQ(audio.effectsPlayed().back(), "menu_down.wav");
        EXPECT_EQ(scene()->waitCount, GameSceneLayer::kHalted);
        EXPECT_TRUE(scene()->isPaused());
        EXPECT_FALSE(scene()->isBackKeyEnabled());
        // In free mode the gateway is put back to 990201, the map the scene was started on.
        // Otherwise the value set above stays.
        EXPECT_EQ(gm()->gateway, freeMode ? "990201" : "100001");
    }
    // A fresh scene is needed because the pause above switched the back key off in the old one.
    start("990201");
    eng::engine().director().backKey();
    EXPECT_TRUE(eng::engine().director().ended());
}
