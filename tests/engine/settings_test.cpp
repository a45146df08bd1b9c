// Settings store: values survive a reopen in their plist types, damaged files are moved aside, two threads
// share it.
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "data_util.h"
#include "engine/engine.h"

namespace {

class SettingsTest : public ::testing::Test {
  protected:
    // Messages still reach recentLog() in this mode, and lastLog depends on that.
    void SetUp() override { eng::device().setQuiet(true); }
    std::string lastLog() {
        auto l = eng::device().recentLog();
        // Gives an empty string when nothing is logged, since back() on an empty container is
        // undefined.
        return l.empty() ? "" : l.back();
    }
    testutil::TempDir dir;
};

TEST_F(SettingsTest, ValuesSurviveAReopenAsIntegersAndStrings) {
    std::string path = dir.file("settings.plist");
    eng::Settings s;
    s.open(path);
    EXPECT_NE(lastLog().find("no file"), std::string::npos);
    EXPECT_EQ(s.getInt("MINIMAP", 0), 0);
    // The default is only handed back, not stored, which is why has("GUIDE") is false further
    // down.
    EXPECT_EQ(s.getInt("GUIDE", 1), 1);
    EXPECT_EQ(s.getString("GATEWAY", "300050"), "300050");
    s.setInt("REVIEW", 999);
    s.setInt("NEG", -5);
    s.setString("GATEWAY", "120003");
    // Text beyond ASCII plus characters that XML must escape, so a missing escape would damage the
    // file or change the value.
    s.setString("TEXT", "駅 <&>");
    EXPECT_TRUE(s.has("REVIEW"));
    EXPECT_FALSE(s.has("GUIDE"));
    ASSERT_TRUE(s.flush());

    // Read with the plist reader instead of Settings, whose getters convert between types and
    // would hide a value saved as the wrong one.
    auto file = eng::readPlist(path);
    ASSERT_TRUE(file.ok());
    EXPECT_EQ(file->find("REVIEW")->type(), eng::PValue::Type::Int);
    EXPECT_EQ(file->find("GATEWAY")->type(), eng::PValue::Type::String);
    EXPECT_NE(testutil::readText(path).find("<key>REVIEW</key>\n\t<integer>999</integer>"),
              std::string::npos);

    eng::Settings again;
    again.open(path);
    EXPECT_EQ(again.getInt("REVIEW"), 999);
    EXPECT_EQ(again.getInt("NEG"), -5);
    EXPECT_EQ(again.getString("GATEWAY"), "120003");
    EXPECT_EQ(again.getString("TEXT"), "駅 <&>");
    EXPECT_EQ(again.getInt("GATEWAY"), 120003);  // decimal text reads as a number
    // The conversion works the other way too: a stored integer reads as its decimal text.
    EXPECT_EQ(again.getString("REVIEW"), "999");
}

TEST_F(SettingsTest, DamagedFilesAreMovedAsideWithoutOverwritingEarlierOnes) {
    std::string path = dir.file("settings.plist");
    // Three kinds of damage: XML cut short, well-formed XML whose root is an array instead of a
    // dictionary, and bytes that are not XML.
    const char* damaged[] = {"<plist><dict><key>A</key>", "<?xml version=\"1.0\"?><plist><array/></plist>",
                             "\x01\x02 binary junk"};
    for (int i = 0; i < 3; ++i) {
        dir.write("settings.plist", damaged[i]);
        eng::Settings s;
        s.open(path);
        // Earlier copies stay in the directory, so the number climbs each round: .bad-1, .bad-2,
        // .bad-3.
        std::string aside = path + ".bad-" + std::to_string(i + 1);
        EXPECT_EQ(testutil::readText(aside), damaged[i]);
        EXPECT_NE(lastLog().find("moved aside to " + aside), std::string::npos) << lastLog();
        EXPECT_FALSE(std::filesystem::exists(path));
        EXPECT_FALSE(s.has("A"));
        s.setInt("A", i);
        // The store stays usable after the move and writes a new file at the old path, which the
        // next round overwrites with damage.
        EXPECT_TRUE(s.flush());
    }
    eng::Settings s;
    s.open(path);
    // The last round stored 2 and nothing damaged its file afterwards.
    EXPECT_EQ(s.getInt("A"), 2);
}

TEST_F(SettingsTest, FailedFlushLogsAndReturnsFalse) {
    eng::Settings s;
    EXPECT_FALSE(s.flush());
    EXPECT_NE(lastLog().find("no file was opened"), std::string::npos);
    // The directory "gone" was not created, so there is nowhere to write the file.
    s.open(dir.file("gone/settings.plist"));
    s.setInt("A", 1);
    EXPECT_FALSE(s.flush());
    EXPECT_NE(lastLog().find("settings: not saved: " + dir.file("gone/settings.plist")), std::string::npos);
    EXPECT_EQ(s.getInt("A"), 1);  // the value stays in memory
}

// Two writers (the host's thread and the main thread) each do read-modify-write and flush.
class SettingsThread : public SettingsTest {};

TEST_F(SettingsThread, TwoWritersLoseNothing) {
    std::string path = dir.file("settings.plist");
    eng::Settings s;
    s.open(path);
    auto writer = [&](const std::string& key) {
        for (int i = 0; i < 200; ++i) {
            // The read and the write sit under one lock. Without it both threads could read 7 and
            // both store 8, losing a count. getInt and setInt must therefore be callable from
            // inside locked.
            s.locked([&] {
                s.setInt("COUNT", s.getInt("COUNT") + 1);
                return 0;
            });
            s.setString(key, std::to_string(i));
            // Ten flushes per thread, at i = 0, 20, up to 180, so saving overlaps with the other
            // thread's changes.
            if (i % 20 == 0) {
                EXPECT_TRUE(s.flush());
            }
        }
    };
    // The thread gets its own copy of writer, but that copy still refers to s, so it must be
    // joined before s goes away.
    std::thread host(writer, "HOST");
    writer("MAIN");
    host.join();
    // The last flush in the loop comes at i = 180; this one saves the final values, 2 * 200 = 400
    // and "199" for each key.
    ASSERT_TRUE(s.flush());
    eng::Settings again;
    again.open(path);
    EXPECT_EQ(again.getInt("COUNT"), 400);
    EXPECT_EQ(again.getString("HOST"), "199");
    EXPECT_EQ(again.getString("MAIN"), "199");
}

}  // namespace
