// Lamp-button fields as plain state: toggling, locking, the layout table; and a breadth-first solver over
// each field as it is placed in the station, from where the story brings the player in.
#include <gtest/gtest.h>

#include "module/objects/lamp_field_solver.h"
#include "objects/LampField.h"

namespace {

eng::TmxMap stationMap(const char* code) {
    auto m = eng::loadTmx(std::string(ZARVA_TEST_DIR) + "/../content/map-2x/" + code + ".tmx");
    EXPECT_TRUE(m.ok()) << (m.ok() ? "" : m.error());
    return m.ok() ? m.value() : eng::TmxMap{};
}

// Solves the field of `type` on map `code` entered at `entry`; the shortest walk's length, or -1.
int shortestWalk(const char* type, const char* code, int entry) {
    const eng::TmxMap map = stationMap(code);
    const LampFieldLayout* layout = lampFieldLayout(type);
    EXPECT_NE(layout, nullptr);
    if (!layout) return -1;
    auto field = solver::placedField(map, *layout, entry);
    EXPECT_TRUE(field) << type << " is not placed on " << code;
    if (!field) return -1;
    auto walk = solver::solve(map, *field);
    return walk ? int(walk->size()) : -1;
}

}  // namespace

TEST(LampFieldTest, StepsToggleUnlockedLampsAndTheFieldIsSolvedWhenAllAreLit) {
    LampField f(3);
    EXPECT_TRUE(f.press(0));
    EXPECT_TRUE(f.press(1));
    EXPECT_TRUE(f.press(1));  // a lit lamp goes out again
    EXPECT_FALSE(f.allLit());
    f.press(1);
    f.press(2);
    EXPECT_TRUE(f.allLit());
    EXPECT_EQ(f.litBits(), 7u);
    f.lockAll();
    EXPECT_FALSE(f.press(2));
    EXPECT_TRUE(f.lit(2));
    LampField g(2);
    g.lock(0);  // a restored lamp: locked, its lit state as it was
    EXPECT_FALSE(g.press(0));
    EXPECT_FALSE(g.lit(0));
    EXPECT_FALSE(g.press(5));
    EXPECT_FALSE(g.press(-1));
}

TEST(LampFieldTest, TheTableHoldsTheThreeFieldsWithTheirRecords) {
    struct Case {
        const char* type;
        size_t lamps, gate;
        int record;
        bool atSuccess;
    };
    for (const Case& c : {Case{"allbtncont", 6, 4, 34, false}, Case{"allbtncont7000", 7, 5, 49, true},
                          Case{"allbtncont2", 6, 0, 35, false}}) {
        const LampFieldLayout* l = lampFieldLayout(c.type);
        ASSERT_NE(l, nullptr) << c.type;
        EXPECT_EQ(l->lamps.size(), c.lamps);
        EXPECT_EQ(l->gate.size(), c.gate);
        EXPECT_EQ(l->record, c.record);
        EXPECT_EQ(l->recordAtSuccess, c.atSuccess);
    }
    EXPECT_EQ(lampFieldLayout("allbtncont3"), nullptr);
    EXPECT_EQ(lampFieldLayout(nullptr), nullptr);
}

TEST(LampFieldSolverTest, B2WestFieldFromTheCrackIsSolvedIn15Steps) {
    EXPECT_EQ(shortestWalk("allbtncont", "5000", 50), 15);
}

TEST(LampFieldSolverTest, B4FieldFromTheMetroStairsIsSolvedIn35Steps) {
    EXPECT_EQ(shortestWalk("allbtncont7000", "7000", 23), 35);
}

TEST(LampFieldSolverTest, ShaftFieldFromB2EastIsSolvedIn44Steps) {
    EXPECT_EQ(shortestWalk("allbtncont2", "5002", 16), 44);
}
