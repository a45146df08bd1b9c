// Free-mode selection: which floors open on a new save, a floor's gates and checked-in exits, what choosing
// a place sets in the progress state, and that second taps while leaving do nothing.
#include "engine/audio.h"
#include "module/screens/screens_env.h"
#include "screens/FreeSceneLayer.h"
#include "state/SDData.h"

namespace {

class FreeModeTest : public PanelTest {
  protected:
    // Replaces the plain screen from the set-up with the real free-mode scene. The one frame lets
    // the director make it the running scene before the search; the result is null if the layer is
    // not there.
    FreeSelectLayer* show() {
        director().runScene(FreeSceneLayer::scene());
        frames(1);
        return find<FreeSelectLayer>(running());
    }
    LabelTTFBtn* button(eng::Node* root, const std::string& text) { return byText<LabelTTFBtn>(root, text); }
    // Counts plays since the engine was created, so a restart begins again at zero.
    static int played(const char* effect) {
        const auto& all = eng::engine().audio().effectsPlayed();
        return int(std::count(all.begin(), all.end(), std::string(effect)));
    }
};

}  // namespace

TEST_F(FreeModeTest, OnANewSaveFloorsWithGatesOpenAndTheOthersAreShut) {
    FreeSelectLayer* select = show();
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(select->position().y, 50);
    EXPECT_EQ(select->contentSize().height, 468);
    struct Row {
        int floor;
        const char* share;  // "" for no share label
        eng::Color3 colour;
        bool shut;
    };
    // Unlike in the collection panel, a floor at 0 % can be open and white here. Floors 4 and 9
    // are grey and shut but keep their share label, while 7 and 8 are dark and have none.
    const Row rows[] = {{1, "0 %", {255, 255, 255}, false}, {2, "0 %", {255, 255, 255}, false},
                        {3, "0 %", {255, 255, 255}, false}, {4, "0 %", {100, 100, 100}, true},
                        {5, "0 %", {255, 255, 255}, false}, {6, "0 %", {255, 255, 255}, false},
                        {7, "", {50, 50, 50}, true},        {8, "", {50, 50, 50}, true},
                        {9, "0 %", {100, 100, 100}, true}};
    std::vector<std::string> want;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.floor);
        LabelTTFBtn* b = button(select, SDData::getAreaName(r.floor));
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->color(), r.colour);
        EXPECT_EQ(b->disabled, r.shut);
        want.push_back(b->string());
        if (*r.share) want.push_back(r.share);
    }
    EXPECT_EQ(texts(select), want);
    tap(button(select, SDData::getAreaName(4)));
    EXPECT_EQ(select->selectedFloor, 0) << "a shut floor opens no list";
}

TEST_F(FreeModeTest, AFloorListsItsGatesThenItsCheckedInExitsOnPages) {
    FreeSelectLayer* select = show();
    tap(button(select, SDData::getAreaName(1)));
    std::vector<std::string> gates;
    for (const FreeContainer& g : SDData::getFreeContainersAtArea(1)) gates.push_back(g.name);
    // The page arithmetic below rests on this number, so the test stops if it differs.
    ASSERT_EQ(gates.size(), 8u);
    std::vector<std::string> want = {SDData::getAreaName(1)};
    want.insert(want.end(), gates.begin(), gates.end());
    EXPECT_EQ(texts(select->childByTag(FreeSelectLayer::kSubTag)), want) << "eight gates: one page, no pager";
    EXPECT_EQ(button(select, gates[0])->color(), (eng::Color3{150, 220, 255}));

    // Eight gates and two exits make ten entries, one more than a page holds. Exit 100201 takes
    // the ninth place and 000002 moves to page two, so the exits do not follow numeric order.
    gm()->stars["100201"] = "1";
    gm()->stars["000002"] = "1";
    tap(find<SpriteBtn>(select, [](SpriteBtn* b) { return b->normalImage == "backBtn2.png"; }));
    tap(button(select, SDData::getAreaName(1)));
    // Pages count from 0, so a highest page of 1 is shown as "1 / 2".
    EXPECT_EQ(select->getMaxPage(), 1);
    EXPECT_EQ(texts(select).back(), "1 / 2");
    tap(find<SpriteBtn>(select, [](SpriteBtn* b) { return b->normalImage == "pageBtn.png" && b->flipX(); }));
    const NameDict names = SDData::getStarNameDict();
    EXPECT_EQ(texts(select->childByTag(FreeSelectLayer::kSubTag)),
              (std::vector<std::string>{SDData::getAreaName(1), names.at("000002"), "2 / 2"}));
    LabelTTFBtn* exit = button(select, names.at("000002"));
    EXPECT_EQ(exit->color(), (eng::Color3{255, 255, 255}));
    // The button carries its destination: the map number as text, and 1 to mark an exit, which
    // matches the `enterAtStar` value expected when an exit is chosen.
    EXPECT_EQ(exit->textValue, "000002");
    EXPECT_EQ(exit->numberValue, 1);
}

TEST_F(FreeModeTest, ChoosingAPlaceStartsFreeModeThereOnceEvenWhenTappedAgain) {
    struct Case {
        const char* name;
        std::string place, mapNo;
        int atStar;
    };
    gm()->stars["300101"] = "1";
    const Case cases[] = {{"a gate", SDData::getGateName("300099"), "300099", 0},
                          {"an exit", SDData::getStarNameDict().at("300101"), "300101", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        // Set again after each restart, since an exit is listed only once it is checked in.
        gm()->stars["300101"] = "1";
        // Starting values that differ from the expected ones, so that the checks prove the choice
        // resets them: `gatewayLast` to "000000" and `direct` to 1.
        gm()->gatewayLast = "400050";
        gm()->direct = 3;
        FreeSelectLayer* select = show();
        tap(button(select, SDData::getAreaName(3)));
        LabelTTFBtn* place = button(select, c.place);
        ASSERT_NE(place, nullptr);
        tap(place);
        EXPECT_EQ(place->color(), (eng::Color3{0, 0, 255}));
        EXPECT_EQ(gm()->gateway, c.mapNo);
        EXPECT_EQ(gm()->enterAtStar, c.atStar);
        EXPECT_EQ(gm()->freeMode, 1);
        EXPECT_EQ(gm()->direct, 1);
        EXPECT_EQ(gm()->gatewayLast, "000000");
        // A marker no choice would write: if the second tap were handled, it would put the case's
        // map number back.
        gm()->gateway = "999999";
        tap(place);  // during the half-second wait
        tap(find<SpriteBtn>(select, [](SpriteBtn* b) { return b->normalImage == "closeBtn.png"; }));
        EXPECT_EQ(gm()->gateway, "999999") << "a second choice changes nothing";
        EXPECT_EQ(played("click.wav"), 1);
        // The close button is blocked during the wait too, so its sound must not be heard.
        EXPECT_EQ(played("menu_down.wav"), 0);
        // After 30 steps the change of scene has begun, and the director already reports the
        // incoming scene as the running one.
        seconds(0.5f);
        EXPECT_TRUE(director().inTransition());
        EXPECT_EQ(screen(), "WarpSceneLayer");
    }
}

TEST_F(FreeModeTest, CloseLeadsToTheTitleAndTheBackKeyAsksTheHost) {
    FreeSelectLayer* select = show();
    // While the selection is open, the back key sends a request to the host and does not leave by
    // itself, so the close button still works afterwards.
    director().backKey();
    EXPECT_EQ(commands, std::vector<std::string>{"ExitAd|"});
    SpriteBtn* close = find<SpriteBtn>(select, [](SpriteBtn* b) { return b->normalImage == "closeBtn.png"; });
    tap(close);
    tap(close);
    // Once closing has begun, an open floor must not react either: `selectedFloor` stays 0 and the
    // second close adds no sound.
    tap(button(select, SDData::getAreaName(1)));
    EXPECT_EQ(select->selectedFloor, 0);
    EXPECT_EQ(played("menu_down.wav"), 1);
    director().backKey();
    EXPECT_EQ(commands.size(), 1u) << "the back key is off once leaving";
    EXPECT_EQ(gm()->freeMode, 0);
    // 126 steps cover the whole way out, until the title is the running scene.
    seconds(2.1f);
    EXPECT_EQ(screen(), "TitleSceneLayer");
}
