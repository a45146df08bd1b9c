// Command-line parsing: a table of options, values checked as they are read.
#include "host/options.h"

#include <charconv>
#include <functional>

#include "platform/MakerServer.h"

namespace host {

namespace {

using Setter = std::function<std::string(Options&, const std::string&)>;  // "" or what is wrong

// One row serves both parseOptions and helpText, so an option added to the table is parsed and
// listed at once. A flag's setter is handed an empty string, which it ignores.
struct OptionRow {
    const char* name;
    const char* value;  // nullptr: a flag without a value
    const char* help;
    Setter set;
};

// Compares whole strings, case included, and leaves `out` alone when nothing matches. The message
// lists the choices in the order given: "fr" against ja and en gives "must be ja|en".
std::string oneOf(const std::string& v, std::initializer_list<const char*> allowed, std::string& out) {
    for (const char* a : allowed) {
        if (v == a) {
            out = v;
            return "";
        }
    }
    std::string list;
    for (const char* a : allowed) list += (list.empty() ? "" : "|") + std::string(a);
    return "must be " + list;
}

// The number must fill the whole string: for "8x" from_chars reads 8 but stops at the x, so the
// result is false. `out` has been written by then, which is why callers parse into a local and
// copy it into Options only on success.
template <class T>
bool parseNumber(const std::string& v, T& out) {
    auto r = std::from_chars(v.data(), v.data() + v.size(), out);
    return !v.empty() && r.ec == std::errc() && r.ptr == v.data() + v.size();
}

// Checks only that something was given, as "--out=" would hand over an empty string; whether the
// path exists is not looked at here.
std::string needPath(const std::string& v, std::string& out) {
    if (v.empty()) return "needs a path";
    out = v;
    return "";
}

// Built on the first call and kept for the whole run, so parseOptions may hold a pointer to a row.
// The order here is the order of the help text.
const std::vector<OptionRow>& table() {
    static const std::vector<OptionRow> rows = {
        {"--data-dir", "DIR", "writable directory for the save, settings and shares",
         [](Options& o, const std::string& v) { return needPath(v, o.dataDir); }},
        {"--lang", "ja|en", "device language (default: from the locale)",
         [](Options& o, const std::string& v) {
             return oneOf(v, {"ja", "en"}, o.lang);
         }},
        {"--resources", "DIR|FILE.zip",
         "resource root (a folder, or a zip read in place) searched before the shipped content",
         [](Options& o, const std::string& v) { return needPath(v, o.resources); }},
        {"--maker-server", "URL", "the maker's server of the house ad and pages (http(s):// or file:///)",
         [](Options& o, const std::string& v) -> std::string {
             if (!MakerServer::isServerAddress(v)) return "must be an http(s):// or file:/// address";
             o.makerServer = v;
             return "";
         }},
        {"--fullscreen", nullptr, "start in full screen",
         [](Options& o, const std::string&) { return (o.fullscreen = true, ""); }},
        {"--integer-scale", nullptr, "scale the game by whole pixels only (sharper, wider bars)",
         [](Options& o, const std::string&) { return (o.integerScale = true, ""); }},
        {"--scale", "N", "window of N times the design size (1..8)",
         [](Options& o, const std::string& v) -> std::string {
             int n;
             // The tests run left to right, so n is read only after it has been parsed. 0 is
             // refused because Options keeps it for "no scale given".
             if (!parseNumber(v, n) || n < 1 || n > 8) return "must be a whole number from 1 to 8";
             o.scale = n;
             return "";
         }},
        {"--renderer", "soft|gl",
         "draw with our software rasteriser or with GL ES 2 (default: the window's SDL renderer; headless: "
         "soft)",
         [](Options& o, const std::string& v) {
             return oneOf(v, {"soft", "gl"}, o.renderer);
         }},
        {"--mute", nullptr, "no sound", [](Options& o, const std::string&) { return (o.mute = true, ""); }},
        {"--host-video", "ok|fail", "whether simulated rewarded videos play or fail",
         [](Options& o, const std::string& v) {
             // Goes through a local because Options stores a bool, not the word. A value other
             // than ok or fail leaves s empty, and the returned error then ends the parsing.
             std::string s;
             std::string err = oneOf(v, {"ok", "fail"}, s);
             o.videoFails = s == "fail";
             return err;
         }},
        {"--record", "FILE", "write the window session as a script for --headless --script",
         [](Options& o, const std::string& v) { return needPath(v, o.record); }},
        {"--headless", nullptr, "no window: run --script with off-screen drawing",
         [](Options& o, const std::string&) { return (o.headless = true, ""); }},
        {"--script", "FILE", "the script the headless runner plays",
         [](Options& o, const std::string& v) { return needPath(v, o.script); }},
        {"--seed", "N", "random seed",
         [](Options& o, const std::string& v) -> std::string {
             uint64_t n;
             // With an unsigned target from_chars takes no minus sign, so "-1" is refused, as is a
             // number too large for 64 bits.
             if (!parseNumber(v, n)) return "must be a whole number";
             o.seed = n;
             return "";
         }},
        {"--clock", "T", "fixed wall clock in seconds; it then advances only with the frames",
         [](Options& o, const std::string& v) -> std::string {
             double t;
             if (!parseNumber(v, t) || t < 0) return "must be a number of seconds, 0 or more";
             o.clock = t;
             return "";
         }},
        {"--check-maps", nullptr, "check every map of the resources and exit",
         [](Options& o, const std::string&) { return (o.checkMaps = true, ""); }},
        {"--map-kinds", nullptr, "print every kind a map may place, with its properties, as JSON, and exit",
         [](Options& o, const std::string&) { return (o.mapKinds = true, ""); }},
        {"--render-map", "MAP", "draw every visible tile layer of MAP into --out and exit",
         [](Options& o, const std::string& v) { return needPath(v, o.renderMap); }},
        {"--out", "PNG", "the picture --render-map writes",
         [](Options& o, const std::string& v) { return needPath(v, o.renderOut); }},
        {"--hide-layer", "NAME", "a layer --render-map leaves out (repeatable)",
         [](Options& o, const std::string& v) -> std::string {
             if (v.empty()) return "needs a layer name";
             // Appends where the other options overwrite, so each use adds one more layer to leave
             // out.
             o.hideLayers.push_back(v);
             return "";
         }},
        {"--start-map", "CODE[:ENTRY]",
         "start on map CODE at entry ENTRY (default: its first) with the save's progress, played on a "
         "scratch "
         "copy of the save",
         [](Options& o, const std::string& v) -> std::string {
             auto s = parseMapStart(v);
             // The parser's own words become the setter's error, so they end up after the option's
             // name and value in the line parseOptions builds.
             if (!s) return s.error();
             o.startMap = *s;
             return "";
         }},
        {"--free", nullptr, "with --start-map: free-mode rules",
         [](Options& o, const std::string&) { return (o.freeRules = true, ""); }},
        {"--version", nullptr, "print the version and exit",
         [](Options& o, const std::string&) { return (o.version = true, ""); }},
        {"--help", nullptr, "this list (-h; --version: -v)",
         [](Options& o, const std::string&) { return (o.help = true, ""); }},
    };
    return rows;
}

eng::Result<Options> bad(const std::string& why) {
    return eng::Result<Options>::fail("zarva: " + why);
}

}  // namespace

// Works in two passes: the loop matches each argument to a row and lets its setter store the
// value, then the checks after it judge combinations, which can't be done earlier because options
// may come in any order. The first fault ends the parsing. An option given twice keeps its last
// value, save for the repeatable one.
eng::Result<Options> parseOptions(const std::vector<std::string>& args) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        // The short forms are swapped for the long ones before the lookup, so the table needs no
        // rows for them. Only the exact "-h" and "-v" count.
        std::string arg = args[i] == "-h" ? "--help" : args[i] == "-v" ? "--version" : args[i];
        std::string inlineValue;
        bool hasInline = false;
        // Cuts at the first "=" only, so a value may hold more of them: "--out=a=b.png" becomes
        // "--out" with the value "a=b.png". An argument without the leading "--" is left whole.
        if (size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = arg.substr(eq + 1);
            arg.resize(eq);
            hasInline = true;
        }
        const OptionRow* row = nullptr;
        for (const auto& r : table()) {
            if (arg == r.name) row = &r;
        }
        // Quotes args[i] rather than arg, so the user sees the argument as typed, with its "="
        // part.
        if (!row) return bad("unknown option '" + args[i] + "' (try --help)");
        std::string value;
        if (row->value) {
            if (hasInline) {
                // An empty inline value counts as given and goes to the setter, which decides
                // whether to refuse it.
                value = inlineValue;
            } else if (i + 1 < args.size()) {
                // Moves i past the value so that the loop doesn't read it as an option. It is
                // taken as it stands, even when it begins with "--".
                value = args[++i];
            } else {
                return bad(arg + " needs a value (" + row->value + ")");
            }
        } else if (hasInline) {
            return bad(arg + " takes no value");
        }
        if (std::string err = row->set(o, value); !err.empty()) {
            return bad(arg + " '" + value + "' " + err);
        }
    }
    // Asking for help or the version skips the combination checks, so "--headless --help" is
    // accepted without a script. Unknown options and bad values have already failed in the loop.
    if (o.help || o.version) return o;
    if (o.headless && o.script.empty()) return bad("--headless needs --script FILE");
    if (!o.headless && !o.script.empty()) return bad("--script runs only with --headless");
    // Unequal emptiness means that exactly one of the two was given; both or neither pass.
    if (o.renderMap.empty() != o.renderOut.empty()) return bad("--render-map and --out go together");
    if (o.renderMap.empty() && !o.hideLayers.empty()) return bad("--hide-layer works only with --render-map");
    if (o.headless && !o.record.empty()) return bad("--record records a window session; drop --headless");
    if (o.freeRules && !o.startMap) return bad("--free works only with --start-map CODE[:ENTRY]");
    // Copied only now, after the loop, so that --free works on either side of --start-map.
    if (o.startMap) o.startMap->free = o.freeRules;
    return o;
}

std::string helpText() {
    std::string out =
        "Usage: zarva [options]            play in a window\n"
        "       zarva --headless --script FILE [options]   run a script with no window\n"
        "       zarva --check-maps [--resources DIR]       check the maps and exit\n"
        "       zarva --render-map MAP --out PNG [--hide-layer NAME]...   draw a map and exit\n\nOptions:\n";
    for (const auto& r : table()) {
        std::string left = std::string("  ") + r.name + (r.value ? std::string(" ") + r.value : "");
        // Pads the left column to 24 characters so that the descriptions line up. The size test
        // matters because resize would cut a longer entry: "  --resources DIR|FILE.zip" is 26
        // characters, stays whole and pushes its description to the right.
        if (left.size() < 24) left.resize(24, ' ');
        out += left + " " + r.help + "\n";
    }
    return out;
}

}  // namespace host
