// The zarva executable from outside: options, exit codes, script errors (and the caps on a script's lines
// and size) and repeatable dumps of the real game.
#include <gtest/gtest.h>

#include <algorithm>

#include "flows/runner_util.h"
#include "host/script.h"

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
        // An empty stderrHas is found in any text, so the first case checks the exit code alone.
        EXPECT_NE(run.err().find(c.stderrHas), std::string::npos) << run.err();
    }
}

TEST(Cli, ScriptOnStandardInputAnswersDumpsOnStandardOutput) {
    // The route planner plays this way: a line at a time, reading each "dump -" before it sends more.
    ScriptRun run;
    // The last argument feeds the script through standard input instead of a file.
    ASSERT_EQ(run.run("frames 3\ndump -\nframes 2\nexpect frame == 5\ndump -\n", {}, true), 0) << run.err();
    const std::string out = run.out();
    // The first dump's closing brace and the second's opening one meet in this four-character
    // pattern, and adding 3 lands on the opening brace. When nothing is found the sum wraps round,
    // which is why the next line compares with npos + 3.
    const size_t second = out.find("\n}\n{") + 3;
    ASSERT_NE(second, std::string::npos + 3) << out;
    EXPECT_EQ(host::parseJson(out.substr(0, second))->find("frame")->asInt(), 3);
    EXPECT_EQ(host::parseJson(out.substr(second))->find("frame")->asInt(), 5);

    // A script from standard input goes by the name "-" in messages.
    EXPECT_EQ(run.run("frames 1\nframes x\n", {}, true), 2);
    EXPECT_NE(run.err().find("-:2: frames needs a count"), std::string::npos) << run.err();
}

TEST(Cli, AnOverlongLineOrScriptIsRefusedNamingTheLine) {
    ScriptRun run;
    // The "# " prefix makes the line two bytes longer than the cap. As a comment it would
    // otherwise be accepted, so only its length can cause the refusal.
    const std::string longLine = "# " + std::string(host::kMaxScriptLine, 'x') + "\n";
    for (bool fromStdin : {false, true}) {
        SCOPED_TRACE(fromStdin);
        EXPECT_EQ(run.run("frames 1\n" + longLine + "frames 1\n", {}, fromStdin), 2);
        EXPECT_NE(run.err().find(std::string(fromStdin ? "-:2" : "script.txt: line 2") +
                                 ": line longer than 65536 bytes"),
                  std::string::npos)
            << run.err().substr(0, 200);
        // A line just under the cap is a line like any other.
        EXPECT_EQ(run.run("frames 1\n# " + std::string(host::kMaxScriptLine - 2, 'x') + "\nframes 1\n", {},
                          fromStdin),
                  0)
            << run.err().substr(0, 200);
    }
    std::string huge;
    // Nine bytes are added at a time until the cap is passed, ending at 67108869 bytes, five too
    // many. Every line is short, so only the total size can be at fault.
    for (std::string line = "frames 0\n"; huge.size() <= host::kMaxScriptBytes;) huge += line;
    EXPECT_EQ(run.run(huge), 2);
    EXPECT_NE(run.err().find("is larger than 67108864 bytes"), std::string::npos) << run.err();
}

TEST(Cli, HelpListsTheOptions) {
    ScriptRun run;
    EXPECT_EQ(run.run("", {"--help"}), 0);
    EXPECT_NE(run.out().find("--headless"), std::string::npos) << run.out();
    EXPECT_NE(run.out().find("--record FILE"), std::string::npos) << run.out();
    EXPECT_EQ(run.run("", {"--version"}), 0);
    EXPECT_EQ(run.out(), std::string("zarva ") + ZARVA_VERSION + "\n");
}

TEST(Cli, SameScriptSameDumpBytes) {
    // Different data folders too: the log names the data folder only as $DATA/.
    const std::string script = "seed 3\ntap 160 284\nframes 150\ndump d.json\n";
    ScriptRun a, b;
    ASSERT_EQ(a.run(script), 0) << a.err();
    ASSERT_EQ(b.run(script), 0) << b.err();
    const std::string first = flows::readText(a.dir() / "d.json");
    // Unless the log mentions the data folder, the comparison below would not show that its real
    // path is kept out of the dump.
    EXPECT_NE(first.find("$DATA/"), std::string::npos) << first;
    EXPECT_EQ(first, flows::readText(b.dir() / "d.json"));
    // The frames command accounts for 150 of these, and the other two pass in the lines before it.
    EXPECT_EQ(a.dump("d.json").find("frame")->asInt(), 152);
}

TEST(Cli, PlayWithoutADisplaySaysSoAndPointsAtTheRunner) {
    ScriptRun run;  // only for its folder
    const std::string play = std::string(ZARVA_TEST_DIR) + "/../scripts/play";
    const std::string errFile = (run.dir() / "play.txt").string();
    // This replaces the whole environment, so a display set where the tests run can't reach the
    // script.
    std::vector<std::string> env = {"PATH=/usr/bin:/bin", "DISPLAY=", "WAYLAND_DISPLAY="};
    // Both arrays hold pointers into play and env, so those strings must stay alive and unchanged
    // until the spawn. Each array ends with a null pointer, as posix_spawn requires.
    std::vector<char*> envp, argv = {const_cast<char*>(play.c_str()), nullptr};
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, STDERR_FILENO, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    // posix_spawn returns the error number itself, with 0 for success.
    ASSERT_EQ(posix_spawn(&pid, play.c_str(), &fa, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&fa);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // The exit status means something only after a normal exit, so WIFEXITED is tested first.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
    const std::string said = flows::readText(errFile);
    EXPECT_NE(said.find("no display"), std::string::npos) << said;
    EXPECT_NE(said.find("--headless --script"), std::string::npos) << said;
    // One newline means the user sees a single line of explanation, with no further errors after
    // it.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}
