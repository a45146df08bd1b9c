// The colour puzzle: the buttons cycle white, red, purple, blue, yellow; the answer white, yellow, purple,
// white drops the dark-blue ticket's box 100 frames later; once it is opened everything comes up solved
// and the hint poles are gone.
#include "module/objects/puzzle_env.h"
#include "objects/Box.h"
#include "objects/ColorBtn.h"

namespace {

// Works the colour panel as a player does, by stepping on its buttons, and reads back the colour
// numbers that the controller and its buttons hold. buildPanel starts the map itself, so event
// switches and free mode have to be set before it is called. It returns a raw pointer that built_
// keeps alive: the controller of a solved panel is not placed in the scene, yet it can still be
// asked for its colours. press runs one frame after each step, and that frame counts in the timing
// checks.
class ColorBtnTest : public PuzzleTest {
  protected:
    // The controller at (10, 10); buttons at (10, 9), (12, 9), (10, 7), (12, 7).
    ColorBtnController* buildPanel() {
        startOpen();
        built_ = build("colorBtnCont", "", 10, 10);
        return static_cast<ColorBtnController*>(built_.get());
    }
    void press(int button, int times) {
        static constexpr int kAt[4][2] = {{10, 9}, {12, 9}, {10, 7}, {12, 7}};
        for (int i = 0; i < times; ++i) {
            stepOn(kAt[button][0], kAt[button][1]);
            frames(1);
        }
    }
    eng::Ptr<SDObject> built_;
};

}  // namespace

TEST_F(ColorBtnTest, TheAnswerTakesThreeFourFourAndNoPressesAndDropsTheBox) {
    auto* c = buildPanel();
    ASSERT_TRUE(placed(c));
    EXPECT_EQ(c->colors(), ColorPanel::kStart);
    EXPECT_TRUE(c->buttons[0]->isFrame("colorsw_p_off.png"));
    press(0, 1);
    EXPECT_EQ(c->buttons[0]->colorNo, 3);
    EXPECT_EQ(c->buttons[0]->color(), (eng::Color3{0, 128, 255})) << "flashes blue";
    frames(10);
    EXPECT_EQ(c->buttons[0]->color(), (eng::Color3{255, 255, 255}));
    // Colour numbers run from 0 to 4 and wrap: button 0 starts at 2 and goes 3, 4, 0; button 1
    // goes from 0 to 4; button 2 starts at 3, so three presses leave it at 1, one short of the
    // answer.
    press(0, 2);
    press(1, 4);
    press(2, 3);
    EXPECT_EQ(c->scratch2, 0);
    markSounds();
    press(2, 1);  // the fourth: purple, and the panel is right
    EXPECT_EQ(c->colors(), ColorPanel::kAnswer);
    EXPECT_TRUE(has(sounds(), "success.wav"));
    EXPECT_EQ(player()->waitCount, 100);
    press(3, 1);
    EXPECT_EQ(c->buttons[3]->colorNo, 0) << "locked";
    // The locked press above already ran one frame, so these 98 and one more make the 100.
    frames(98);
    EXPECT_TRUE(all<Box>().empty());
    frames(1);
    ASSERT_EQ(all<Box>().size(), 1u);
    EXPECT_EQ(all<Box>()[0]->boxNumber, 18);
    frames(6);
    EXPECT_EQ(all<Box>()[0]->position(), cell(14, 11));
}

TEST_F(ColorBtnTest, OnceTheBoxIsOpenedThePanelIsSolvedAndThePolesAreGone) {
    startOpen();
    build("colorpole", "", 2, 2);
    // Fetches the tile map on each call, so after buildPanel has restarted the map it counts the
    // poles of the new one.
    const auto poles = [&] {
        int n = 0;
        for (const auto& ch : scene()->tileMap->children())
            if (auto* s = dynamic_cast<eng::Sprite*>(ch.get()))
                n += s->isFrame("pole_pink.png") || s->isFrame("pole_yellow.png");
        return n;
    };
    EXPECT_EQ(poles(), 2);
    gm()->setEvSwitch(18, 1);
    auto* c = buildPanel();
    EXPECT_FALSE(placed(c));
    EXPECT_EQ(c->colors(), ColorPanel::kAnswer);
    press(0, 1);
    EXPECT_EQ(c->buttons[0]->colorNo, 0);
    ASSERT_EQ(all<Box>().size(), 1u);
    EXPECT_EQ(all<Box>()[0]->opened, 1);
    build("colorpole", "", 2, 2);
    EXPECT_EQ(poles(), 0);
}

TEST_F(ColorBtnTest, InFreeModeNothingIsPlaced) {
    gm()->freeMode = 1;
    auto* c = buildPanel();
    EXPECT_FALSE(placed(c));
    EXPECT_TRUE(all<ColorBtn>().empty());
}
