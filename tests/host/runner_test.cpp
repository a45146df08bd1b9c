// The headless runner on the test game: dump fields, touches, keys, lifecycle, host entries, exit codes.
#include "host/runner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/engine.h"
#include "host/dump.h"
#include "test_scene.h"

namespace {

// Each test feeds script text to run(), which parses it, builds a Runner over the fake game's
// entry points, runs it and can hand back the dump. The tests then compare the exit code, stderr,
// the dump and the counters the fake game keeps. Engine and counters are global: SetUp and
// TearDown reset the engine, and a test that needs a fresh one between two runs resets it itself.
// Options have to be changed before run(), because the Runner is built from them there.
struct RunnerTest : ::testing::Test {
    void SetUp() override {
        eng::resetEngine();
        eng::device().setQuiet(true);
        // Process id plus test name keeps tests that run side by side out of each other's folders;
        // a leftover under the same name is deleted before use.
        dir = std::filesystem::temp_directory_path() /
              ("zarva-runner-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        options.headless = true;
        options.dataDir = (dir / "data").string();
    }
    void TearDown() override {
        // The runner goes before the engine is reset, because it is still the engine's host.
        runner.reset();
        eng::setAppDelegate(nullptr);
        eng::resetEngine();
        std::filesystem::remove_all(dir);
    }
    // Runs script text; returns the exit code, keeps stderr.
    int run(const std::string& text, host::Json* dumpOut = nullptr) {
        auto cmds = host::parseScript(text);
        EXPECT_TRUE(cmds) << cmds.error();
        // The check above has already failed the test; returning here keeps a missing command list
        // from being dereferenced.
        if (!cmds) return -1;
        // entries() zeroes the fake game's counters as a side effect, so what a test reads
        // afterwards belongs to this run alone. The new runner is constructed before the
        // assignment destroys the previous one.
        runner = std::make_unique<host::Runner>(options, testgame::entries(), err);
        int code = runner->run(*cmds);
        // Taken whatever the exit code was, so a failed script can be inspected too.
        if (dumpOut) *dumpOut = runner->dump();
        return code;
    }
    std::filesystem::path dir;
    host::Options options;
    // Collects over several run() calls; clear it before searching for a message that must come
    // from the next run.
    std::ostringstream err;
    std::unique_ptr<host::Runner> runner;  // the last run's, still the engine's host
};

std::vector<std::string> strings(const host::Json& arr) {
    std::vector<std::string> out;
    for (const auto& j : arr.items()) out.push_back(j.asString());
    return out;
}

}  // namespace

TEST_F(RunnerTest, DumpShowsFramesSceneLayersTextsSoundsAndHost) {
    host::Json d;
    ASSERT_EQ(run("frames 5\n"
                  "tap 100 200\n"
                  "tap 50 520\n"
                  "frames 3\n",
                  &d),
              host::Runner::kOk)
        << err.str();
    // Each tap accounts for two frames, which makes 12 in all.
    EXPECT_EQ(d.find("frame")->asInt(), 5 + 2 + 2 + 3);
    EXPECT_EQ(d.find("scene")->asString(), "TapLayer");
    EXPECT_FALSE(d.find("transition")->asBool());
    EXPECT_EQ(strings(*d.find("layers")), std::vector<std::string>{"TapLayer"});
    // The hidden label's parent is invisible, so it is not on screen.
    const auto texts = strings(*d.find("texts"));
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], "taps 2 at 50,520");
    EXPECT_EQ(texts[1].rfind("roll ", 0), 0u);
    EXPECT_EQ(texts[2], "lang en");
    EXPECT_EQ(strings(*d.find("sounds")), (std::vector<std::string>{"click.wav", "click.wav"}));
    // Only the second tap, at y 520, lies above the layer's limit of 500, so two taps send one
    // alert.
    ASSERT_EQ(d.find("host")->size(), 1u);
    EXPECT_EQ(d.find("host")->items()[0].writeCompact(), R"({"title":"alert","message":"top tapped"})");
    EXPECT_EQ(d.find("music")->writeCompact(), R"({"file":"","playing":false,"loop":false})");
    EXPECT_TRUE(d.find("log")->isArray());
}

TEST_F(RunnerTest, TouchesKeysAndLifecycleReachTheGame) {
    host::Json d;
    ASSERT_EQ(run("down 10 10\nmove 20 20\nmove 30 30\nframes 1\nup 30 30\n"
                  "key right on\nframes 4\nkey right off\nframes 2\n"
                  "app background\nframes 10\napp foreground\nframes 1\n",
                  &d),
              0)
        << err.str();
    testgame::TapLayer* l = testgame::tapLayer();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->moves, 2);
    // A tap is counted when the touch ends: down, two moves and up make one.
    EXPECT_EQ(l->taps, 1);
    // The key is down for "frames 4" and released before the two frames that follow.
    EXPECT_EQ(l->heldFrames, 4);
    EXPECT_EQ(testgame::app().backgrounds, 1);
    EXPECT_EQ(d.find("frame")->asInt(), 1 + 4 + 2 + 1);  // the stopped director counts no frames
}

TEST_F(RunnerTest, HostCommandsDriveTheEntryPoints) {
    host::Json d;
    ASSERT_EQ(run("frames 1\nhost reward\nhost movie-error 1\nhost review 2\nhost install 1\nframes 1\n", &d),
              0);
    EXPECT_EQ(testgame::answers().rewards, 1);
    EXPECT_EQ(testgame::answers().movieError, 1);
    EXPECT_EQ(testgame::answers().review, 2);
    // checkApp is answered inside the call, with the answer set last.
    eng::device().messageBox("checkApp", "example.other.app");
    // The fixture keeps the finished script's runner as the engine's host, so the question above
    // is answered although run() has returned.
    EXPECT_EQ(testgame::answers().installed, 1);
    EXPECT_EQ(testgame::answers().inits, 1);
}

TEST_F(RunnerTest, BackKeyAndExitEndTheGame) {
    host::Json d;
    // The director has ended by the time the 50 frames are asked for, so the count stays at 2.
    // host[0] is the ExitAd message the layer sends on the back key.
    ASSERT_EQ(
        run("frames 2\nkey back\nhost exit\nframes 50\nexpect frame == 2\nexpect host[0].title == ExitAd\n",
            &d),
        0)
        << err.str();
    EXPECT_TRUE(eng::engine().director().ended());
    EXPECT_EQ(testgame::app().ends, 1) << "the game is told once that it ends";
    runner.reset();
    eng::resetEngine();
    eng::device().setQuiet(true);
    ASSERT_EQ(run("frames 2\nkey back\nframes 5\n"), 0);
    // The 1 left by the first script was zeroed when run() called entries(), so this 0 is the
    // second script's own.
    EXPECT_EQ(testgame::app().ends, 0) << "a script that only stops does not end the game";
}

TEST_F(RunnerTest, ExpectFailureNamesLinePathActualAndExpected) {
    options.script = "flow.txt";
    // The failing expect is the second line of the script, hence "flow.txt:2" below. The name
    // comes from options.script even though the text is passed in directly.
    EXPECT_EQ(run("frames 3\nexpect frame == 4\nframes 1000\n"), host::Runner::kExpectFailed);
    EXPECT_NE(err.str().find("flow.txt:2: expect frame == 4 failed: actual 3"), std::string::npos)
        << err.str();
    err.str("");
    EXPECT_EQ(run("expect game.player == 1\n"), host::Runner::kExpectFailed);
    EXPECT_NE(err.str().find("no such value"), std::string::npos) << err.str();
    // quit ends the script with success before the last expect, which could not hold after one
    // frame.
    EXPECT_EQ(run("frames 1\nexpect texts ~ taps 0\nquit\nexpect frame == 99\n"), host::Runner::kOk)
        << err.str();
}

TEST_F(RunnerTest, PrologueHoldsFromTheFirstFrameAndRunsRepeatExactly) {
    const std::string script =
        "seed 99\nclock 5000\nlang ja\ntap 160 284\nframes 30\ndump " + (dir / "a.json").string() + "\n";
    host::Json first, second;
    ASSERT_EQ(run(script, &first), 0) << err.str();
    // The layer builds this label once, at launch, so "ja" shows only if the lang command took
    // effect before the game started.
    EXPECT_EQ(strings(*first.find("texts"))[2], "lang ja");
    std::ifstream a(dir / "a.json");
    std::stringstream aText;
    // Read now, because the second run writes its dump to the same path.
    aText << a.rdbuf();
    eng::resetEngine();
    eng::device().setQuiet(true);
    ASSERT_EQ(run(script, &second), 0);
    std::ifstream b(dir / "a.json");
    std::stringstream bText;
    bText << b.rdbuf();
    EXPECT_EQ(aText.str(), bText.str());
    // Two files that could not be read would also compare equal, as empty strings.
    EXPECT_FALSE(aText.str().empty());
    // Another seed rolls another number.
    eng::resetEngine();
    eng::device().setQuiet(true);
    host::Json third;
    ASSERT_EQ(run("seed 100\nframes 1\n", &third), 0);
    // Index 1 is the "roll" label, drawn from the seeded random numbers at launch.
    EXPECT_NE(strings(*third.find("texts"))[1], strings(*first.find("texts"))[1]);
}

TEST_F(RunnerTest, UnwritableDumpIsAScriptError) {
    options.script = "s.txt";
    EXPECT_EQ(run("frames 1\ndump " + (dir / "no" / "such" / "dir" / "x.json").string() + "\n"),
              host::Runner::kScriptError);
    EXPECT_NE(err.str().find("s.txt:2: cannot write the dump"), std::string::npos) << err.str();
}

TEST_F(RunnerTest, RegisteredSectionsFollowTheFixedOnes) {
    EXPECT_TRUE(host::registerDumpSection("probe", [] { return host::Json(42); }));
    // A name can be taken once, and the names of the fixed sections are refused as well.
    EXPECT_FALSE(host::registerDumpSection("probe", [] { return host::Json(1); }));
    EXPECT_FALSE(host::registerDumpSection("frame", [] { return host::Json(1); }));
    host::Json d;
    run("frames 1\nexpect probe == 42\n", &d);
    // The registration is not tied to the fixture and would stay for later tests. The dump in d
    // was taken inside run(), so it still holds the section.
    host::unregisterDumpSection("probe");
    std::vector<std::string> names;
    for (const auto& m : d.members()) names.push_back(m.first);
    const std::vector<std::string> fixed = {"frame", "scene",  "transition", "layers", "texts",
                                            "host",  "sounds", "music",      "log"};
    // Guards the begin() + 9 below; the 9 is the size of the fixed list and must change with it.
    ASSERT_GT(names.size(), fixed.size());
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 9), fixed);
    // Searched for rather than expected at index 9, so other registered sections may stand beside
    // it.
    EXPECT_NE(std::find(names.begin() + 9, names.end(), "probe"), names.end());
}

TEST_F(RunnerTest, WithoutAnyDataFolderItRefusesRatherThanUseThePlayersSave) {
    options.dataDir.clear();
    const char* old = std::getenv("TMPDIR");
    // Copied because setenv may invalidate the pointer getenv returned; afterwards old only tells
    // whether the variable was set.
    const std::string saved = old ? old : "";
    // With no data folder given and a temporary folder that does not exist, the runner has nowhere
    // of its own to put a save.
    setenv("TMPDIR", (dir / "missing").c_str(), 1);
    EXPECT_EQ(run("frames 1\n"), host::Runner::kScriptError);
    // Restored before the remaining checks; a variable that was unset is removed again, not left
    // empty.
    old ? setenv("TMPDIR", saved.c_str(), 1) : unsetenv("TMPDIR");
    EXPECT_NE(err.str().find("--data-dir"), std::string::npos) << err.str();
    EXPECT_EQ(testgame::answers().inits, 0);  // the game never started
}
