// Map number splitting, including short and malformed numbers.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "state/MapNoCutter.h"

TEST(MapNoCutterTest, SplitsStageMapCodeAndEntry) {
    struct Case {
        const char* number;
        int stage;
        const char* mapNo;
        const char* dataNo;
    };
    const Case cases[] = {
        {"300050", 3, "3000", "50"},  // the start
        {"400105", 4, "4001", "5"},   // entry "05" loses its zero
        {"000022", 0, "0000", "22"},  // the overview keeps "0000"
        {"001022", 0, "10", "22"},    // leading zeros of other codes go
        {"3000", 3, "3000", "0"},     // no entry part
        {"3000x9", 3, "3000", "0"},   // malformed entry
        {"", 0, "0000", "0"},         // empty: logged, no crash
        {"30", 3, "30", "0"},         // too short: logged, no crash
    };
    eng::resetEngine();
    eng::device().setQuiet(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(MapNoCutter::getStageNo(c.number), c.stage);
        EXPECT_EQ(MapNoCutter::getMapNo(c.number), c.mapNo);
        EXPECT_EQ(MapNoCutter::getDataNo(c.number), c.dataNo);
    }
}
