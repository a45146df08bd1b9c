// The object factory: every type name of its table, unknown names, gates chosen by "param", the creation
// patterns, floor-switch event numbers, decorations, and the refusal of names that stand twice.
#include <cstring>

#include "module/game/game_env.h"
#include "objects/SDObjectData.h"

namespace {

using Entry = SDObjectData::Entry;

// Asks the factory for objects by type name and "param" on a one-cell map, then checks what came
// back, what was logged and what was left in the scene. A null result has several meanings: an
// unknown name or a row without a class, both of which log, or an entry that only put a sprite on
// the tile map or set a switch. Tests of the creation templates use PatternProbe in place of a
// real class, so they can tell which set-up call ran. Free mode and switches are set before the
// map starts.
class FactoryTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        eng::files().addRootFront(std::string(ZARVA_TEST_DIR) + "/module/objects/fixtures");
        for (const char* f : {"arrowGuide_x.png", "arrowGuide_y.png", "cover3.png", "gatey_b.png"})
            addFrame(f, 64, 64);
    }
    // The one-cell map: the player and whatever is built stand on its only cell.
    void startOneCell() { start("994001"); }
    static constexpr eng::Vec2 kCell{16, 16};

    // Counts back from the newest line: with five lines, back 0 reads index 4 and back 2 reads
    // index 2. Asking for more than the log holds gives an empty string, so a missing line fails
    // the comparison and does not read out of range.
    static std::string lastLog(int back = 0) {
        const auto& log = eng::device().recentLog();
        return int(log.size()) > back ? log[log.size() - 1 - size_t(back)] : "";
    }
    // Sprites on the tile map showing `frame`.
    std::vector<eng::Sprite*> mapSprites(const std::string& frame) const {
        std::vector<eng::Sprite*> out;
        for (const auto& c : scene()->tileMap->children())
            if (auto* s = dynamic_cast<eng::Sprite*>(c.get()); s && s->isFrame(frame)) out.push_back(s);
        return out;
    }
};

// A class for the patterns: records which set-up ran and with what.
class PatternProbe : public SDObject {
  public:
    // Counts only calls that arrive through the virtual, and notes the event number as it stood at
    // that moment, which shows whether it was assigned before or after the set-up.
    void initSDObject() override {
        SDObject::initSDObject();
        ++virtualInits;
        eventNoAtInit = eventNo;
    }
    // Calls the base set-up by its qualified name, so virtualInits stays 0 and the two set-up
    // routes can be told apart.
    void initNumber(int n) {
        SDObject::initSDObject();
        number = n;
    }
    int eventNo = -1;  // as a floor switch has it
    // The -1 defaults mean "never set"; 0 would not do, as it is a real result of parsing text
    // without digits.
    int virtualInits = 0, eventNoAtInit = -1, number = -1;
};

}  // namespace

TEST_F(FactoryTest, EveryTypeNameIsBuiltOrSkippedWithOneLine) {
    for (const SDObjectData::ObjectRow& row : SDObjectData::objectRows()) {
        if (!row.name) continue;
        SCOPED_TRACE(row.name);
        startOneCell();  // each type on a map of its own
        eng::Ptr<SDObject> o = SDObjectData::getSDObject(row.name, "1", kCell);
        // A row may name a type without giving it a creator; the factory then returns null and
        // must say so in exactly one known wording.
        if (!row.make) {
            EXPECT_EQ(o, nullptr);
            EXPECT_EQ(lastLog(), "object type \"" + std::string(row.name) +
                                     "\" has no class in this build; entry skipped");
            continue;
        }
        if (!o) continue;  // a decoration or a flag
        EXPECT_EQ(o->position().x, kCell.x);
        // From here on the object only has to survive: each call is made directly, whatever state
        // the object is in, and two frames then run with it in the scene.
        scene()->placeObject(o);
        o->isCollisionFlg();
        o->isCollisionFlgForBlock();
        o->loop();
        o->knock();
        o->checkVisible();
        o->isCanPushMove();
        o->stamp();
        o->evMesFin();
        frames(2);
    }
}

TEST_F(FactoryTest, NamesNothingKnowsAreLoggedAndYieldNothing) {
    startOneCell();
    // Near misses: "gate" is no type by itself and "blue" lacks the direction suffix a gate needs,
    // while "Star" and "star " show that case and trailing spaces count.
    for (const char* name : {"gate", "Star", "", "star "}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(SDObjectData::getSDObject(name, "blue", kCell), nullptr);
        // One failure leaves three lines, oldest first: the name, the assertion text, and the
        // source position. The last is matched by its start and the function name only, so a moved
        // line does not break the test.
        EXPECT_EQ(lastLog(2), name);
        EXPECT_EQ(lastLog(1), "Assert failed: NO HIT OBJECT !");
        EXPECT_EQ(lastLog().rfind("SDObjectData.cpp function:", 0), 0u) << lastLog();
        EXPECT_NE(lastLog().find("getSDObject"), std::string::npos) << lastLog();
    }
    EXPECT_EQ(SDObjectData::getSDObject(nullptr, nullptr, kCell), nullptr);
    EXPECT_TRUE(scene()->objects.empty());
}

TEST_F(FactoryTest, GatesAreChosenByParamAfterTheTicketsAndBeforeTheRest) {
    startOneCell();
    struct Case {
        const char* name;
        const char* param;
        const char* className;  // what the entry became, nullptr for nothing
    };
    // The order of lookup decides when both name and "param" could match. "tbox_swt" with "blue_y"
    // becomes a gate, but with "1" it is the box switch; "pr_ticket" and "star" keep their own
    // class even with a valid gate "param", so they are matched before the gates. "Blue_y" fails
    // on its capital.
    const Case cases[] = {
        {"gate", "blue_y", "Gate_Blue"},        {"tbox_swt", "blue_y", "Gate_Blue"},
        {"tbox_swt", "1", "TboxSwitch"},        {"hikariSwt2f", "red2_ys", "Gate_Red2"},
        {"pr_ticket", "red_x", "PurpleTicket"}, {"star", "green_x2", "Star"},
        {"gate", "ygreen_ys", "Gate_GrYellow"}, {"gate", "Blue_y", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.param);
        eng::Ptr<SDObject> o = SDObjectData::getSDObject(c.name, c.param, kCell);
        if (!c.className) {
            EXPECT_EQ(o, nullptr);
            EXPECT_EQ(lastLog(1), "Assert failed: NO HIT OBJECT !");
            continue;
        }
        ASSERT_NE(o, nullptr);
        EXPECT_STREQ(o->className(), c.className);
    }
}

TEST_F(FactoryTest, AGateIsASolidObjectAboveThePlayerTallWhenUpright) {
    startOneCell();
    struct Case {
        const char* param;
        int tall, neverCull;
    };
    for (const Case& c :
         {Case{"blue_y", 1, 0}, Case{"blue_ys", 1, 0}, Case{"blue_x", 0, 0}, Case{"green_x2", 0, 1}}) {
        SCOPED_TRACE(c.param);
        // A hand-made row with the probe as its creator, so the flags checked below come from
        // makeGate and the "param" suffix, not from a real gate class.
        const SDObjectData::GateRow row{c.param, "gatey_b.png", sdpattern::create<PatternProbe>};
        eng::Ptr<SDObject> gate = SDObjectData::makeGate(row, Entry{"gate", c.param, kCell});
        auto* probe = static_cast<PatternProbe*>(gate.get());
        EXPECT_EQ(probe->virtualInits, 0);  // the base set-up only
        EXPECT_EQ(gate->collisionFlg, 1);
        EXPECT_EQ(gate->drawLayerFlg, 1);
        EXPECT_EQ(gate->tallFlg, c.tall);
        EXPECT_EQ(gate->neverCull, c.neverCull);
        EXPECT_TRUE(gate->isFrame("gatey_b.png"));
        EXPECT_EQ(gate->position().x, kCell.x);
        // makeGate adds the gate to the scene itself; no placeObject call is needed here.
        EXPECT_EQ(scene()->objects.back(), gate);
    }
    // Every variant of the table is found by its own "param", and only by it.
    for (const SDObjectData::GateRow& row : SDObjectData::gateRows())
        EXPECT_EQ(SDObjectData::gateFor(row.param), &row);
    // A colour without its direction suffix matches no row.
    EXPECT_EQ(SDObjectData::gateFor("blue"), nullptr);
}

TEST_F(FactoryTest, CreationPatternsSetUpThroughTheRightCall) {
    startOneCell();
    auto a = sdpattern::standard<PatternProbe>(Entry{"x", "7", kCell});
    auto* pa = static_cast<PatternProbe*>(a.get());
    EXPECT_EQ(pa->virtualInits, 1);
    // The standard pattern ignores the "param": the "7" never reaches the object.
    EXPECT_EQ(pa->number, -1);
    EXPECT_EQ(a->position().y, kCell.y);

    struct Case {
        const char* param;
        int number;
    };
    // Leading digits count and the rest is dropped, so "12abc" gives 12; no digits give 0, a
    // leading space is skipped, and a value too large for an int is held at 2147483647.
    for (const Case& c : {Case{"12", 12}, Case{"12abc", 12}, Case{"abc", 0}, Case{"", 0}, Case{"-3", -3},
                          Case{" 4", 4}, Case{"99999999999", 2147483647}}) {
        SCOPED_TRACE(c.param);
        auto p = sdpattern::withParam<PatternProbe, &PatternProbe::initNumber>(Entry{"x", c.param, kCell});
        auto* pp = static_cast<PatternProbe*>(p.get());
        EXPECT_EQ(pp->number, c.number);
        EXPECT_EQ(pp->virtualInits, 0);
        EXPECT_EQ(p->position().x, kCell.x);
    }

    auto s = sdpattern::floorSwitch<PatternProbe>(Entry{"blockSwt4000_c", "", kCell});
    EXPECT_EQ(static_cast<PatternProbe*>(s.get())->eventNoAtInit, 6);  // known before the set-up runs
}

TEST_F(FactoryTest, FloorSwitchEventNumbers) {
    struct Case {
        const char* name;
        int eventNo;
    };
    // A name without an event number gives 0, and so does a known stem lacking its suffix, such as
    // "blockSwt1000".
    for (const Case& c :
         {Case{"blockSwt1000_1", 14}, Case{"blockSwt1000_2", 15}, Case{"blockSwt2001_1", 24},
          Case{"blockSwt2001_2", 25}, Case{"blockSwt2001_3", 26}, Case{"blockSwt4000_1", 38},
          Case{"blockSwt4000_2", 39}, Case{"blockSwt4000_c", 6}, Case{"blockSwt5001_1", 43},
          Case{"blockSwt5001_2", 44}, Case{"blockSwt5001_3", 45}, Case{"blockSwt6001", 46},
          Case{"blockSwt7000", 48}, Case{"blockSwt7002", 0}, Case{"blockSwt1000", 0}, Case{"", 0}})
        EXPECT_EQ(SDObjectData::getBlockSwtEventNo(c.name), c.eventNo) << c.name;
    EXPECT_EQ(SDObjectData::getBlockSwtEventNo(nullptr), 0);
}

TEST_F(FactoryTest, GuideArrowsAndCoversAreSpritesOnTheMap) {
    struct Case {
        const char* name;
        const char* param;
        int freeMode;
        const char* frame;
        int count, z;
        bool flipX, flipY;
    };
    const Case cases[] = {
        {"guide_x", "1", 0, "arrowGuide_x.png", 1, 11, true, false},
        {"guide_x", "0", 0, "arrowGuide_x.png", 1, 11, false, false},
        {"guide_x", "1", 1, "arrowGuide_x.png", 0, 0, false, false},
        {"guide_y", "2", 0, "arrowGuide_y.png", 1, 11, false, true},
        {"guide_y", "x", 0, "arrowGuide_y.png", 1, 11, false, false},
        {"guide_y", "1", 1, "arrowGuide_y.png", 0, 0, false, false},
        {"cover", "3", 0, "cover3.png", 1, 14, false, false},
        {"cover", "3", 1, "cover3.png", 1, 14, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.param + " free " + std::to_string(c.freeMode));
        gm()->freeMode = c.freeMode;
        startOneCell();
        // Null is the success case here: the sprite goes straight onto the tile map and no object
        // is left for the caller to place.
        EXPECT_EQ(SDObjectData::getSDObject(c.name, c.param, kCell), nullptr);
        auto sprites = mapSprites(c.frame);
        // Has to stop the test on a mismatch, since sprites[0] is read below.
        ASSERT_EQ(int(sprites.size()), c.count);
        if (!c.count) continue;
        EXPECT_EQ(sprites[0]->zOrder(), c.z);
        EXPECT_EQ(sprites[0]->position().x, kCell.x);
        EXPECT_EQ(sprites[0]->flipX(), c.flipX);
        EXPECT_EQ(sprites[0]->flipY(), c.flipY);
        EXPECT_TRUE(scene()->objects.empty());
    }
}

TEST_F(FactoryTest, TheEventSwitcherStartsTheKeySearchInStoryModeOnly) {
    struct Case {
        const char* param;
        int freeMode, switch27;
    };
    for (const Case& c : {Case{"2001", 0, 1}, Case{"2001", 1, 0}, Case{"2000", 0, 0}}) {
        SCOPED_TRACE(c.param);
        // Cleared for each case, or the 1 set by the first would still stand when the second
        // expects 0.
        gm()->setEvSwitch(27, 0);
        gm()->freeMode = c.freeMode;
        startOneCell();
        EXPECT_EQ(SDObjectData::getSDObject("eventSwitcher", c.param, kCell), nullptr);
        EXPECT_EQ(gm()->checkEvSwitch(27), c.switch27);
    }
}

TEST(FactoryTables, ANameStandingTwiceIsFound) {
    using Row = SDObjectData::ObjectRow;
    // The two "a" rows are not neighbours, and the two null names between them must not be
    // reported as a pair.
    const Row twice[] = {
        {"a", nullptr}, {nullptr, nullptr}, {"b", nullptr}, {nullptr, nullptr}, {"a", nullptr}};
    EXPECT_STREQ(SDObjectData::firstDuplicate(std::span<const Row>(twice)), "a");
    const Row once[] = {{"a", nullptr}, {nullptr, nullptr}, {"b", nullptr}};
    EXPECT_EQ(SDObjectData::firstDuplicate(std::span<const Row>(once)), nullptr);
    using Gate = SDObjectData::GateRow;
    const Gate gates[] = {{"red_x", "a.png", nullptr}, {"red_x", "b.png", nullptr}};
    EXPECT_STREQ(SDObjectData::firstDuplicate(std::span<const Gate>(gates)), "red_x");
    EXPECT_EQ(SDObjectData::firstDuplicate(SDObjectData::objectRows()), nullptr);
    EXPECT_EQ(SDObjectData::firstDuplicate(SDObjectData::gateRows()), nullptr);
}
