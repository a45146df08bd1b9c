// Hazards and terrain: where each type stands by mode and progress, the breaking post, spikes and boots,
// the spear, the pit and the crack with the map each fall leads to, the shovel's debris, the falling rocks,
// the fire graves' line of sight, the spike tick and the ending walk that no pit interrupts.
#include "enemies/Ghost.h"
#include "module/enemies/enemy_env.h"
#include "objects/FallStone.h"
#include "objects/Falls.h"
#include "objects/SDObjectData.h"
#include "objects/Terrain.h"

namespace {

using Dir = eng::Direction;

class HazardsTest : public EnemyTest {
  protected:
    void SetUp() override {
        EnemyTest::SetUp();
        addFrame("moveBlock.png", 64, 64);
    }
    // The factory's object of `name` on cell (col, row), placed as the scene places the map's objects.
    SDObject* put(const char* name, int col, int row, const char* param = "") {
        eng::Ptr<SDObject> o = SDObjectData::getSDObject(name, param, cell(col, row));
        if (!o) return nullptr;
        scene()->placeObject(o);
        return o.get();
    }
    // Frames until the warp scene has taken over, then the map number it goes to.
    std::string fallsTo() {
        EXPECT_LT(framesUntilWarp(), 300);
        return gm()->gateway;
    }
};

}  // namespace

TEST_F(HazardsTest, EachTypeStandsByModeAndProgress) {
    const struct {
        const char* name;
        const char* param;
        void (*progress)(GameManager*);
        const char* className;
        bool story, free;  // placed in story mode, in free mode
        int collision;
        const char* frame;
    } cases[] = {
        {"pale3", "", nullptr, "Pole3", true, false, 1, "pole3.png"},
        {"icepale", "", nullptr, "IcePale", true, false, 1, "icepale.png"},
        {"break_pale", "", nullptr, "BreakPale", true, true, 1, "breakPale.png"},
        {"debli", "", nullptr, "Debri", true, false, 1, "debris.png"},
        {"debli_red", "", nullptr, "Debri_Red", false, false, 1, "debris.png"},
        {"debli_red", "", [](GameManager* g) { g->setTicket(2); }, "Debri_Red", true, false, 1, "debris.png"},
        {"debri_three", "", nullptr, "Debri_Three", false, false, 1, "debris.png"},
        {"debri_three", "", [](GameManager* g) { g->setEvSwitch(50, 1); }, "Debri_Three", true, false, 1,
         "debris.png"},
        {"debri3f", "", nullptr, "Debri3f", true, true, 1, "debris_red.png"},
        {"debri3f", "", [](GameManager* g) { g->setEvSwitch(16, 1); }, "Debri3f", false, true, 1,
         "debris_red.png"},
        {"toge", "", nullptr, "Toge", true, false, 1, "hari2.png"},
        {"toge", "", [](GameManager* g) { g->setTicket(4); }, "Toge", true, false, 0, "hari2.png"},
        {"toge_1001", "", nullptr, "Toge1001", true, false, 1, "hari2.png"},
        {"lance", "", nullptr, "Lance", true, false, 1, "lance0.png"},
        {"lanced", "", nullptr, "Lanced", true, false, 2, "lance4.png"},
        {"holl", "", nullptr, "Holl", true, false, 0, "fallholl.png"},
        {"hibi", "", nullptr, "Hibi", true, false, 0, "hibi.png"},
        {"hibi", "", [](GameManager* g) { g->setEvSwitch(41, 1); }, "Hibi", true, false, 0, "fallholl.png"},
        {"harisound", "", nullptr, "HariSound", true, false, 0, "hari0.png"},
        {"fallstone", "", nullptr, "FallStone", true, false, 0, "moyai.png"},
        {"fallstone", "", [](GameManager* g) { g->setEvSwitch(6, 1); }, "FallStone", false, false, 0,
         nullptr},
        {"grave_fire", "0", nullptr, "FireGraveY", true, false, 1, "grave_red.png"},
        {"grave_fire", "1", nullptr, "FireGraveX", true, false, 1, "grave_red_side.png"},
        {"grave_fire", "x", [](GameManager* g) { g->setEvSwitch(42, 1); }, "FireGraveY", false, false, 1,
         "grave_red.png"},
        {"clearBlock", "", nullptr, "ClearBlock", true, false, 1, "block_up_b.png"},
        {"clearBlock", "", [](GameManager* g) { g->setEvSwitch(6, 1); }, "ClearBlock", true, false, 0,
         "block_down_b.png"},
    };
    for (const auto& c : cases) {
        for (int freeMode : {0, 1}) {
            SCOPED_TRACE(testing::Message()
                         << c.name << " " << c.param << (c.progress ? " with progress" : "")
                         << (freeMode ? " free" : " story"));
            gm()->resetGameData();
            gm()->freeMode = freeMode;
            if (c.progress) c.progress(gm());
            start("995001");
            eng::Ptr<SDObject> o = SDObjectData::getSDObject(c.name, c.param, cell(5, 5));
            ASSERT_TRUE(o);
            EXPECT_STREQ(o->className(), c.className);
            EXPECT_EQ(o->doNotPlace == 0, freeMode ? c.free : c.story);
            if (!o->doNotPlace) {
                EXPECT_EQ(o->isCollisionFlg(), c.collision);
                if (c.frame && !(freeMode && std::string(c.name) == "debri3f")) {
                    EXPECT_TRUE(o->isFrame(c.frame));
                }
            }
        }
    }
}

TEST_F(HazardsTest, TheBreakingPostGivesWayOnTheFirstWalkIntoItExceptInFreeMode) {
    for (int freeMode : {0, 1}) {
        SCOPED_TRACE(freeMode);
        gm()->freeMode = freeMode;
        start("995001");
        SDObject* post = put("break_pale", 2, 1);
        eng::Ptr<SDObject> keep(post);
        const int thuds = played("block.wav");
        hold(Dir::Right, 1);
        EXPECT_EQ(player()->position(), cell(1, 1));  // refused
        if (freeMode) {
            hold(Dir::Right, 60);
            EXPECT_EQ(player()->position(), cell(1, 1));
            EXPECT_EQ(played("block.wav"), thuds);
            continue;
        }
        EXPECT_EQ(post->isCollisionFlg(), 0);
        EXPECT_EQ(player()->waitCount, 45);
        EXPECT_EQ(played("block.wav"), thuds + 1);
        frames(45);
        step(Dir::Right);
        EXPECT_EQ(player()->position(), cell(2, 1));
        EXPECT_EQ(post->parent(), nullptr);
        EXPECT_EQ(std::count(scene()->objects.begin(), scene()->objects.end(), keep), 0);
    }
}

TEST_F(HazardsTest, BootsLetThePlayerOverTheSpikesButNoBlock) {
    start("995001");
    put("toge", 3, 1);
    SDObject* opening = put("toge_1001", 1, 2);
    SDObject* block = put("moveBlock", 2, 1);
    step(Dir::Up);
    EXPECT_EQ(player()->position(), cell(1, 1));  // the closed spikes block
    gm()->setTicket(4);                           // boots picked up on this map
    frames(1);
    EXPECT_EQ(opening->isCollisionFlg(), 0);
    EXPECT_EQ(opening->isCollisionFlgForBlock(), 0);
    step(Dir::Up);
    EXPECT_EQ(player()->position(), cell(1, 2));
    // A spike set up before the boots stays as it was; one set up after lets the player over, no block.
    start("995001");
    SDObject* spikes = put("toge", 3, 1);
    block = put("moveBlock", 2, 1);
    EXPECT_EQ(spikes->isCollisionFlg(), 0);
    EXPECT_EQ(spikes->isCollisionFlgForBlock(), 1);
    step(Dir::Right);
    EXPECT_EQ(block->position(), cell(2, 1));
    EXPECT_EQ(player()->position(), cell(1, 1));
}

TEST_F(HazardsTest, TheSpearThrustsOnlyOnTheFirstWalkIntoIt) {
    start("995001");
    SDObject* spear = put("lance", 2, 1);
    hold(Dir::Right, 10);
    EXPECT_EQ(played("slash.wav"), 1);
    EXPECT_TRUE(spear->isFrame("lance4.png"));
    frames(30);
    hold(Dir::Right, 10);
    EXPECT_EQ(played("slash.wav"), 1);
    EXPECT_EQ(player()->position(), cell(1, 1));
    // The thrust spear is pushable in name and refuses: it blocks.
    SDObject* thrust = put("lanced", 1, 2);
    step(Dir::Up);
    EXPECT_EQ(player()->position(), cell(1, 1));
    EXPECT_EQ(thrust->position(), cell(1, 2));
}

TEST_F(HazardsTest, APitRestartsTheMapAndAnOpenCrackDropsThePlayerToTheFloorBelow) {
    gm()->setEvSwitch(20, 1);
    start("995001");
    SDObject* pit = put("holl", 2, 1);
    EXPECT_FALSE(pit->isVisible());
    step(Dir::Right);
    EXPECT_TRUE(pit->isVisible());
    EXPECT_EQ(scene()->waitCount, GameSceneLayer::kHalted);
    EXPECT_EQ(player()->waitCount, Player::kHalted);
    EXPECT_TRUE(player()->isFrame("player_f0.png"));
    EXPECT_EQ(played("block.wav"), 1);
    frames(31);
    EXPECT_EQ(played("fall.wav"), 1);
    EXPECT_EQ(fallsTo(), "995001");
    arrive();
    EXPECT_EQ(player()->position(), cell(1, 1));
    EXPECT_EQ(gm()->checkEvSwitch(20), 1);  // nothing of the progress is lost

    gm()->setEvSwitch(41, 1);
    start("995001");
    put("hibi", 2, 1);
    step(Dir::Right);
    EXPECT_EQ(fallsTo(), Hibi::kBelow);
    EXPECT_EQ(gm()->gatewayLast, "995001");
}

TEST_F(HazardsTest, TheShovelOpensTheCrackAndThePlayerFallsThrough) {
    start("995001");
    SDObject* crack = put("hibi", 2, 1);
    step(Dir::Right);
    EXPECT_EQ(screen(), "GameSceneLayer");  // without the shovel nothing happens
    EXPECT_EQ(scene()->waitCount, 0);
    step(Dir::Left);
    gm()->setTicket(5);
    step(Dir::Right);
    EXPECT_EQ(gm()->checkEvSwitch(41), 1);
    EXPECT_EQ(gm()->gateway, Hibi::kBelow);
    EXPECT_EQ(played("success.wav"), 1);
    EXPECT_TRUE(player()->isFrame("player_stand.png"));
    frames(91);  // the shovel rises and is shown for a second
    EXPECT_TRUE(crack->isFrame("fallholl.png"));
    EXPECT_TRUE(player()->isFrame("player_f0.png"));
    EXPECT_EQ(fallsTo(), Hibi::kBelow);
}

TEST_F(HazardsTest, TheShovelClearsTheDebrisOnceAndForGood) {
    start("995001");
    SDObject* debris = put("debri3f", 2, 1);
    eng::Ptr<SDObject> keep(debris);
    hold(Dir::Right, 5);
    EXPECT_EQ(played("success.wav"), 0);  // no shovel yet
    gm()->setTicket(5);
    hold(Dir::Right, 1);
    EXPECT_EQ(gm()->checkEvSwitch(16), 1);
    EXPECT_EQ(scene()->waitCount, GameSceneLayer::kHalted);
    frames(91);
    EXPECT_EQ(played("slash.wav"), 1);
    EXPECT_EQ(scene()->waitCount, 0);
    hold(Dir::Right, 10);  // into the fading debris: no second dig
    EXPECT_EQ(played("success.wav"), 1);
    frames(30);
    EXPECT_EQ(debris->parent(), nullptr);
    step(Dir::Right);
    EXPECT_EQ(player()->position(), cell(2, 1));
    // In free mode the debris is grey and stays.
    gm()->freeMode = 1;
    start("995001");
    debris = put("debri3f", 2, 1);
    EXPECT_TRUE(debris->isFrame("debris.png"));
    hold(Dir::Right, 5);
    EXPECT_EQ(played("success.wav"), 1);
}

TEST_F(HazardsTest, RocksFallBehindThePlayerOnceAndStayOnLaterVisits) {
    start("995001");
    SDObject* stone = put("fallstone", 3, 4);
    EXPECT_FALSE(stone->isVisible());
    step(Dir::Right);
    EXPECT_EQ(countOf<Enemy>(), 0);
    const size_t before = scene()->objects.size();
    step(Dir::Right);  // onto the stone's column
    EXPECT_EQ(gm()->checkEvSwitch(37), 1);
    EXPECT_EQ(player()->waitCount, Player::kHalted);
    ASSERT_EQ(scene()->objects.size(), before + 2);
    frames(31);
    EXPECT_EQ(scene()->objects[before]->position(), cell(5, 3));
    EXPECT_EQ(scene()->objects[before + 1]->position(), cell(6, 4));
    EXPECT_EQ(played("block.wav"), 1);
    EXPECT_EQ(player()->direction, 4);
    frames(1);
    EXPECT_EQ(player()->waitCount, 0);
    step(Dir::Left);
    step(Dir::Right);
    EXPECT_EQ(played("block.wav"), 1);  // never again

    start("995001");
    // Held here: a stone that has fallen is not placed, so the scene keeps no reference to it.
    eng::Ptr<SDObject> keep = SDObjectData::getSDObject("fallstone", "", cell(3, 4));
    ASSERT_TRUE(keep);
    scene()->placeObject(keep);
    EXPECT_EQ(keep->doNotPlace, 1);
    int rocks = 0;
    for (const auto& o : scene()->objects)
        if (dynamic_cast<Debri*>(o.get()) && o->parent() == scene()->tileMap) {
            ++rocks;
            EXPECT_TRUE(o->position() == cell(5, 3) || o->position() == cell(6, 4));
        }
    EXPECT_EQ(rocks, 2);
}

TEST_F(HazardsTest, AFireGraveShootsAtAPlayerInLineWithNothingBetween) {
    const struct {
        int graveRow;    // the grave above the player's column 1, at row 1 the player stands
        int blockerRow;  // a walk-over object at this row of column 1, 0 none
        int aboveGrave;  // an object right above the grave
        bool shot;
    } cases[] = {{4, 0, 0, true}, {4, 3, 0, false}, {6, 0, 0, false}, {5, 0, 1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.graveRow << " " << c.blockerRow);
        start("995001");
        put("grave_fire", 1, c.graveRow, "0");
        if (c.blockerRow) ProbeObject::at(scene(), cell(1, c.blockerRow), 0);
        if (c.aboveGrave) ProbeObject::at(scene(), cell(1, c.graveRow + 1), 0);
        frames(1);
        EXPECT_EQ(countOf<GhostShot>(), c.shot ? 1 : 0);
        if (!c.shot) continue;
        EXPECT_EQ(player()->waitCount, Player::kHalted);
        auto* shot = dynamic_cast<GhostShot*>(scene()->enemies.back().get());
        EXPECT_EQ(shot->speed, 0);  // down
        EXPECT_EQ(shot->zOrder(), 15);
        frames(60);  // the shot reaches the frozen player and catches it
        EXPECT_EQ(player()->moveState, 3);
        EXPECT_EQ(shot->state, 1);
    }
    // Sideways, a step that ends in line is shot at even while the key is held.
    start("995001");
    put("grave_fire", 5, 2, "1");
    eng::input().setHeld(Dir::Up, true);
    frames(17);
    EXPECT_EQ(player()->position(), cell(1, 2));
    frames(20);
    EXPECT_EQ(player()->position(), cell(1, 2));
    eng::input().setHeld(Dir::Up, false);
    EXPECT_EQ(countOf<GhostShot>(), 1);
    EXPECT_EQ(dynamic_cast<GhostShot*>(scene()->enemies.back().get())->speed, 2);  // left
}

TEST_F(HazardsTest, TheSpikesTickOnceASecondUntilTheyAreSwitchedOff) {
    start("995001");
    SDObject* tick = put("harisound", 8, 8);
    EXPECT_FALSE(tick->isVisible());
    frames(180);
    EXPECT_EQ(played("hari.wav"), 3);
    step(Dir::Right);
    EXPECT_FALSE(tick->isVisible());
    gm()->setEvSwitch(33, 1);
    frames(180);
    EXPECT_EQ(played("hari.wav"), 3);
}

TEST_F(HazardsTest, NoPitInterruptsTheEndingWalk) {
    start("995001");
    put("holl", 2, 1);
    for (int key : {4, 4, Player::kEndingKey}) player()->setKeyReserv(key);
    frames(32);
    EXPECT_EQ(player()->position(), cell(3, 1));
    EXPECT_EQ(played("block.wav"), 0);
}
