// The runner's script language: one command a line, parsed up front so a bad line fails before anything runs.
#pragma once

#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/result.h"
#include "host/json.h"

namespace host {

// A dump path: member names and array indexes, e.g. "music.file", "host[0].title", "texts.length".
struct PathStep {
    std::string key;  // empty for an index step
    size_t index = 0;
};
using JsonPath = std::vector<PathStep>;

eng::Result<JsonPath> parsePath(const std::string& text);
// The value at `path`, or nullptr when there is none. "length" on an array or string (with no such member)
// is its size.
const Json* lookup(const Json& root, const JsonPath& path, Json& scratch);

enum class ExpectOp { Eq, Ne, Lt, Le, Gt, Ge, Contains };

// Compares `actual` with `expected`; on failure `why` says how (empty when it simply differs).
bool compare(const Json& actual, ExpectOp op, const Json& expected, std::string& why);

// VALUE of an expect line: JSON (numbers, true, false, null, "quoted") when it reads as JSON, else the text.
Json expectValue(const std::string& text);

struct ScriptCommand {
    enum class Kind {
        Frames,
        Down,
        Move,
        Up,
        Cancel,
        Tap,
        KeyBack,
        KeyConfirm,  // presses the focused button (Return)
        KeyFocus,    // the focus key (Tab)
        KeyDir,
        AppBackground,
        AppForeground,
        HostExit,
        HostReward,
        HostMovieError,
        HostReview,
        HostInstall,
        HostContextLost,
        Lang,
        Clock,
        Seed,
        Dump,
        Shot,
        Expect,
        Quit
    };
    Kind kind;
    int line = 0;        // 1-based, for messages
    long count = 0;      // frames N, host ... N
    float x = 0, y = 0;  // design points
    eng::Direction dir = eng::Direction::None;
    bool on = false;
    double number = 0;  // clock T, seed N
    uint64_t seed = 0;
    std::string text;  // lang, file name, expect path text
    JsonPath path;
    ExpectOp op = ExpectOp::Eq;
    std::string opText;
    Json expected;
};

// Where a script's text comes from, so its errors name the place the user wrote.
struct ScriptSource {
    std::string name;   // a file name, "-" for standard input, or empty
    int firstLine = 1;  // the number of the text's first line (standard input is parsed a line at a time)
};

// Longest line and largest script the runner reads: far beyond any recorded session (a replay of the whole
// game is 200 KB), small enough that a damaged or hostile file costs little memory.
constexpr size_t kMaxScriptLine = 64 * 1024;
constexpr size_t kMaxScriptBytes = 64 * 1024 * 1024;

// Errors read "NAME: line N: reason" for a file, "-:N: reason" for standard input and "line N: reason"
// with no name.
eng::Result<std::vector<ScriptCommand>> parseScript(const std::string& text, const ScriptSource& from = {});

}  // namespace host
