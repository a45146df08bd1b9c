// The light door: its lamps from switches 33 to 36, the knock that opens it only with all four lit, the
// controller's camera pan and its message (Japanese only), and the lamp switches of other maps.
#include "enemies/Hari.h"
#include "game/EventMesLayer.h"
#include "module/objects/puzzle_env.h"
#include "objects/CameraTour.h"
#include "objects/LightDoor.h"

namespace {

using eng::Direction;

class LightDoorTest : public PuzzleTest {
  protected:
    // The controller at (10, 10); its door stands at (13, 7).
    LightDoorController* buildController() {
        startOpen();
        built_ = build("lightDoorCont", "", 10, 10);
        return static_cast<LightDoorController*>(built_.get());
    }
    static int lamps(const LightDoor* d) { return int(d->children().size()); }
    eng::Ptr<SDObject> built_;
};

}  // namespace

TEST_F(LightDoorTest, TheDoorOpensOnlyWhenAllFourLampsAreLit) {
    for (int n : {33, 34, 36}) gm()->setEvSwitch(n, 1);
    auto* c = buildController();
    ASSERT_TRUE(placed(c));
    LightDoor* door = c->door.get();
    EXPECT_EQ(door->position(), cell(13, 7));
    EXPECT_EQ(lamps(door), 3);
    placePlayer(13, 6);
    markSounds();
    hold(Direction::Up, 1);
    EXPECT_TRUE(sounds().empty()) << "three lamps: nothing, not even a sound";
    EXPECT_TRUE(placed(door));
    gm()->setEvSwitch(35, 1);
    hold(Direction::Up, 1);
    EXPECT_EQ(sounds(), std::vector<std::string>{"switch.wav"});
    EXPECT_FALSE(placed(door));
    EXPECT_EQ(gm()->checkEvSwitch(LightDoor::kOpenedNo), 1);
    EXPECT_EQ(gm()->checkEvSwitch(37), 0) << "the rocks' record is theirs alone";
    // Opened: neither door nor switch at the next visit, even with the rocks fallen.
    gm()->setEvSwitch(37, 1);
    auto* again = buildController();
    EXPECT_FALSE(placed(again));
    EXPECT_EQ(again->door, nullptr);
}

TEST_F(LightDoorTest, TheRocksFallingDoNotTakeTheDoorAway) {
    gm()->setEvSwitch(37, 1);
    auto* c = buildController();
    EXPECT_TRUE(placed(c));
    EXPECT_NE(c->door, nullptr);
}

TEST_F(LightDoorTest, ItsSwitchShowsTheDoorFromAfarAndTheLeftLampComesOn) {
    for (const char* lang : {"ja", "en"}) {
        SCOPED_TRACE(lang);
        eng::device().setLanguage(lang);
        clearSwitches();
        auto* c = buildController();
        stepOn(10, 10);
        EXPECT_EQ(gm()->checkEvSwitch(35), 1);
        EXPECT_TRUE(c->isFrame("switch_on.png"));
        frames(1);
        EXPECT_EQ(scene()->waitCount, GameSceneLayer::kHalted);
        const eng::Vec2 home = scene()->viewCentredOn(player()->position());
        frames(60 + 60 + 70);  // 1 s, 1 s of travel, all but the last frame of 1.2 s there (the tour's first
                               // frame was the press's next)
        EXPECT_EQ(scene()->tileMap->position(), scene()->viewCentredOn(cell(13, 9)));
        EXPECT_EQ(lamps(c->door.get()), 0);
        markSounds();
        frames(1);
        EXPECT_EQ(lamps(c->door.get()), 1);
        EXPECT_EQ(sounds(), std::vector<std::string>{"star.wav"}) << "not all four yet";
        frames(108 + 60 + 29);  // 1.8 s, 1 s back, all but the last frame of 0.5 s
        EXPECT_EQ(scene()->tileMap->position(), home);
        EXPECT_EQ(scene()->waitCount, GameSceneLayer::kHalted);
        frames(1);
        EXPECT_EQ(scene()->viewAdjustStopped, 0);
        const bool ja = std::string(lang) == "ja";
        EventMesLayer* w = nullptr;
        for (const auto& n : scene()->children())
            if (auto* m = dynamic_cast<EventMesLayer*>(n.get())) w = m;
        ASSERT_EQ(w != nullptr, ja);
        if (ja) {
            EXPECT_EQ(w->firstText, "まだ他にもスイッチがありそうだ");
        }
        EXPECT_EQ(scene()->waitCount, ja ? GameSceneLayer::kHalted : 0) << "the message holds the game";
        stepOn(10, 10);  // pressed: nothing more
        EXPECT_EQ(lamps(c->door.get()), 1);
    }
}

TEST_F(LightDoorTest, LampSwitchesLightTheirLampRecordFiftyAndTheUpOneStopsTheSpikes) {
    struct Case {
        const char* param;
        int eventNo;
    };
    for (const Case& k : {Case{"5001", 33}, Case{"5002", 36}, Case{"5003", 34}}) {
        SCOPED_TRACE(k.param);
        clearSwitches();
        startOpen();
        auto hari = eng::make<Hari>();
        hari->setFrameName("hari0.png");
        hari->setPosition(cell(20, 20));
        hari->initEnemy();
        scene()->placeEnemy(hari);
        auto s = build("lightDoorSwt", k.param, 6, 5);
        ASSERT_TRUE(placed(s.get()));
        markSounds();
        stepOn(6, 5);
        EXPECT_EQ(gm()->checkEvSwitch(k.eventNo), 1);
        EXPECT_EQ(gm()->checkEvSwitch(50), 1);
        EXPECT_EQ(player()->waitCount, 60);
        EXPECT_EQ(hari->state, k.eventNo == 33 ? 1 : 0);
        frames(59);
        EXPECT_EQ(sounds(), std::vector<std::string>{"switch.wav"});
        frames(1);
        EXPECT_EQ(sounds(), (std::vector<std::string>{"switch.wav", "star.wav"}));
        startOpen();
        EXPECT_FALSE(placed(build("lightDoorSwt", k.param, 6, 5).get())) << "pressed";
    }
    // Already lit by another piece, or a number that lights nothing (switch 0, set by the opening).
    clearSwitches();
    gm()->setEvSwitch(0, 1);
    gm()->setEvSwitch(34, 1);
    startOpen();
    for (const char* param : {"5003", "5004", "x"})
        EXPECT_FALSE(placed(build("lightDoorSwt", param, 6, 5).get())) << param;
}

TEST_F(LightDoorTest, TheLastLampOfAnySwitchPlaysSuccess) {
    for (int n : {33, 35, 36}) gm()->setEvSwitch(n, 1);
    startOpen();
    build("lightDoorSwt", "5003", 6, 5);
    markSounds();
    stepOn(6, 5);
    frames(60);
    EXPECT_EQ(sounds(), (std::vector<std::string>{"switch.wav", "success.wav"}));
}

TEST_F(LightDoorTest, InFreeModeNoneIsPlaced) {
    gm()->freeMode = 1;
    auto* c = buildController();
    EXPECT_FALSE(placed(c));
    EXPECT_EQ(c->door, nullptr);
    EXPECT_FALSE(placed(build("lightDoorSwt", "5001", 6, 5).get()));
}
