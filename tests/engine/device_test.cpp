// Device: language from the locale, the message-box hook, the log ring, the clock and seeded random numbers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "engine/engine.h"

namespace {

// Each row sets the three variables and names the language wanted. The first one that is not empty
// decides, in the order LC_ALL, LC_MESSAGES, LANG: "fr_FR" in LC_ALL beats "ja_JP" in LANG. The
// answer is lower case, so "JA" gives "ja", and a value that does not begin with a two-letter
// code, such as "C" or "x1_Y", gives "en".
TEST(Device, LanguageFromLocale) {
    struct Case {
        const char *all, *messages, *lang, *want;
    } cases[] = {
        {"", "", "ja_JP.UTF-8", "ja"},
        {"", "", "en_US.UTF-8", "en"},
        {"", "", "C", "en"},
        {"", "", "POSIX", "en"},
        {"", "", "", "en"},
        {"", "", "C.UTF-8", "en"},
        {"", "", "de_DE@euro", "de"},
        {"fr_FR", "", "ja_JP", "fr"},
        {"", "ja_JP.eucJP", "en_GB", "ja"},
        {"", "", "JA", "ja"},
        {"", "", "x1_Y", "en"},
    };
    for (const Case& c : cases) {
        // The last argument overwrites what the machine or the row before left there. An empty
        // string leaves the variable set, so these rows also check that a set but empty variable
        // is passed over.
        setenv("LC_ALL", c.all, 1);
        setenv("LC_MESSAGES", c.messages, 1);
        setenv("LANG", c.lang, 1);
        EXPECT_EQ(eng::Device::languageFromLocale(), c.want) << c.all << "/" << c.messages << "/" << c.lang;
    }
    // Here the variables are absent, not just empty, which has to give the same default.
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    unsetenv("LANG");
    EXPECT_EQ(eng::Device::languageFromLocale(), "en");
}

// The part before the first hyphen counts: "zh-Hant-TW" gives "zh". A three-letter code such as
// "und" is kept, while one letter or a digit falls back to "en".
TEST(Device, LanguageFromAPhonesTag) {
    const std::pair<const char*, const char*> cases[] = {
        {"ja-JP", "ja"}, {"ja", "ja"},   {"en-US", "en"}, {"fr-FR", "fr"}, {"zh-Hant-TW", "zh"},
        {"", "en"},      {"und", "und"}, {"1a-B", "en"},  {"x", "en"},     {"JA-jp", "ja"},
    };
    for (const auto& [tag, want] : cases) EXPECT_EQ(eng::Device::languageFromTag(tag), want) << tag;
}

TEST(DeviceThread, LogSinkTakesEveryLineOnTheThreadThatLogs) {
    eng::Device d;
    std::mutex mu;
    std::vector<std::pair<std::string, std::thread::id>> got;
    // The sink runs on whichever thread logs, so the list it fills needs its own lock.
    d.setLogSink([&](const std::string& line) {
        std::lock_guard<std::mutex> g(mu);
        got.emplace_back(line, std::this_thread::get_id());
    });
    d.log("main");
    std::thread::id workerId;
    std::thread worker([&] {
        workerId = std::this_thread::get_id();
        d.log("worker");
    });
    // The join comes before the reads below: after it, workerId and the list can be read without
    // the lock.
    worker.join();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], std::make_pair(std::string("main"), std::this_thread::get_id()));
    EXPECT_EQ(got[1], std::make_pair(std::string("worker"), workerId));
    // A sink that logs does not deadlock; the line is kept once.
    d.setLogSink([&](const std::string& line) {
        // The test on the line ends the recursion: "inner" enters the sink again but logs nothing
        // more.
        if (line == "outer") d.log("inner");
    });
    d.log("outer");
    const auto kept = d.recentLog();
    // "outer" comes first, so a line is stored before the sink is called with it.
    EXPECT_EQ(std::vector<std::string>(kept.end() - 2, kept.end()),
              (std::vector<std::string>{"outer", "inner"}));
    d.setLogSink(nullptr);
}

// With no hook set, the title and text become one log line. With a hook they go to the hook alone,
// which is why the log still holds one line at the end.
TEST(Device, MessageBoxGoesToTheHookOrTheLog) {
    eng::Device d;
    d.setQuiet(true);
    d.messageBox("openURL", "https://example.org");
    ASSERT_EQ(d.recentLog().size(), 1u);
    EXPECT_NE(d.recentLog()[0].find("openURL: https://example.org"), std::string::npos);
    std::string got;
    d.setMessageBoxHook([&](const std::string& t, const std::string& m) { got = t + "|" + m; });
    d.messageBox("alert", "hello");
    EXPECT_EQ(got, "alert|hello");
    EXPECT_EQ(d.recentLog().size(), 1u);
}

// The two threads mix 600 lines in an order nobody can foretell, so only the 200 lines logged
// after the join are checked. They have to push out everything before them.
TEST(DeviceThread, LogKeepsTheLast200LinesFromManyThreads) {
    eng::Device d;
    d.setQuiet(true);
    std::thread t([&] {
        for (int i = 0; i < 300; ++i) d.log("worker " + std::to_string(i));
    });
    for (int i = 0; i < 300; ++i) d.log("main " + std::to_string(i));
    t.join();
    for (int i = 0; i < 200; ++i) d.log("line " + std::to_string(i));
    auto lines = d.recentLog();
    ASSERT_EQ(lines.size(), 200u);
    EXPECT_EQ(lines.front(), "line 0");
    EXPECT_EQ(lines.back(), "line 199");
}

TEST(Device, LogfFormatsOntoTheEngineLog) {
    eng::device().setQuiet(true);
    eng::logf("save succese:%s %d", "/tmp/x", 7);
    EXPECT_EQ(eng::device().recentLog().back(), "save succese:/tmp/x 7");
    // Long enough to show a formatter that cuts its text at a fixed buffer size.
    eng::logf("%s", std::string(5000, 'y').c_str());
    EXPECT_EQ(eng::device().recentLog().back().size(), 5000u);
}

TEST(Device, FixedClockMovesOnlyWithFrames) {
    eng::Device d;
    double before = d.now();
    EXPECT_GT(before, 1.6e9);  // real wall clock: seconds since 1970
    // On a clock that is not fixed this must do nothing. The bound of 50 is far above the time the
    // test takes and below the 100 asked for, so a jump would show.
    d.advanceClock(100);
    EXPECT_LT(d.now() - before, 50);
    d.fixClock(1000);
    EXPECT_TRUE(d.clockFixed());
    d.advanceClock(1.0 / 60);
    EXPECT_DOUBLE_EQ(d.now(), 1000 + 1.0 / 60);
}

// Two devices with the same seed must give the same sequence. Each draw from one is matched by the
// same draw from the other, in the same order, or the sequences would drift apart.
TEST(Device, RandomIsSeededAndInRange) {
    eng::Device a, b;
    a.seed(42);
    b.seed(42);
    bool seenLo = false, seenHi = false;
    for (int i = 0; i < 1000; ++i) {
        int x = a.randInt(1, 6);
        EXPECT_EQ(x, b.randInt(1, 6));
        EXPECT_GE(x, 1);
        EXPECT_LE(x, 6);
        // Over 1000 draws both ends have to turn up, which shows that the upper bound is included.
        seenLo |= x == 1;
        seenHi |= x == 6;
        double r = a.rand01();
        EXPECT_EQ(r, b.rand01());
        EXPECT_GE(r, 0.0);
        EXPECT_LT(r, 1.0);
    }
    EXPECT_TRUE(seenLo && seenHi);
    EXPECT_EQ(a.randInt(5, 5), 5);
    // Bounds in the wrong order are accepted and mean the same range.
    int swapped = a.randInt(9, 3);
    EXPECT_TRUE(swapped >= 3 && swapped <= 9);
}

}  // namespace
