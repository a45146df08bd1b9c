// Script parsing, dump paths and the expect comparisons.
#include "host/script.h"

#include <algorithm>
#include <charconv>
#include <sstream>

namespace host {

// Walks the text left to right, one step per turn: "nodes[3].name" gives the name "nodes", the
// index 3, then the name "name". An index step keeps an empty key, and lookup tells the two kinds
// of step apart by that alone, so an empty name must never get into the path.
eng::Result<JsonPath> parsePath(const std::string& text) {
    using R = eng::Result<JsonPath>;
    JsonPath path;
    size_t i = 0;
    if (text.empty()) return R::fail("empty path");
    while (i < text.size()) {
        if (text[i] == '[') {
            size_t close = text.find(']', i);
            if (close == std::string::npos) return R::fail("missing ']' in '" + text + "'");
            std::string digits = text.substr(i + 1, close - i - 1);
            PathStep s;
            auto r = std::from_chars(digits.data(), digits.data() + digits.size(), s.index);
            // The whole text between the brackets has to be the number: "[]", "[1x]" and a value
            // too big for the index type are all refused rather than cut short.
            if (digits.empty() || r.ec != std::errc() || r.ptr != digits.data() + digits.size())
                return R::fail("bad index '[" + digits + "]' in '" + text + "'");
            path.push_back(s);
            i = close + 1;
            // A dot after an index is optional here, since "[1][2]" has none, but once written it
            // must be followed by something.
            if (i < text.size() && text[i] == '.') {
                ++i;
                if (i == text.size()) return R::fail("path ends in '.': '" + text + "'");
            }
            continue;
        }
        size_t end = text.find_first_of(".[", i);
        if (end == std::string::npos) end = text.size();
        // Catches a leading dot and a doubled one: in "a..b" the first dot is consumed below, so
        // the next turn starts on the second and finds a name of no length.
        if (end == i) return R::fail("empty name in '" + text + "'");
        path.push_back({text.substr(i, end - i), 0});
        i = end;
        if (i < text.size() && text[i] == '.') {
            ++i;
            if (i == text.size()) return R::fail("path ends in '.': '" + text + "'");
        }
    }
    return path;
}

// The result points into `root`, or at `scratch` for a computed length, so both must outlive its
// use and `root` must not change meanwhile. An empty path gives the root itself; a step that does
// not fit gives null, which the runner reports apart from a failed comparison.
const Json* lookup(const Json& root, const JsonPath& path, Json& scratch) {
    const Json* at = &root;
    for (size_t k = 0; k < path.size(); ++k) {
        const PathStep& s = path[k];
        if (s.key.empty()) {
            if (!at->isArray() || s.index >= at->items().size()) return nullptr;
            at = &at->items()[s.index];
        } else if (const Json* m = at->isObject() ? at->find(s.key) : nullptr) {
            // Reached only when no real member matched, so an object's own "length" member wins.
            // The computed one works only as the last step, on an array (its items) or a string
            // (its bytes); an object without such a member gives null.
            at = m;
        } else if (s.key == "length" && k + 1 == path.size() && (at->isArray() || at->isString())) {
            scratch = Json(static_cast<int64_t>(at->isArray() ? at->items().size() : at->asString().size()));
            return &scratch;
        } else {
            return nullptr;
        }
    }
    return at;
}

namespace {

// "Contains": a string holds the text; an array or object holds, anywhere inside, a matching value.
bool containsValue(const Json& actual, const Json& expected) {
    if (actual.isString()) {
        // A value that is not a string must equal the whole text: `~ 5` matches "5" but not "15".
        // Written as `~ "5"` it is a string, is searched for, and matches both.
        return expected.isString() ? actual.asString().find(expected.asString()) != std::string::npos
                                   : actual.asString() == expected.writeCompact();
    }
    // Goes down through nested arrays and objects and stops at the first match; an empty one holds
    // nothing and gives false.
    if (actual.isArray()) {
        for (const Json& j : actual.items()) {
            if (containsValue(j, expected)) return true;
        }
        return false;
    }
    // Only the members' values are searched, so a key's name never matches.
    if (actual.isObject()) {
        for (const auto& m : actual.members()) {
            if (containsValue(m.second, expected)) return true;
        }
        return false;
    }
    // Numbers, booleans and null have no inside, so here "contains" means equal.
    return actual == expected;
}

}  // namespace

// `why` is filled in only when an ordering is asked of something other than two numbers; an
// ordinary mismatch leaves it as it was, and the runner then prints just the actual value.
bool compare(const Json& actual, ExpectOp op, const Json& expected, std::string& why) {
    switch (op) {
        case ExpectOp::Eq:
            return actual == expected;
        case ExpectOp::Ne:
            return !(actual == expected);
        case ExpectOp::Contains:
            return containsValue(actual, expected);
        default:
            break;
    }
    if (!actual.isNumber() || !expected.isNumber()) {
        why = "ordering needs two numbers";
        return false;
    }
    double a = actual.asReal(), e = expected.asReal();
    // Two integers skip the doubles: 9007199254740992 and 9007199254740993 become the same double,
    // so `<` between them would come out false.
    if (actual.type() == Json::Type::Int && expected.type() == Json::Type::Int) {
        int64_t ai = actual.asInt(), ei = expected.asInt();  // exact for large frame counts
        switch (op) {
            case ExpectOp::Lt:
                return ai < ei;
            case ExpectOp::Le:
                return ai <= ei;
            case ExpectOp::Gt:
                return ai > ei;
            // Eq, Ne and Contains have returned by now, so what is left for the default is Ge; an
            // operator added to the enum would land here too unless handled above.
            default:
                return ai >= ei;
        }
    }
    switch (op) {
        case ExpectOp::Lt:
            return a < e;
        case ExpectOp::Le:
            return a <= e;
        case ExpectOp::Gt:
            return a > e;
        default:
            return a >= e;
    }
}

// Lets a script leave out the quotes: 5 is a number, true a boolean, and a bare word that is no
// JSON becomes a string. Arrays and objects are kept as their text, so `[1]` is the string "[1]"
// and is not compared as an array.
Json expectValue(const std::string& text) {
    auto parsed = parseJson(text);
    if (parsed && !parsed->isArray() && !parsed->isObject()) return *parsed;
    return Json(text);
}

namespace {

using Kind = ScriptCommand::Kind;

// State shared by the lines of one parse. `from` is only a reference, so the source must live
// until parseScript returns.
struct Parser {
    const ScriptSource& from;
    int line;
    std::vector<std::string> words;

    eng::Result<std::vector<ScriptCommand>> fail(const std::string& why) const {
        const std::string n = std::to_string(line);
        const std::string where = from.name == "-"    ? "-:" + n
                                  : from.name.empty() ? "line " + n
                                                      : from.name + ": line " + n;
        return eng::Result<std::vector<ScriptCommand>>::fail(where + ": " + why);
    }
};

// True only when the entire word is the number, so "12x", "+5" and out-of-range values fail. On
// "12x" `out` has already been set to 12, so callers must not use it after false.
template <class T>
bool number(const std::string& s, T& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Splits off the first `n` words and returns what follows them, trimmed.
std::string afterWords(const std::string& line, int n) {
    // Works on the raw line rather than the split words, so spacing inside the rest survives: two
    // spaces within a file name or an expected text stay two.
    size_t i = 0;
    for (int k = 0; k < n; ++k) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    }
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    size_t end = line.size();
    while (end > i && (line[end - 1] == ' ' || line[end - 1] == '\t')) --end;
    return line.substr(i, end - i);
}

struct OpName {
    const char* text;
    ExpectOp op;
};
// Compared as whole words, so "<" cannot take the place of "<=" and the order of rows does not
// matter.
constexpr OpName kOps[] = {{"==", ExpectOp::Eq},     {"!=", ExpectOp::Ne}, {"<", ExpectOp::Lt},
                           {"<=", ExpectOp::Le},     {">", ExpectOp::Gt},  {">=", ExpectOp::Ge},
                           {"~", ExpectOp::Contains}};

struct DirName {
    const char* text;
    eng::Direction dir;
};
constexpr DirName kDirs[] = {{"up", eng::Direction::Up},
                             {"down", eng::Direction::Down},
                             {"left", eng::Direction::Left},
                             {"right", eng::Direction::Right}};

// Commands of the form "host WORD [N]".
struct HostName {
    const char* text;
    Kind kind;
    bool takesNumber;
};
// The last column decides whether parseScript demands a number after the word or refuses anything
// there.
constexpr HostName kHost[] = {{"exit", Kind::HostExit, false},
                              {"reward", Kind::HostReward, false},
                              {"movie-error", Kind::HostMovieError, true},
                              {"review", Kind::HostReview, true},
                              {"install", Kind::HostInstall, true},
                              {"context-lost", Kind::HostContextLost, false}};

}  // namespace

// The first bad line fails the whole text and drops the commands before it, so a script file with
// a mistake near its end plays nothing. The runner's stream mode passes one line at a time with
// its number as `firstLine`, so there the earlier lines have already been played.
eng::Result<std::vector<ScriptCommand>> parseScript(const std::string& text, const ScriptSource& from) {
    std::vector<ScriptCommand> out;
    std::istringstream in(text);
    std::string raw;
    // One below the first line because the loop counts up before it uses the number.
    Parser p{from, from.firstLine - 1, {}};
    while (std::getline(in, raw)) {
        ++p.line;
        if (raw.size() > kMaxScriptLine)
            return p.fail("line longer than " + std::to_string(kMaxScriptLine) + " bytes");
        // Editors may add a BOM.
        if (p.line == from.firstLine && raw.rfind("\xEF\xBB\xBF", 0) == 0) raw.erase(0, 3);
        // Splitting into words would skip the carriage return anyway, but afterWords trims only
        // spaces and tabs, so a file name would otherwise end in it.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        std::istringstream ws(raw);
        p.words.clear();
        for (std::string w; ws >> w;) p.words.push_back(w);
        // Only a '#' that starts the first word makes a comment; further along it belongs to the
        // arguments.
        if (p.words.empty() || p.words[0][0] == '#') continue;
        const auto& w = p.words;
        const std::string& cmd = w[0];
        ScriptCommand c{};
        c.line = p.line;
        // Counts the words after the command itself, so argc(0) means the command stands alone.
        auto argc = [&](size_t n) { return w.size() == n + 1; };
        auto point = [&]() { return argc(2) && number(w[1], c.x) && number(w[2], c.y); };

        if (cmd == "frames") {
            c.kind = Kind::Frames;
            if (!argc(1) || !number(w[1], c.count) || c.count < 0)
                return p.fail("frames needs a count (0 or more)");
        } else if (cmd == "down" || cmd == "move" || cmd == "up" || cmd == "tap") {
            c.kind = cmd == "down"   ? Kind::Down
                     : cmd == "move" ? Kind::Move
                     : cmd == "up"   ? Kind::Up
                                     : Kind::Tap;
            if (!point()) return p.fail(cmd + " needs X Y in design points");
        } else if (cmd == "cancel") {
            c.kind = Kind::Cancel;
            if (!argc(0)) return p.fail("cancel takes nothing");
        } else if (cmd == "key") {
            if (argc(1) && w[1] == "back") {
                c.kind = Kind::KeyBack;
            } else if (argc(1) && w[1] == "confirm") {
                c.kind = Kind::KeyConfirm;
            } else if (argc(1) && w[1] == "focus") {
                c.kind = Kind::KeyFocus;
            } else {
                // Whatever is not exactly one of the single-word forms lands here, so "key back
                // on" is refused as an unknown direction.
                c.kind = Kind::KeyDir;
                bool found = false;
                for (const auto& d : kDirs) {
                    if (w.size() > 1 && w[1] == d.text) {
                        c.dir = d.dir;
                        found = true;
                    }
                }
                if (!found || !argc(2) || (w[2] != "on" && w[2] != "off"))
                    return p.fail("key needs back, confirm, focus, or up|down|left|right then on|off");
                // A press and its release are separate lines, and a direction can stay held over
                // the frames between them.
                c.on = w[2] == "on";
            }
        } else if (cmd == "app") {
            if (!argc(1) || (w[1] != "background" && w[1] != "foreground"))
                return p.fail("app needs background or foreground");
            c.kind = w[1] == "background" ? Kind::AppBackground : Kind::AppForeground;
        } else if (cmd == "host") {
            const HostName* h = nullptr;
            for (const auto& row : kHost) {
                if (w.size() > 1 && w[1] == row.text) h = &row;
            }
            if (!h)
                return p.fail("host needs exit, reward, movie-error N, review N, install N or context-lost");
            c.kind = h->kind;
            if (h->takesNumber) {
                // Read as an int, not straight into `count`, because the runner casts it back to
                // int: a number that would not fit is refused here. Negative ones are accepted.
                int n;
                if (!argc(2) || !number(w[2], n))
                    return p.fail(std::string("host ") + h->text + " needs a whole number");
                c.count = n;
            } else if (!argc(1)) {
                return p.fail(std::string("host ") + h->text + " takes nothing more");
            }
        } else if (cmd == "lang") {
            c.kind = Kind::Lang;
            // Any language code a locale can give (a recorded session keeps the device's own); only ja is
            // Japanese to the game.
            const bool code =
                argc(1) && w[1].size() >= 2 && w[1].size() <= 3 &&
                std::all_of(w[1].begin(), w[1].end(), [](char ch) { return ch >= 'a' && ch <= 'z'; });
            if (!code) return p.fail("lang needs ja, en or another two-letter language code");
            c.text = w[1];
        } else if (cmd == "clock") {
            c.kind = Kind::Clock;
            if (!argc(1) || !number(w[1], c.number) || c.number < 0)
                return p.fail("clock needs seconds (0 or more)");
        } else if (cmd == "seed") {
            c.kind = Kind::Seed;
            if (!argc(1) || !number(w[1], c.seed)) return p.fail("seed needs a whole number");
        } else if (cmd == "dump" || cmd == "shot") {
            c.kind = cmd == "dump" ? Kind::Dump : Kind::Shot;
            // Taken from the raw line so that a file name may contain spaces. A dump to "-" is
            // written to standard output by the runner.
            c.text = afterWords(raw, 1);
            if (c.text.empty()) return p.fail(cmd + " needs a file name");
        } else if (cmd == "expect") {
            c.kind = Kind::Expect;
            // Must come before the path and operator are read, as it guarantees that w[1] and w[2]
            // exist and that the value is not empty.
            if (w.size() < 4) return p.fail("expect needs PATH OP VALUE");
            auto path = parsePath(w[1]);
            if (!path) return p.fail("expect: " + path.error());
            // Parsing the path now reports a malformed one before its command runs; the text as
            // written is kept beside it for the failure message.
            c.path = *path;
            c.text = w[1];
            bool found = false;
            for (const auto& o : kOps) {
                if (w[2] == o.text) {
                    c.op = o.op;
                    found = true;
                }
            }
            if (!found) return p.fail("expect: unknown operator '" + w[2] + "' (== != < <= > >= ~)");
            c.opText = w[2];
            // Everything after the operator is the value, so `expect title == New Game` compares
            // with "New Game" without quotes.
            c.expected = expectValue(afterWords(raw, 3));
        } else if (cmd == "quit") {
            c.kind = Kind::Quit;
            if (!argc(0)) return p.fail("quit takes nothing");
        } else {
            return p.fail("unknown command '" + cmd + "'");
        }
        out.push_back(std::move(c));
    }
    // Text with only blank lines and comments gives an empty list, which is a success: the runner
    // still launches the game for it.
    return out;
}

}  // namespace host
