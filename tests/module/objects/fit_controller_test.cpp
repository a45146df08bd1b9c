// The block-fitting controllers on an open 30 x 30 fixture map: pieces at their offsets, the solved
// conditions, the success sequence, the reset switch, the restore of a recorded solution, free mode, and the
// floor button.
#include "engine/audio.h"
#include "module/game/game_env.h"
#include "objects/FitControllers.h"
#include "objects/SDObjectData.h"

namespace {

using eng::Direction;

class FitControllerTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        eng::files().addRootFront(std::string(ZARVA_TEST_DIR) + "/module/objects/fixtures");
        for (const char* f :
             {"moveBlock.png", "moveBlock1.png", "moveBlock2.png", "fitBlock.png", "icefitBlock.png",
              "fitBlockHoll.png", "fitBlockHoll1.png", "fitBlockHoll2.png", "light_btn.png", "switch_off.png",
              "block_up_b.png", "block_middle_b.png", "block_down_b.png"})
            addFrame(f, 64, 64);
        addFrame("train.png", 64, 128);
        start("994201");
    }
    static eng::Vec2 cell(float col, float row) { return {col * 32 + 16, row * 32 + 16}; }
    // The controller of `type` at cell (col, row), placed as the scene places map objects.
    eng::Ptr<SDObject> controller(const char* type, int col, int row) {
        eng::Ptr<SDObject> c = SDObjectData::getSDObject(type, "", cell(col, row));
        scene()->placeObject(c);
        return c;
    }
    // The objects of class `name`, in array order.
    template <class T = SDObject>
    std::vector<T*> all(const std::string& name) const {
        std::vector<T*> out;
        for (const auto& o : scene()->objects)
            if (o->className() == name) out.push_back(static_cast<T*>(o.get()));
        return out;
    }
    bool present(const SDObject* o) const {
        for (const auto& p : scene()->objects)
            if (p.get() == o) return true;
        return false;
    }
    std::vector<eng::Vec2> positions(const std::string& name) const {
        std::vector<eng::Vec2> out;
        for (SDObject* o : all(name)) out.push_back(o->position());
        return out;
    }
    // A step of the player from where it stands, once any wait is over, run until it rests (plus a frame).
    void step(Direction d) {
        for (int n = 0; player()->waitCount != 0 && n < 200; ++n) frames(1);
        hold(d, 1);
        framesUntilIdle();
        frames(1);
    }
    bool gateOpen() const {
        for (SDObject* b : all("BlueBlock"))
            if (b->isCollisionFlg() != 0) return false;
        return !all("BlueBlock").empty();
    }
    static const std::vector<std::string>& sounds() { return eng::engine().audio().effectsPlayed(); }
};

TEST_F(FitControllerTest, EachControllerBuildsItsPiecesAtTheirOffsets) {
    struct Case {
        const char* type;
        const char* pieces;  // class of the pieces checked
        std::vector<eng::Vec2> offsets;
    };
    const Case cases[] = {
        {"doubleBlockCont", "BlueBlock", {{0, -3}, {0, -4}}},
        {"doubleBlockCont", "FlatBtn", {{0, -1}, {0, -6}}},
        {"doubleBlockCont", "FitBlock", {{5, -7}}},
        {"fitBlockCont", "FitBlock", {{2, 20}, {2, 21}, {2, 22}}},
        {"fitBlockCont", "BlueBlock", {{-6, 0}, {-6, -1}, {-6, -2}}},
        {"iceBlockCont", "IceBlock", {{2, -3}, {2, -5}, {5, -3}}},
        {"iceBlockCont", "BlueBlock", {{0, -1}, {0, -2}, {0, -5}, {0, -6}, {0, -9}, {0, -10}}},
        {"iceBlockCont7000", "IceBlock", {{5, 3}, {8, 3}, {8, 6}}},
        {"iceBlockCont7000", "BlueBlock", {{8, 0}}},
        {"hachiBlockCont", "Train", {{5, -2.5f}}},
        {"hachiBlockCont", "BlueBlock", {{0, -2}, {0, -3}, {0, -4}}},
        {"hachiBlockCont", "FlatBtn", {{5, 1}}},
        {"hachiBlockCont", "CountMoveBlock", {{5, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.pieces);
        start("994201");
        eng::Ptr<SDObject> ctl = controller(c.type, 12, 10);
        std::vector<eng::Vec2> want;
        for (eng::Vec2 o : c.offsets) want.push_back(ctl->position() + o * 32.0f);
        EXPECT_EQ(positions(c.pieces), want);
        EXPECT_TRUE(present(ctl.get()));
        EXPECT_EQ(ctl->isVisible(), std::string(c.type) == "fitBlockCont");
    }
    auto* count = all<CountMoveBlock>("CountMoveBlock")[0];
    EXPECT_EQ(count->scratch1, 2);
}

TEST_F(FitControllerTest, DoubleBlockNeedsTheBlockOnOneButtonAndThePlayerOnTheOther) {
    eng::Ptr<SDObject> ctl = controller("doubleBlockCont", 10, 20);
    auto* fit = all<FitBlock>("FitBlock")[0];
    // The fit block one cell right of the first button, the player right of it: push it on.
    fit->setPosition(cell(11, 19));
    placePlayer(12, 19);
    step(Direction::Left);
    EXPECT_EQ(fit->position(), cell(10, 19));
    EXPECT_EQ(std::count(sounds().begin(), sounds().end(), "switch.wav"), 1);
    EXPECT_FALSE(gateOpen());
    // Off the button again clears the mark; back on chimes again.
    fit->setPosition(cell(11, 19));
    frames(1);
    placePlayer(12, 19);
    step(Direction::Left);
    EXPECT_EQ(std::count(sounds().begin(), sounds().end(), "switch.wav"), 2);
    // The player onto the second button.
    placePlayer(10, 15);
    step(Direction::Down);
    EXPECT_EQ(gm()->checkEvSwitch(17), 1);
    EXPECT_EQ(player()->waitCount, 99);
    EXPECT_EQ(sounds().back(), "success.wav");
    EXPECT_EQ(fit->locked, 1);
    frames(98);
    EXPECT_FALSE(gateOpen());
    frames(1);
    EXPECT_TRUE(gateOpen());
    EXPECT_EQ(sounds().back(), "block.wav");
    EXPECT_TRUE(present(ctl.get()));
}

TEST_F(FitControllerTest, DoubleBlockComesUpSolvedByItsRecord) {
    struct Case {
        int record;
        eng::Vec2 block;  // tiles from the controller
    };
    for (const Case& c : {Case{0, {5, -7}}, Case{1, {0, -1}}, Case{2, {0, -6}}, Case{7, {0, -1}}}) {
        SCOPED_TRACE(c.record);
        gm()->setEvSwitch(17, c.record);
        start("994201");
        eng::Ptr<SDObject> ctl = controller("doubleBlockCont", 10, 20);
        auto* fit = all<FitBlock>("FitBlock")[0];
        EXPECT_EQ(fit->position(), ctl->position() + c.block * 32.0f);
        EXPECT_EQ(fit->locked, c.record ? 1 : 0);
        EXPECT_EQ(fit->color(), (eng::Color3{255, 255, 255}));
        EXPECT_EQ(present(ctl.get()), c.record == 0);
        frames(10);
        EXPECT_EQ(gateOpen(), c.record != 0);
    }
}

TEST_F(FitControllerTest, FitBlocksLockOnTheHoleRowAndTheResetSendsThemToItsColumn) {
    eng::Ptr<SDObject> ctl = controller("fitBlockCont", 15, 3);
    auto fits = all<FitBlock>("FitBlock");
    // Block 1 pushed down into hole 2 (-3, -2), block 2 set on hole 1.
    fits[0]->setPosition(cell(12, 2));
    placePlayer(12, 3);
    hold(Direction::Down, 1);
    frames(31);
    EXPECT_EQ(fits[0]->locked, 1);
    EXPECT_EQ(fits[0]->color(), MoveBlock::kLockedTint);
    framesUntilIdle();
    fits[1]->setPosition(cell(11, 1));
    frames(1);
    EXPECT_EQ(fits[1]->locked, 1);
    // Beside the row does not count.
    fits[2]->setPosition(cell(14, 1));
    frames(1);
    EXPECT_EQ(fits[2]->locked, 0);
    EXPECT_EQ(gm()->checkEvSwitch(23), 0);
    // The reset: every block back to the column, unlocked and white, even those in holes.
    placePlayer(15, 4);
    step(Direction::Down);
    EXPECT_EQ(player()->waitCount, 9);
    EXPECT_EQ(positions("FitBlock"), (std::vector<eng::Vec2>{cell(11, 4), cell(11, 5), cell(11, 6)}));
    for (FitBlock* f : fits) {
        EXPECT_EQ(f->locked, 0);
        EXPECT_EQ(f->color(), (eng::Color3{255, 255, 255}));
    }
    for (int i = 0; i < 3; ++i) fits[size_t(i)]->setPosition(cell(11 + i, 1));
    frames(1);
    EXPECT_EQ(gm()->checkEvSwitch(23), 1);
    frames(100);
    EXPECT_TRUE(gateOpen());
    // After success the switch only sounds and holds the player.
    placePlayer(15, 4);
    step(Direction::Down);
    EXPECT_EQ(sounds().back(), "switch.wav");
    EXPECT_EQ(fits[0]->position(), cell(11, 1));
    EXPECT_TRUE(present(ctl.get()));
}

TEST_F(FitControllerTest, SolvedPuzzlesComeBackSolvedWithTheirBlocksInTheHoles) {
    struct Case {
        const char* type;
        int record;
        const char* blocks;
    };
    for (const Case& c : {Case{"fitBlockCont", 23, "FitBlock"}, Case{"iceBlockCont", 21, "IceBlock"},
                          Case{"iceBlockCont7000", 50, "IceBlock"}}) {
        SCOPED_TRACE(c.type);
        gm()->setEvSwitch(c.record, 1);
        start("994201");
        eng::Ptr<SDObject> ctl = controller(c.type, 8, 12);
        EXPECT_FALSE(present(ctl.get()));
        std::vector<eng::Vec2> holes;
        for (const auto& child : scene()->tileMap->children())
            if (child->className() == std::string("Sprite")) holes.push_back(child->position());
        EXPECT_EQ(positions(c.blocks), holes);
        for (MoveBlock* b : all<MoveBlock>(c.blocks)) EXPECT_EQ(b->color(), MoveBlock::kLockedTint);
        frames(5);
        EXPECT_TRUE(gateOpen());
    }
}

TEST_F(FitControllerTest, AnIceBlockSlidingAcrossAHoleIsCaughtAndSlidesOn) {
    controller("iceBlockCont", 5, 20);  // holes at (10, 20), (8, 20), (7, 20)
    auto ice = all<IceBlock>("IceBlock");
    // Ice block 1 at (7, 17): pushed up it slides through hole C and on to the map's top edge.
    placePlayer(7, 16);
    hold(Direction::Up, 1);
    frames(250);
    EXPECT_EQ(ice[0]->locked, 1);
    EXPECT_EQ(ice[0]->position(), cell(7, 29));
    EXPECT_EQ(gm()->checkEvSwitch(21), 0);
    ice[1]->setPosition(cell(8, 20));
    ice[2]->setPosition(cell(10, 20));
    frames(1);
    EXPECT_EQ(gm()->checkEvSwitch(21), 1);
    EXPECT_EQ(player()->waitCount, 100);
}

TEST_F(FitControllerTest, TheHachiGateFollowsTheButtonUntilTheTrainHoldsIt) {
    controller("hachiBlockCont", 6, 10);  // button (11, 11), count block (11, 10), train top (11, 8)
    auto* train = all<Train>("Train")[0];
    auto* button = all<FlatBtn>("FlatBtn")[0];
    placePlayer(11, 12);
    step(Direction::Down);
    EXPECT_EQ(button->pressed, 1);
    EXPECT_TRUE(gateOpen());
    step(Direction::Up);
    EXPECT_EQ(button->pressed, 0);
    EXPECT_FALSE(gateOpen());
    // Clear the count block, then push the train up three cells from below.
    placePlayer(12, 10);
    step(Direction::Left);
    placePlayer(11, 6);
    for (int i = 0; i < 3; ++i) step(Direction::Up);
    EXPECT_EQ(train->position(), cell(11, 10.5f));
    EXPECT_TRUE(gateOpen());
    frames(30);
    EXPECT_TRUE(gateOpen());
}

TEST_F(FitControllerTest, InFreeModeOnlyTheHachiTrainStands) {
    gm()->freeMode = 1;
    for (const char* type :
         {"doubleBlockCont", "fitBlockCont", "iceBlockCont", "iceBlockCont7000", "hachiBlockCont"}) {
        SCOPED_TRACE(type);
        start("994201");
        controller(type, 12, 12);
        std::vector<std::string> classes;
        for (const auto& o : scene()->objects) classes.push_back(o->className());
        EXPECT_EQ(classes, std::string(type) == "hachiBlockCont" ? std::vector<std::string>{"Train"}
                                                                 : std::vector<std::string>{});
    }
}

TEST_F(FitControllerTest, AFlatButtonStaysPressedUntilThePlayerRestsOffIt) {
    controller("hachiBlockCont", 6, 10);
    auto* button = all<FlatBtn>("FlatBtn")[0];
    placePlayer(12, 11);
    step(Direction::Left);
    EXPECT_EQ(button->pressed, 1);
    EXPECT_EQ(sounds().back(), "block.wav");  // the gate; the button's own click came first
    frames(10);
    hold(Direction::Right, 1);
    frames(14);
    EXPECT_EQ(player()->moveState, 1);
    EXPECT_EQ(button->pressed, 1);
    framesUntilIdle();
    frames(1);
    EXPECT_EQ(button->pressed, 0);
}

}  // namespace
