// Event areas at the end of a move: warps and the warp screen, slides, flags, gate names, tutorial texts, and
// the entered-area records, on the small maps of fixtures/events.
#include "engine/audio.h"
#include "engine/label.h"
#include "engine/touch.h"
#include "game/EventMesLayer.h"
#include "game/WarpSceneLayer.h"
#include "game_env.h"
#include "state/Utility2dx.h"

namespace {

class TileEventsTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        eng::files().addRootFront(std::string(ZARVA_TEST_DIR) + "/module/game/fixtures/events");
    }

    // One step in direction `d`, then frames until the player stands still (slides included).
    void step(eng::Direction d) {
        hold(d, 1);
        framesUntilIdle();
    }
    // Frames until `layer` names the running scene's layer and no transition runs (at most `limit`).
    int framesUntilOnStage(const std::string& layer, int limit = 300) {
        int n = 0;
        while ((screen() != layer || eng::engine().director().inTransition()) && n < limit) frames(1), ++n;
        return n;
    }
    static std::string screen() {
        eng::Scene* s = eng::engine().director().runningScene();
        return s && !s->children().empty() ? s->children().front()->className() : "";
    }
    // After a warp: the next game scene on stage, and the fixture's view of it.
    void arrive() {
        framesUntilOnStage("GameSceneLayer");
        scene_ = gm()->gameScene;
    }
    eng::Vec2 cell(int col, int row) const { return {col * 32 + 16.0f, row * 32 + 16.0f}; }
    EventMesLayer* window() const {
        for (const auto& c : scene()->children())
            if (auto* w = dynamic_cast<EventMesLayer*>(c.get())) return w;
        return nullptr;
    }
    static bool played(const std::string& effect) {
        const auto& all = eng::engine().audio().effectsPlayed();
        return std::find(all.begin(), all.end(), effect) != all.end();
    }
};

}  // namespace

TEST_F(TileEventsTest, AWarpFreezesTheMapRecordsTheWayAndFadesThroughTheWarpScreen) {
    start("993001");
    hold(eng::Direction::Right, 1);
    framesUntilIdle();  // (2, 1)
    GameSceneLayer* old = scene();
    hold(eng::Direction::Right, 1);
    frames(15);  // the move onto the warp at (3, 1) ends, and the fade begins
    EXPECT_EQ(old->waitCount, GameSceneLayer::kHalted);
    EXPECT_EQ(old->player->waitCount, Player::kHalted);
    EXPECT_FALSE(old->isBackKeyEnabled());
    EXPECT_TRUE(played("stair.wav"));
    EXPECT_EQ(gm()->gateway, "993102");
    EXPECT_EQ(gm()->gatewayLast, "993001");
    EXPECT_EQ(gm()->direct, 4);  // facing right, as the player left
    EXPECT_EQ(gm()->enterAtStar, 0);

    // 0.6 s into the black screen; it asks for the next map 0.7 s after it came in, and that fades 1.0 s.
    EXPECT_EQ(framesUntilOnStage("WarpSceneLayer"), 36);
    int held = 0;
    while (!eng::engine().director().inTransition() && held < 100) frames(1), ++held;
    EXPECT_EQ(held, 42 - 36);
    EXPECT_EQ(framesUntilOnStage("GameSceneLayer"), 60);
    scene_ = gm()->gameScene;
    EXPECT_EQ(player()->position(), cell(6, 5));  // the destination's entry 2
    EXPECT_EQ(player()->direction, 4);
}

TEST_F(TileEventsTest, TheWarpScreenIgnoresTheBackKey) {
    start("993001");
    gm()->gateway = "993101";
    eng::engine().director().replaceScene(WarpSceneLayer::scene());
    frames(1);
    ASSERT_EQ(screen(), "WarpSceneLayer");
    eng::engine().director().backKey();
    frames(1);
    EXPECT_FALSE(eng::engine().director().ended());
    arrive();
    EXPECT_EQ(player()->position(), cell(1, 1));
}

TEST_F(TileEventsTest, MusicAndTheLastStageMapAcrossWarpsOfStageAndOverviewMaps) {
    start("993001");
    eng::Audio& audio = eng::engine().audio();
    audio.playMusic("marker.mp3", true);  // shows whether the next map restarts the music
    step(eng::Direction::Right);
    step(eng::Direction::Right);  // warp to 993102
    arrive();
    EXPECT_EQ(audio.musicFile(), "marker.mp3");  // stage 9 to stage 9: the same music goes on

    step(eng::Direction::Right);  // warp to the overview's entry 22
    arrive();
    EXPECT_EQ(gm()->gatewayLast, "993102");
    EXPECT_EQ(audio.musicFile(), "stage1.mp3");
    EXPECT_EQ(player()->position(), cell(1, 1));

    step(eng::Direction::Right);  // leave the overview for 993101
    arrive();
    EXPECT_EQ(gm()->gateway, "993101");
    EXPECT_EQ(gm()->gatewayLast, "993102");  // the overview is no stage map
    EXPECT_EQ(player()->position(), cell(1, 1));
}

TEST_F(TileEventsTest, AFlaggerUnderAWarpSetsItsFlagBeforeTheWarp) {
    start("993001");
    step(eng::Direction::Right);
    EXPECT_EQ(gm()->checkEvSwitch(58), 0);
    step(eng::Direction::Right);
    EXPECT_EQ(gm()->checkEvSwitch(58), 1);  // "param" 3
    EXPECT_EQ(gm()->gateway, "993102");
}

TEST_F(TileEventsTest, WarpsThatGoNowhereKeepThePlayerOnTheMap) {
    start("993001");
    step(eng::Direction::Up);  // "go" "0": an entry point only
    EXPECT_EQ(player()->position(), cell(1, 2));
    step(eng::Direction::Up);  // "go" "9931": no map number
    EXPECT_EQ(player()->position(), cell(1, 3));
    EXPECT_EQ(scene()->waitCount, 0);
    EXPECT_EQ(gm()->gateway, "993001");
    EXPECT_EQ(logLines("goes to \"9931\", which is no map number").size(), 1u);
    frames(60);
    EXPECT_EQ(screen(), "GameSceneLayer");
}

TEST_F(TileEventsTest, SlidesChainAtFourPointsAFrameWithoutCollisionTests) {
    start("993201");
    hold(eng::Direction::Right, 1);
    frames(15);  // the step onto the first slide ends
    EXPECT_EQ(player()->position(), cell(2, 5));
    EXPECT_EQ(player()->stepSpeed, 4);
    EXPECT_EQ(player()->motionStopped, 1);
    EXPECT_EQ(player()->direction, 4);  // the facing stays as the player glides
    struct Slide {
        int key;       // the way the slide that ends here pushed
        int col, row;  // where it ends
        int moving;    // a further slide follows at once
    };
    const Slide chain[] = {
        {4, 3, 5, 1}, {1, 3, 6, 1}, {4, 4, 6, 1},  // (4, 5) is blocked: slid over all the same
        {2, 4, 5, 1}, {2, 4, 4, 1}, {3, 3, 4, 1}, {3, 2, 4, 0}};
    for (const Slide& s : chain) {
        SCOPED_TRACE(testing::Message() << s.col << ", " << s.row);
        EXPECT_EQ(player()->moveDirection, s.key);
        EXPECT_EQ(player()->stepFrames, 8);
        frames(8);
        EXPECT_EQ(player()->position(), cell(s.col, s.row));
        EXPECT_EQ(player()->moveState, s.moving);
    }
    EXPECT_EQ(player()->direction, 4);
}

TEST_F(TileEventsTest, TheIceFloorSlidesOnlyInStoryMode) {
    for (int freeMode : {0, 1}) {
        SCOPED_TRACE(freeMode);
        gm()->freeMode = freeMode;
        start("700201");
        step(eng::Direction::Right);
        EXPECT_EQ(player()->position(), freeMode ? cell(2, 1) : cell(2, 0));
    }
}

TEST_F(TileEventsTest, FlaggersSetTheirSwitchesAndOtherValuesNothing) {
    start("993401");
    for (int i = 0; i < 6; ++i) step(eng::Direction::Right);
    ASSERT_EQ(player()->position(), cell(7, 1));
    std::vector<int> set;
    for (int sw = 0; sw < 100; ++sw)
        if (gm()->checkEvSwitch(sw)) set.push_back(sw);
    EXPECT_EQ(set, (std::vector<int>{27, 42, 56, 67}));
}

TEST_F(TileEventsTest, AGateNameStaysUpAcrossItsAreaAndClosesOnceOutside) {
    start("993301");
    step(eng::Direction::Right);  // into the area
    EXPECT_EQ(player()->messageShown, 1);
    EXPECT_EQ(player()->onMessageCell, 1);
    frames(30);
    EXPECT_EQ(scene()->messageState, 2);
    EXPECT_EQ(scene()->messageLabel->string(), "Velmire Line North Gate");
    step(eng::Direction::Right);  // its second cell
    EXPECT_EQ(scene()->messageState, 2);
    step(eng::Direction::Right);  // out
    EXPECT_EQ(player()->messageShown, 0);
    frames(30);
    EXPECT_EQ(scene()->messageState, 0);
}

TEST_F(TileEventsTest, AMapEnteredOnAGateNameShowsItOnlyAfterStepping_offAndOn) {
    start("993302");  // inside the area
    step(eng::Direction::Left);
    frames(30);
    EXPECT_EQ(scene()->messageState, 0);
    step(eng::Direction::Right);  // out, then back in
    step(eng::Direction::Right);
    step(eng::Direction::Left);
    frames(30);
    EXPECT_EQ(scene()->messageState, 2);
}

TEST_F(TileEventsTest, ATutorialTextIsShownOnceAndOnlyToJapanesePlayers) {
    for (const char* lang : {"en", "ja"}) {
        SCOPED_TRACE(lang);
        eng::device().setLanguage(lang);
        gm()->setEvSwitch(9, 0);
        start("993301");
        step(eng::Direction::Up);  // the "evmessage" 2 area
        EventMesLayer* w = window();
        EXPECT_EQ(gm()->checkEvSwitch(9), Utility2dx::isJpn() ? 1 : 0);
        EXPECT_EQ(played("star.wav"), Utility2dx::isJpn());
        ASSERT_EQ(w != nullptr, Utility2dx::isJpn());
        EXPECT_EQ(w ? w->firstText : "", Utility2dx::isJpn() ? "謎を解いてみよう" : "");
    }
    frames(30);
    eng::engine().touches().began(1, {160, 300});
    eng::engine().touches().ended(1, {160, 300});
    frames(30);
    ASSERT_EQ(window(), nullptr);
    const size_t sounds = eng::engine().audio().effectsPlayed().size();
    step(eng::Direction::Down);
    step(eng::Direction::Up);  // again: already seen
    EXPECT_EQ(player()->position(), cell(1, 2));
    EXPECT_EQ(window(), nullptr);
    EXPECT_EQ(eng::engine().audio().effectsPlayed().size(), sounds);
}

TEST_F(TileEventsTest, TutorialTextsByNumberAndTheirConditions) {
    eng::device().setLanguage("ja");
    start("993301");
    struct Case {
        int number;
        std::vector<std::pair<int, int>> switches;  // set before
        int ticket2;
        int freeMode;
        int recorded;  // the switch that must read 1 afterwards, or 0 when nothing is shown
    };
    const Case cases[] = {
        {1, {}, 0, 0, 8},        {1, {}, 1, 0, 0},  {2, {}, 0, 0, 9},
        {2, {}, 0, 1, 0},        {4, {}, 0, 0, 11}, {5, {}, 0, 0, 12},
        {6, {{2, 1}}, 0, 0, 13}, {6, {}, 0, 0, 0},  {6, {{2, 1}, {3, 2}}, 0, 0, 0},
        {3, {}, 0, 0, 0},        {7, {}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        gm()->resetGameData();
        for (auto [sw, v] : c.switches) gm()->setEvSwitch(sw, v);
        if (c.ticket2) gm()->setTicket(2);
        gm()->freeMode = c.freeMode;
        const size_t sounds = eng::engine().audio().effectsPlayed().size();
        scene()->starPulse = 0;
        player()->textEvent(c.number);
        EXPECT_EQ(eng::engine().audio().effectsPlayed().size(), sounds + (c.recorded ? 1 : 0));
        if (c.recorded) {
            EXPECT_EQ(gm()->checkEvSwitch(c.recorded), 1);
        }
        EXPECT_EQ(scene()->starPulse, c.recorded == 12 ? 1 : 0);
    }
}

TEST_F(TileEventsTest, EnteredAreasByMapCode) {
    start("993001");
    struct Case {
        const char* number;
        int freeMode;
        int area;  // -1: none
    };
    const Case cases[] = {{"100001", 0, 0},  {"200301", 0, 6},  {"900301", 0, 16}, {"600101", 0, 19},
                          {"100001", 1, -1}, {"700201", 0, -1}, {"000022", 0, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        gm()->resetGameData();
        gm()->freeMode = c.freeMode;
        gm()->gateway = c.number;
        scene()->checkEnterArea();
        std::vector<int> entered;
        for (int a = 0; a < 22; ++a)
            if (gm()->checkEnterAreas(a)) entered.push_back(a);
        EXPECT_EQ(entered, c.area < 0 ? std::vector<int>{} : std::vector<int>{c.area});
    }
}
