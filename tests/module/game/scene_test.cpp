// The game scene's build: layers and children, settings and unlocked functions, status keys, music, pacing.
#include "engine/audio.h"
#include "game/MiniMapLayer.h"
#include "game_env.h"
#include "ui/SpriteBtn.h"

using GameSceneTest = GameTest;

namespace {

// The cast is unchecked, so the tag must belong to a SpriteBtn. An unknown tag gives null, which
// the caller would then dereference.
SpriteBtn* sceneBtn(GameSceneLayer* s, int tag) {
    return static_cast<SpriteBtn*>(s->buttonLayer->childByTag(tag));
}

}  // namespace

TEST_F(GameSceneTest, AMapShowsThePlayerItsObjectAndTheOverlays) {
    start("990001");
    GameSceneLayer* s = scene();
    ASSERT_NE(s->tileMap, nullptr);
    EXPECT_FALSE(s->tileMap->layer("collision")->isVisible());
    EXPECT_TRUE(s->tileMap->layer("tile")->isVisible());
    // This assertion must stop the test on a wrong count, since the next line reads objects[0].
    ASSERT_EQ(s->objects.size(), 1u);  // the map's one star
    EXPECT_STREQ(s->objects[0]->className(), "Star");
    EXPECT_TRUE(s->enemies.empty());
    EXPECT_EQ(s->boards.size(), 1u);
    EXPECT_EQ(s->boards[0]->zOrder(), 100);
    EXPECT_EQ(s->mapLayer->position(), (eng::Vec2{0, 198}));
    struct Child {
        const eng::Node* node;
        int z;
    };
    // The children's depths run from 0 to 5 without a gap, so the map lies under everything and
    // the controls over everything; a new layer in between would shift the ones above it.
    for (const Child& c : {Child{s->mapLayer, 0}, Child{s->miniMapLayer, 1}, Child{s->statusLayer, 2},
                           Child{s->buttonLayer, 3}, Child{s->messageBar, 4}, Child{s->controlLayer, 5}})
        EXPECT_EQ(c.node->zOrder(), c.z) << c.node->className();
    // The map layer starts at 198 and this map is 320 points high, so the message bar begins right
    // at its top: 198 + 320 = 518.
    EXPECT_EQ(s->messageBar->position(), (eng::Vec2{0, 518}));
    EXPECT_EQ(s->controlLayer->panel->contentSize(), (eng::Size{320, 148}));
    EXPECT_EQ(gm()->gameScene, s);
    EXPECT_TRUE(s->isBackKeyEnabled());
    EXPECT_TRUE(eng::Files::isFile(dir_ + "/savedata.udy"));
    EXPECT_TRUE(s->isScheduled("gameloop"));
}

// The first four digits of a map number name the file, so 980001 looks for 9800.tmx. When it
// cannot be loaded the player still gets cell (0, 0), whose centre is (16, 16), and the game loop
// can go on.
TEST_F(GameSceneTest, AMissingMapIsLoggedAndTheGameKeepsRunning) {
    start("980001");
    EXPECT_EQ(logLines("miss!").size(), 31u);
    EXPECT_EQ(logLines("map 9800.tmx could not be loaded").size(), 1u);
    frames(10);
    EXPECT_EQ(player()->position(), (eng::Vec2{16, 16})) << "on a cell, not off the grid";
}

TEST_F(GameSceneTest, TheMapNameBannerLeavesAfterThreeSecondsAndTheOverviewMapHasNone) {
    start("990001");
    EXPECT_EQ(scene()->mapNameShown, 1);
    ASSERT_NE(scene()->childByTag(GameSceneLayer::kMapNameTag), nullptr);
    // Three seconds are 180 frames; one more lets the removal at the end take effect.
    frames(181);
    EXPECT_EQ(scene()->childByTag(GameSceneLayer::kMapNameTag), nullptr);
    EXPECT_EQ(scene()->mapNameShown, 0);

    start("000001");
    EXPECT_EQ(scene()->childByTag(GameSceneLayer::kMapNameTag), nullptr);
    SpriteBtn* map = sceneBtn(scene(), GameSceneLayer::kMapBtnTag);
    // On the overview map the map button is disabled and gets a darker grey, 70, than the 100 used
    // for a function that is merely switched off.
    EXPECT_TRUE(map->disabled);
    EXPECT_EQ(map->color(), (eng::Color3{70, 70, 70}));
    EXPECT_TRUE(scene()->controlLayer->button(1)->disabled);
    EXPECT_TRUE(scene()->controlLayer->button(3)->disabled);
}

TEST_F(GameSceneTest, ViewSettingsHideTheBoardsAndTheMinimap) {
    struct Case {
        int guide, miniMap;
    };
    for (const Case& c : {Case{1, 1}, Case{0, 1}, Case{1, 0}, Case{0, 0}}) {
        SCOPED_TRACE(testing::Message() << "guide " << c.guide << " minimap " << c.miniMap);
        gm()->guide = c.guide;
        gm()->miniMap = c.miniMap;
        // Value 2 is needed for the settings to survive: with 0 or 1 in these switches, start puts
        // guide and miniMap back to 0 and the cases with a 1 would fail.
        for (int sw : {2, 3, 4}) gm()->setEvSwitch(sw, 2);  // functions already used
        start("990001");
        EXPECT_EQ(scene()->boards[0]->isVisible(), c.guide == 1);
        EXPECT_EQ(scene()->miniMapLayer->isVisible(), c.miniMap == 1);
        const eng::Color3 off{100, 100, 100}, on{255, 255, 255};
        EXPECT_EQ(sceneBtn(scene(), GameSceneLayer::kGuideBtnTag)->color(), c.guide ? on : off);
        EXPECT_EQ(sceneBtn(scene(), GameSceneLayer::kMapBtnTag)->color(), c.miniMap ? on : off);
    }
}

// The switches of a function have three steps: 0 is not yet had, with the button disabled; 1 is
// had but unused, with a star on the button; 2 is used, with a plain button. Each step shows on
// the scene's own buttons and on the control layer.
TEST_F(GameSceneTest, NewlyHadFunctionsAreMarkedAndNotYetHadOnesDisabled) {
    struct Case {
        int sw;  // the value of switches 2, 3 and 4
        bool marked, disabled;
    };
    for (const Case& c : {Case{0, false, true}, Case{1, true, false}, Case{2, false, false}}) {
        SCOPED_TRACE(c.sw);
        // Both settings start at 1 so that the test can see start clear them; they stay on only if
        // the switches read 2.
        gm()->guide = 1;
        gm()->miniMap = 1;
        for (int sw : {2, 3, 4}) gm()->setEvSwitch(sw, c.sw);
        start("990001");
        for (int tag : {GameSceneLayer::kGuideBtnTag, GameSceneLayer::kMapBtnTag}) {
            SpriteBtn* b = sceneBtn(scene(), tag);
            EXPECT_EQ(b->childByTag(GameSceneLayer::kBtnStarTag) != nullptr, c.marked) << tag;
            EXPECT_EQ(b->disabled, c.disabled) << tag;
        }
        EXPECT_EQ(scene()->controlLayer->button(1)->childByTag(ControlLayer::kStarTag) != nullptr, c.marked);
        EXPECT_EQ(scene()->controlLayer->button(1)->disabled, c.disabled);
        EXPECT_EQ(gm()->guide == 0, c.sw != 2);
        EXPECT_EQ(gm()->miniMap == 0, c.sw != 2);
    }
}

TEST_F(GameSceneTest, TheMapButtonTogglesTheMinimapAndTakesItsMarkerOff) {
    gm()->setEvSwitch(3, 1);
    start("990001");
    SpriteBtn* map = sceneBtn(scene(), GameSceneLayer::kMapBtnTag);
    ASSERT_EQ(gm()->miniMap, 0);
    // The first press does two things: it moves switch 3 from 1 to 2, which takes the star off for
    // good, and it turns the minimap on. Later presses only toggle.
    scene()->onPress_s2(map);
    EXPECT_EQ(gm()->checkEvSwitch(3), 2);
    EXPECT_EQ(map->childByTag(GameSceneLayer::kBtnStarTag), nullptr);
    EXPECT_EQ(gm()->miniMap, 1);
    EXPECT_TRUE(scene()->miniMapLayer->isVisible());
    EXPECT_EQ(map->color(), (eng::Color3{255, 255, 255}));
    // The default of -1 tells a stored value from one that was never written, which a default of 0
    // could not do for a minimap that is off.
    EXPECT_EQ(eng::settings().getInt("MINIMAP", -1), 1);
    scene()->onPress_s2(map);
    EXPECT_EQ(gm()->miniMap, 0);
    EXPECT_FALSE(scene()->miniMapLayer->isVisible());
    EXPECT_EQ(map->color(), (eng::Color3{100, 100, 100}));
}

TEST_F(GameSceneTest, StatusKeysShowTheMiniKeysOnlyWhereTheyAreCollected) {
    struct Case {
        const char* number;
        int assembled, hunting, taken;
        int sprites, coloured;
    };
    // The five sprites need switch 27 and a map where the keys are collected; 990001 shows none.
    // Once switch 33 is set, a single coloured sprite is shown instead, even on 990001.
    for (const Case& c :
         {Case{"200101", 0, 1, 2, 5, 2}, Case{"100001", 0, 1, 5, 5, 5}, Case{"990001", 0, 1, 2, 0, 0},
          Case{"200101", 0, 0, 2, 0, 0}, Case{"990001", 1, 0, 0, 1, 1}}) {
        SCOPED_TRACE(testing::Message() << c.number << " " << c.assembled << c.hunting << c.taken);
        // The loop below only sets switches and never clears them, so without a reset the keys
        // taken in one case would count in the next.
        GameManager::resetForTests();
        gm()->gateway = c.number;
        gm()->setEvSwitch(33, c.assembled);
        gm()->setEvSwitch(27, c.hunting);
        for (int i = 0; i < c.taken; ++i) gm()->setEvSwitch(28 + i, 1);
        // The layer is built from the progress state alone, so no scene has to be started; the
        // gateway and the switches must be in place before this call.
        auto layer = GameSceneLayer::getStatusLay();
        ASSERT_EQ(int(layer->children().size()), c.sprites);
        int coloured = 0;
        for (auto& n : layer->children()) coloured += n->color() == eng::Color3{255, 255, 255};
        EXPECT_EQ(coloured, c.coloured);
        // The coloured ones are the rightmost.
        for (auto& n : layer->children()) {
            if (n->color() == eng::Color3{255, 255, 255} && c.sprites == 5) {
                // Each coloured sprite takes 24 points from the right edge at 320, with half a
                // sprite of tolerance. For two coloured ones the limit is 320 - 24 * 2.5 = 260, so
                // a coloured sprite further left fails.
                EXPECT_GT(n->position().x, 320 - 24 * (c.coloured + 0.5f));
            }
        }
    }
}

TEST_F(GameSceneTest, MusicNumbersByMapNumber) {
    struct Case {
        const char* number;
        int bgm;
    };
    // Stage maps choose by their first digit: 3 gives 1, 4 and 8 give 3, and 1, 2 and 9 give 2.
    // Maps that begin with 0000 choose by their last two digits, and the cases sit on both sides
    // of each change, such as 27, 28, 29 and 38, 39.
    for (const Case& c :
         {Case{"100001", 2}, Case{"200001", 2}, Case{"300050", 1}, Case{"400001", 3}, Case{"800001", 3},
          Case{"900001", 2}, Case{"000022", 1}, Case{"000028", 1}, Case{"000027", 3}, Case{"000029", 3},
          Case{"000038", 3}, Case{"000039", 2}, Case{"000023", 2}, Case{"000000", 2}})
        EXPECT_EQ(GameSceneLayer::getBgmNo(c.number), c.bgm) << c.number;
}

TEST_F(GameSceneTest, TheSameMusicNumberKeepsTheMusicPlaying) {
    start("990001");
    eng::Audio& audio = eng::engine().audio();
    EXPECT_EQ(audio.musicFile(), "stage2.mp3");
    EXPECT_TRUE(audio.musicLoop());
    struct Case {
        const char* last;
        const char* now;
        const char* playing;
    };
    for (const Case& c : {Case{"100001", "900001", "marker.mp3"}, Case{"100001", "300050", "stage1.mp3"}}) {
        // The marker file stands for music already playing. It survives from 100001 to 900001, as
        // both have number 2, and is replaced for 300050, which has number 1.
        audio.playMusic("marker.mp3", true);
        gm()->gatewayLast = c.last;
        gm()->gateway = c.now;
        scene()->playBGM();
        EXPECT_EQ(audio.musicFile(), c.playing) << c.now;
    }
}

TEST_F(GameSceneTest, InterstitialsComeAtMostOnceInFourMinutes) {
    // Set once, before the loop: each case builds on the time the one before it left, so their
    // order matters.
    gm()->lastInterstitialTime = 1000;
    struct Case {
        double now;
        int64_t last;  // lastInterstitialTime after the map entry
    };
    // Past 2038 (beyond a 32-bit count of seconds), and a clock beyond any, held at 2^53.
    for (const Case& c : {Case{1300, 1000}, Case{1301, 1241}, Case{1541, 1241}, Case{1542, 1482},
                          Case{4e9 + 0.5, 3999999940}, Case{1e30, (int64_t{1} << 53) - 60}}) {
        eng::device().fixClock(c.now);
        start("990001");
        EXPECT_EQ(gm()->lastInterstitialTime, c.last) << c.now;
    }
}

TEST_F(GameSceneTest, PlacingObjectsByTheirFlags) {
    addFrame("tall.png", 64, 128);  // 32 x 64 points
    start("990001");
    struct Case {
        int layer, tall, doNotPlace;
        int z;
        float dy;
    };
    // Draw layers 1, 0 and 2 map to depths 14, 11 and 10, so only layer 1 is drawn over the player
    // at 13. The tall object is 64 points high and is lifted by 16, which puts its bottom at 96 -
    // 32 = 64, the bottom of the cell around y = 80.
    for (const Case& c : {Case{1, 0, 0, 14, 0}, Case{0, 0, 0, 11, 0}, Case{2, 0, 0, 10, 0},
                          Case{1, 1, 0, 14, 16}, Case{0, 0, 1, -1, 0}}) {
        SCOPED_TRACE(testing::Message() << c.layer << c.tall << c.doNotPlace);
        auto o = eng::make<ProbeObject>();
        o->setFrameName(c.tall ? "tall.png" : "star.png");
        o->setPosition(80, 80);
        o->initSDObject();
        // The flags have to be set before placeObject, which reads them to choose depth, lift and
        // whether the object joins the scene at all.
        o->drawLayerFlg = c.layer;
        o->tallFlg = c.tall;
        o->doNotPlace = c.doNotPlace;
        scene()->placeObject(o);
        const bool listed =
            std::find(scene()->objects.begin(), scene()->objects.end(), o) != scene()->objects.end();
        EXPECT_EQ(listed, !c.doNotPlace);
        EXPECT_EQ(o->parent() != nullptr, !c.doNotPlace);
        if (c.doNotPlace) continue;
        EXPECT_EQ(o->zOrder(), c.z);
        EXPECT_EQ(o->position(), (eng::Vec2{80, 80 + c.dy}));
    }
}

// The progress state outlives the scenes and holds a plain pointer to the current one, so a scene
// must clear it when it goes. The frames let the replacement finish before the check.
TEST_F(GameSceneTest, TheProgressStateNeverPointsAtADeadScene) {
    start("990001");
    eng::engine().director().replaceScene(eng::Scene::create());
    frames(2);
    EXPECT_EQ(gm()->gameScene, nullptr);
}
