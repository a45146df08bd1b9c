// The zarva executable from outside: options, exit codes, script errors and repeatable dumps of the real game.
#include <gtest/gtest.h>

#include "flows/runner_util.h"

using flows::ScriptRun;

TEST(Cli, ExitCodesOfScriptsAndOptions) {
    ScriptRun run;
    struct Case {
        const char* script;
        std::vector<std::string> args;
        int code;
        const char* stderrHas;
    };
    const Case cases[] = {
        {"frames 2\nquit\n", {}, 0, ""},
        {"frames 2\n\nframes x\n", {}, 2, "script.txt: line 3: frames needs a count"},
        {"frames 2\nexpect frame == 3\n", {}, 1, "script.txt:2: expect frame == 3 failed: actual 2"},
        {"frames 1\n", {"--lang", "de"}, 2, "zarva: --lang 'de' must be ja|en"},
        {"frames 1\n", {"--no-such-option"}, 2, "zarva: unknown option '--no-such-option'"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run.run(c.script, c.args), c.code) << c.script << run.err();
        EXPECT_NE(run.err().find(c.stderrHas), std::string::npos) << run.err();
    }
}

TEST(Cli, HelpListsTheOptions) {
    ScriptRun run;
    EXPECT_EQ(run.run("", {"--help"}), 0);
    EXPECT_NE(run.out().find("--headless"), std::string::npos) << run.out();
    EXPECT_NE(run.out().find("--record FILE"), std::string::npos) << run.out();
}

TEST(Cli, SameScriptSameDumpBytes) {
    // Different data folders too: the log names the data folder only as $DATA/.
    const std::string script = "seed 3\ntap 160 284\nframes 150\ndump d.json\n";
    ScriptRun a, b;
    ASSERT_EQ(a.run(script), 0) << a.err();
    ASSERT_EQ(b.run(script), 0) << b.err();
    const std::string first = flows::readText(a.dir() / "d.json");
    EXPECT_NE(first.find("$DATA/"), std::string::npos) << first;
    EXPECT_EQ(first, flows::readText(b.dir() / "d.json"));
    EXPECT_EQ(a.dump("d.json").find("frame")->asInt(), 152);
}
