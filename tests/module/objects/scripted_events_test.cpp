// The opening event and the first-visit camera tour: when they run, what they hold, what they record, and
// that the game is handed back; a tour asked for while the scene is already leaving shows its result at once.
#include "game/EventMesLayer.h"
#include "module/objects/puzzle_env.h"
#include "objects/CameraTour.h"
#include "objects/ScriptedEvents.h"
#include "state/SDData.h"

namespace {

using eng::Direction;

// Plays placed events on a test map frame by frame and checks the state they share with the scene:
// the halt in waitCount, the touch lock, the camera stop and the event switches. Each test calls
// startOpen, then builds the event or starts a tour, then advances with frames, so the counts pin
// the moment of each change. A second startOpen with the same build shows that a recorded event is
// not placed again. Held keys show whether the player is really stopped.
class ScriptedEventTest : public PuzzleTest {
  protected:
    EventMesLayer* window() const { return find<EventMesLayer>(scene()); }
    // Depth first, a node before its children, so the first match in tree order is returned and
    // null when there is none. The node passed in must not be null, because its children are read.
    template <class T>
    static T* find(eng::Node* n) {
        if (auto* t = dynamic_cast<T*>(n)) return t;
        for (const auto& c : n->children())
            if (T* hit = find<T>(c.get())) return hit;
        return nullptr;
    }
};

}  // namespace

TEST_F(ScriptedEventTest, TheOpeningHoldsTheGameShowsItsMessageAndRecordsItselfInJapanese) {
    eng::device().setLanguage("ja");
    startOpen();
    auto ev = build("gameStartEvent", "", 5, 6);
    ASSERT_TRUE(placed(ev.get()));
    EXPECT_FALSE(ev->isVisible());
    EXPECT_EQ(scene()->waitCount, GameSceneLayer::kHalted);
    EXPECT_EQ(scene()->touchLock, 1);
    const eng::Vec2 at = player()->position();
    eng::input().setHeld(Direction::Right, true);  // held all through: nothing moves the player
    // The message is due on frame 210, which is 3.5 s at 60 frames a second; stopping at 209 shows
    // it does not come early.
    frames(209);
    EXPECT_EQ(window(), nullptr);
    markSounds();
    frames(1);  // 3.5 s
    ASSERT_NE(window(), nullptr);
    EXPECT_EQ(sounds(), std::vector<std::string>{"star.wav"});
    EXPECT_EQ(window()->firstText, SDData::getTextData(0));
    // The same edge again: 89 of the 90 frames pass and the event is still unrecorded.
    frames(89);
    EXPECT_EQ(gm()->checkEvSwitch(7), 0);
    EXPECT_EQ(scene()->touchLock, 1);
    frames(1);  // 1.5 s more
    EXPECT_EQ(gm()->checkEvSwitch(7), 1);
    EXPECT_EQ(scene()->touchLock, 0);
    EXPECT_FALSE(placed(ev.get()));
    EXPECT_EQ(player()->position(), at);
    EXPECT_EQ(scene()->waitCount, GameSceneLayer::kHalted) << "released by closing the message";
    eng::input().setHeld(Direction::Right, false);
    // Once recorded it never runs again.
    startOpen();
    EXPECT_FALSE(placed(build("gameStartEvent", "", 5, 6).get()));
    EXPECT_EQ(scene()->waitCount, 0);
}

TEST_F(ScriptedEventTest, TheOpeningNeverRunsInEnglishOrFreeMode) {
    // Each pass leaves one obstacle: first English in the normal mode, then Japanese in free mode.
    for (int free : {0, 1}) {
        eng::device().setLanguage(free ? "ja" : "en");
        gm()->freeMode = free;
        startOpen();
        EXPECT_FALSE(placed(build("gameStartEvent", "", 5, 6).get()));
        EXPECT_EQ(scene()->waitCount, 0);
        EXPECT_EQ(scene()->touchLock, 0);
        // Longer than the 210 + 90 = 300 frames a running opening takes, so a late start would
        // show up in the switch.
        frames(400);
        EXPECT_EQ(gm()->checkEvSwitch(7), 0);
    }
}

TEST_F(ScriptedEventTest, TheTourShowsItsSpotOnceAndGivesTheGameBack) {
    startOpen();
    auto tour = build("firstVisit", "", 30, 20);
    ASSERT_TRUE(placed(tour.get()));
    EXPECT_EQ(gm()->checkEvSwitch(10), 1) << "recorded at once";
    EXPECT_EQ(scene()->waitCount, GameSceneLayer::kHalted);
    EXPECT_EQ(scene()->viewAdjustStopped, 1);
    const eng::Vec2 home = scene()->viewCentredOn(player()->position());
    EXPECT_EQ(scene()->tileMap->position(), home);
    const eng::Vec2 at = player()->position();
    // Up stays held through the whole tour, so the player stands still because of the halt and
    // walks afterwards without a new press.
    eng::input().setHeld(Direction::Up, true);
    frames(120 + 480);  // 2 s on the player, 8 s of travel
    EXPECT_EQ(scene()->tileMap->position(), scene()->viewCentredOn(tour->position()));
    // The way back takes 180 frames; at 179 the halt must still hold. With the next frame the tour
    // has lasted 600 + 299 + 1 = 900 frames, or 15 s.
    frames(120 + 179);  // 2 s there, all but the last frame of the way back
    EXPECT_EQ(scene()->waitCount, GameSceneLayer::kHalted);
    EXPECT_EQ(player()->position(), at);
    frames(1);
    EXPECT_EQ(scene()->tileMap->position(), home);
    EXPECT_EQ(scene()->waitCount, 0);
    EXPECT_EQ(scene()->viewAdjustStopped, 0);
    EXPECT_FALSE(placed(tour.get()));
    frames(20);
    EXPECT_NE(player()->position(), at) << "the player walks again";
    eng::input().setHeld(Direction::Up, false);
    startOpen();
    EXPECT_FALSE(placed(build("firstVisit", "", 30, 20).get()));
    EXPECT_EQ(scene()->waitCount, 0);
}

TEST_F(ScriptedEventTest, ATourAskedForWhileTheSceneIsLeavingShowsItsResultAtOnce) {
    for (int caught : {0, 1}) {
        SCOPED_TRACE(caught ? "caught" : "warping");
        startOpen();
        frames(1);  // the camera on the player
        if (caught)
            player()->moveState = 3;
        else
            scene()->waitCount = GameSceneLayer::kHalted;
        // Both callbacks must have run once by the time runCameraTour returns, before another
        // frame is played.
        int arrived = 0, finished = 0;
        CameraTour t;
        t.target = cell(30, 20);
        t.there = 1;
        t.back = 1;
        t.arrived = [&] { ++arrived; };
        t.finished = [&] { ++finished; };
        const eng::Vec2 view = scene()->tileMap->position();
        runCameraTour(scene(), t);
        EXPECT_EQ(arrived, 1);
        EXPECT_EQ(finished, 1);
        frames(200);
        EXPECT_EQ(scene()->tileMap->position(), view) << "the camera stays with the player";
        EXPECT_EQ(scene()->viewAdjustStopped, 0);
        // A tour that cleared waitCount here would release the warp's halt, and one that set it
        // would leave the caught player's scene halted.
        EXPECT_EQ(scene()->waitCount, caught ? 0 : GameSceneLayer::kHalted) << "the halt stays whose it was";
    }
}
