// The three lamp-button fields in play: lamps toggled by steps, success on the frame the last lamp lights,
// the held player, each reward 100 frames later, the far gate's camera tour, the restored field, free mode.
#include "module/objects/puzzle_env.h"
#include "objects/AllBtn.h"
#include "objects/Box.h"
#include "objects/CameraTour.h"
#include "objects/RaisableBlock.h"

namespace {

constexpr int kCol = 10, kRow = 20;  // where the controllers stand on the open map

// A field's type name, as the factory and the layout table take it, with the event switch that
// records the field as solved. The tests build a field by the first and preset or check the
// second.
struct Field {
    const char* type;
    int record;
};
constexpr Field kFields[] = {{"allbtncont", 34}, {"allbtncont7000", 49}, {"allbtncont2", 35}};

// Builds a field on the open map and walks the player over its lamps. Every piece stands at an
// offset from the controller's cell (10, 20), so the expected cells are kCol and kRow plus the
// layout's dx and dy.
class LampFieldObjectTest : public PuzzleTest {
  protected:
    // Starts the open map afresh, then builds the controller on it. The cast is unchecked, so the
    // type must be one of the lamp fields.
    AllBtnFieldController* buildField(const char* type) {
        startOpen();
        built_ = build(type, "", kCol, kRow);
        return static_cast<AllBtnFieldController*>(built_.get());
    }
    // Steps on every lamp of the field once, in order.
    void lightAll(const LampFieldLayout& l) {
        // A step toggles, so this lights the whole field only if every lamp is out beforehand.
        for (auto o : l.lamps) stepOn(kCol + o.dx, kRow + o.dy);
    }
    // Keeps the controller alive for the raw pointer buildField returns, which matters when the
    // controller is not placed and the scene does not hold it. The next build replaces it.
    eng::Ptr<SDObject> built_;
};

}  // namespace

TEST_F(LampFieldObjectTest, StepsToggleTheLampsAndTheFieldLocksOnTheFrameTheLastLights) {
    for (const Field& f : kFields) {
        SCOPED_TRACE(f.type);
        clearSwitches();
        auto* c = buildField(f.type);
        const LampFieldLayout& l = *lampFieldLayout(f.type);
        ASSERT_TRUE(placed(c));
        EXPECT_FALSE(c->isVisible());
        ASSERT_EQ(c->buttons.size(), l.lamps.size());
        EXPECT_EQ(c->buttons[0]->position(), cell(kCol + l.lamps[0].dx, kRow + l.lamps[0].dy));
        EXPECT_EQ(c->blocks.size(), l.gate.size());
        stepOn(kCol + l.lamps[0].dx, kRow + l.lamps[0].dy);
        EXPECT_TRUE(c->buttons[0]->isFrame("lightout_on.png"));
        EXPECT_EQ(player()->waitCount, 10);
        stepOn(kCol + l.lamps[0].dx, kRow + l.lamps[0].dy);  // again: out
        EXPECT_TRUE(c->buttons[0]->isFrame("lightout_off.png"));
        lightAll(l);
        // The lamps are all lit, but the controller notices only on its next frame.
        EXPECT_EQ(c->done, 0);
        // The last step left its own hold on the player; with that cleared, the 100 read below can
        // only come from success.
        player()->waitCount = 0;
        markSounds();
        frames(1);
        EXPECT_EQ(c->done, 1);
        EXPECT_EQ(player()->waitCount, 100);
        EXPECT_TRUE(has(sounds(), "success.wav"));
        // Only allbtncont7000 is recorded at this moment. For allbtncont, switch 34 waits until
        // the reward switch is stepped on.
        EXPECT_EQ(gm()->checkEvSwitch(f.record), l.recordAtSuccess ? 1 : 0);
        // Locked: a step only clicks and holds the player.
        player()->waitCount = 0;
        markSounds();
        stepOn(kCol + l.lamps[0].dx, kRow + l.lamps[0].dy);
        EXPECT_TRUE(c->buttons[0]->isFrame("lightout_on.png"));
        EXPECT_EQ(player()->waitCount, 10);
        EXPECT_EQ(sounds(), std::vector<std::string>{"switch.wav"});
    }
}

TEST_F(LampFieldObjectTest, EachRewardComesAHundredFramesAfterSuccess) {
    for (const Field& f : kFields) {
        SCOPED_TRACE(f.type);
        clearSwitches();
        auto* c = buildField(f.type);
        const LampFieldLayout& l = *lampFieldLayout(f.type);
        lightAll(l);
        player()->waitCount = 0;
        // One frame for success and 99 of the delay: the last frame before the reward.
        frames(1 + 99);
        EXPECT_TRUE(all<AllSwitch>().empty());
        EXPECT_TRUE(all<Box>().empty());
        // Checks nothing for allbtncont2, which has no gate.
        for (BlueBlock* b : all<BlueBlock>()) EXPECT_TRUE(b->isRaised());
        markSounds();
        frames(1);
        const eng::Vec2 at = cell(kCol + l.rewardAt.dx, kRow + l.rewardAt.dy);
        switch (l.reward) {
            case LampFieldLayout::Reward::Switch:
                ASSERT_EQ(all<AllSwitch>().size(), 1u);
                // The switch appears above its cell, y pointing up, and has come to rest on it six
                // frames later.
                EXPECT_GT(all<AllSwitch>()[0]->position().y, at.y) << "dropping in";
                EXPECT_EQ(sounds(), std::vector<std::string>{"star.wav"});
                frames(6);
                EXPECT_EQ(all<AllSwitch>()[0]->position(), at);
                break;
            case LampFieldLayout::Reward::Gate:
                EXPECT_EQ(sounds(), std::vector<std::string>{"block.wav"});
                for (BlueBlock* b : all<BlueBlock>()) EXPECT_FALSE(b->isRaised());
                break;
            case LampFieldLayout::Reward::Box:
                ASSERT_EQ(all<Box>().size(), 1u);
                EXPECT_EQ(all<Box>()[0]->boxNumber, 35);
                EXPECT_EQ(sounds(), std::vector<std::string>{"star.wav"});
                break;
        }
        EXPECT_TRUE(placed(c));
    }
}

TEST_F(LampFieldObjectTest, TheRewardSwitchOpensTheFarGateWhileTheCameraLooks) {
    auto* c = buildField("allbtncont");
    lightAll(*lampFieldLayout("allbtncont"));
    player()->waitCount = 0;
    frames(101);
    ASSERT_EQ(all<AllSwitch>().size(), 1u);
    // Gives the switch time to finish its drop before the player steps on it.
    frames(10);
    player()->waitCount = 0;
    // The cell of the reward switch, (11, 15).
    stepOn(kCol + 1, kRow - 5);
    EXPECT_EQ(gm()->checkEvSwitch(34), 1);
    EXPECT_EQ(scene()->waitCount, GameSceneLayer::kHalted);
    // The camera must come back to this view, centred on the player, who stands on the switch.
    const eng::Vec2 home = scene()->viewCentredOn(player()->position());
    const eng::Vec2 far = scene()->viewCentredOn(cell(kCol + 28, kRow - 8));
    // 299 frames, one short of the 300 at which the gate opens, so the blocks must still be up
    // although the camera has arrived.
    frames(60 + 180 + 59);  // 1 s, 3 s of travel, 1 s at the gate
    EXPECT_EQ(scene()->tileMap->position(), far);
    for (auto& b : c->blocks) EXPECT_TRUE(b->isRaised());
    frames(1);
    for (auto& b : c->blocks) EXPECT_FALSE(b->isRaised());
    // 269 of the remaining 270 frames; the scene stays halted until the very last one.
    frames(120 + 149);  // 2 s more there, all but the last frame of the 2.5 s back
    EXPECT_EQ(scene()->waitCount, GameSceneLayer::kHalted);
    frames(1);
    EXPECT_EQ(scene()->tileMap->position(), home);
    EXPECT_EQ(scene()->waitCount, 0);
    EXPECT_EQ(scene()->viewAdjustStopped, 0);
    EXPECT_FALSE(placed(c));
    // Pressed once: a second step does nothing.
    markSounds();
    stepOn(kCol + 1, kRow - 5);
    EXPECT_TRUE(sounds().empty());
    EXPECT_EQ(scene()->waitCount, 0);
}

TEST_F(LampFieldObjectTest, ARecordedFieldComesUpSolvedAndItsControllerIsAbsent) {
    for (const Field& f : kFields) {
        SCOPED_TRACE(f.type);
        clearSwitches();
        // Must be set before the build, because the field decides then whether it comes up solved.
        gm()->setEvSwitch(f.record, 1);
        auto* c = buildField(f.type);
        EXPECT_FALSE(placed(c));
        auto lamps = all<AllBtn>();
        ASSERT_EQ(lamps.size(), lampFieldLayout(f.type)->lamps.size());
        for (AllBtn* b : lamps) EXPECT_TRUE(b->isFrame("lightout_on.png"));
        stepOn(kCol + lampFieldLayout(f.type)->lamps[0].dx, kRow + lampFieldLayout(f.type)->lamps[0].dy);
        EXPECT_TRUE(lamps[0]->isFrame("lightout_on.png")) << "locked";
        for (BlueBlock* b : all<BlueBlock>()) EXPECT_FALSE(b->isRaised());
        const auto boxes = all<Box>();
        // Of the solved fields only allbtncont2, record 35, brings its reward box back, at rest on
        // its cell (6, 18).
        EXPECT_EQ(boxes.size(), f.record == 35 ? 1u : 0u);
        if (!boxes.empty()) {
            EXPECT_EQ(boxes[0]->position(), cell(kCol - 4, kRow - 2)) << "no drop-in";
        }
    }
}

TEST_F(LampFieldObjectTest, InFreeModeNoPieceExists) {
    gm()->freeMode = 1;
    for (const Field& f : kFields) {
        auto* c = buildField(f.type);
        // The factory still returns a controller, kept by built_, but it is left off the scene and
        // adds no lamps or blocks.
        EXPECT_FALSE(placed(c)) << f.type;
        EXPECT_TRUE(all<AllBtn>().empty());
        EXPECT_TRUE(all<BlueBlock>().empty());
    }
}
