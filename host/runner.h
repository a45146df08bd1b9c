// The headless runner: plays a script against the real game with no window and reports dumps and expects.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/focus.h"
#include "host/host_channel.h"
#include "host/json.h"
#include "host/options.h"
#include "host/script.h"

namespace eng {
class HeadlessGles;
class RenderBackend;
}  // namespace eng

namespace host {

class Runner {
  public:
    // Exit codes of a run.
    static constexpr int kOk = 0, kExpectFailed = 1, kScriptError = 2;

    Runner(Options options, NativeEntries entries, std::ostream& err);
    ~Runner();

    // Reads and plays the script file of the options; "-" plays standard input as its lines arrive.
    int runFile();
    int run(const std::vector<ScriptCommand>& commands);

    // The state as the dump command writes it.
    Json dump();
    // Runs `n` host steps (the director does nothing while it is stopped).
    void frames(long n);

  private:
    static constexpr int kQuit = -1;  // play() after a quit line

    bool begin();  // engine set-up; false (and a message) without a data folder
    int play(const ScriptCommand& c);
    int runStream(std::istream& in);
    bool launch();     // false (and one line) when --start-map cannot start
    void startGles();  // --renderer gl: the off-screen GL ES backend, or the null one (logged, alerted)
    int exec(const ScriptCommand& c);  // kOk, or the exit code to stop with
    int fail(const ScriptCommand& c, const std::string& why, int code);

    Options options_;
    std::ostream& err_;
    std::unique_ptr<HeadlessHost> host_;
    std::unique_ptr<eng::RenderBackend> offscreen_;  // made at the first shot, or at launch for GL ES
    eng::HeadlessGles* gles_ = nullptr;              // offscreen_ when it is GL ES
    Focus focus_;                                    // `key confirm`, `key focus` and the arrows' moves
    std::filesystem::path tempDataDir_;              // a fresh data folder when none was given, removed after
    bool launched_ = false;
    std::string startError_;          // why --start-map cannot start
    std::optional<Json> expectDump_;  // what the last expect read, while nothing has happened since
    bool endTold_ = false;            // the app was told the game ended
};

}  // namespace host
