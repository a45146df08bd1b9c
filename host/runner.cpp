// Headless runs: engine set-up, script commands, dumps, screenshots and expects.
#include "host/runner.h"

#include <array>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <ostream>
#include <sstream>

#include "engine/app.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/font.h"
#include "engine/gles/headless_gles.h"
#include "engine/http.h"
#include "engine/image.h"
#include "engine/render.h"
#include "engine/touch.h"
#include "host/backends.h"
#include "host/dump.h"
#include "host/launch.h"
#include "host/start_map.h"

namespace host {

namespace {
constexpr int kSurfaceW = 640, kSurfaceH = 1136;  // the phone's drawing surface in pixels
constexpr int kFinger = 0;                        // touch id of the one finger
using Kind = ScriptCommand::Kind;

// One line of `in` without its newline, as std::getline reads it, but never more than one byte over
// kMaxScriptLine: the rest of a longer line is not kept. False at the end of the input.
bool boundedLine(std::istream& in, std::string& line) {
    line.clear();
    std::istream::sentry ok(in, true);
    if (!ok) return false;
    std::streambuf* buf = in.rdbuf();
    for (int c = buf->sbumpc();; c = buf->sbumpc()) {
        if (c == std::char_traits<char>::eof()) {
            in.setstate(std::ios::eofbit);
            return !line.empty();
        }
        if (c == '\n') return true;
        if (line.size() <= kMaxScriptLine) line.push_back(char(c));
    }
}

}  // namespace

Runner::Runner(Options options, NativeEntries entries, std::ostream& err)
    : options_(std::move(options)), err_(err), host_(std::make_unique<HeadlessHost>(std::move(entries))) {
    if (options_.startMap && !options_.dataDir.empty()) {
        // A map maker's start plays on a copy: the save given is never touched.
        if (auto scratch = scratchCopy(options_.dataDir)) {
            tempDataDir_ = *scratch;
            options_.dataDir = *scratch;
        } else {
            startError_ = scratch.error();
            options_.dataDir.clear();
        }
    }
    if (options_.dataDir.empty()) {
        // A run never touches the player's own save unless asked to.
        std::error_code ec;
        const auto tmp = std::filesystem::temp_directory_path(ec);
        std::string tmpl = (tmp / "zarva-run-XXXXXX").string();
        if (!ec && mkdtemp(tmpl.data())) {
            tempDataDir_ = tmpl;
            options_.dataDir = tmpl;
        }
    }
}

Runner::~Runner() {
    // Set only when the constructor made the folder itself, so a folder named in the options is
    // never deleted. The error_code overload keeps a failed removal from throwing out of the
    // destructor.
    if (!tempDataDir_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(tempDataDir_, ec);
    }
}

bool Runner::launch() {
    if (launched_) return startError_.empty();
    launched_ = true;
    host_->attach();
    eng::engine().setFontBackend(textFonts());
    eng::engine().director().setFrameSize({kSurfaceW, kSurfaceH});
    if (networkOn(options_, true)) eng::engine().http().setBackend(network());
    if (options_.renderer == "gl") startGles();
    if (host_->entries().init) host_->entries().init(kSurfaceW, kSurfaceH);
    if (options_.startMap && startError_.empty())
        startError_ = host_->entries().startMap ? host_->entries().startMap(*options_.startMap)
                                                : "this game cannot start on a map";
    if (!startError_.empty()) err_ << "zarva: --start-map: " << startError_ << "\n";
    return startError_.empty();
}

void Runner::startGles() {
    // Made before the game starts, as a phone's surface is: the game's own screenshots come from it too.
    auto gl = headlessGles();
    if (!gl) {
        offscreen_ = std::make_unique<eng::NullRenderBackend>();
        return;
    }
    gles_ = gl.get();
    eng::engine().director().setCaptureBackend(gles_);
    offscreen_ = std::move(gl);
}

void Runner::frames(long n) {
    launch();
    eng::Director& d = eng::engine().director();
    expectDump_.reset();
    for (long i = 0; i < n && !d.ended(); ++i) {
        // The same script against the same server gives the same frames, however long the server took.
        awaitAnswers(options_, true);
        d.step();
        focus_.afterStep();
    }
}

Json Runner::dump() {
    return makeDump(host_->sent(), focus_.dump());
}

int Runner::fail(const ScriptCommand& c, const std::string& why, int code) {
    err_ << options_.script << ":" << c.line << ": " << why << "\n";
    return code;
}

int Runner::runFile() {
    if (options_.script == "-") return runStream(std::cin);
    std::ifstream in(options_.script, std::ios::binary);
    if (!in) {
        err_ << "zarva: cannot read the script " << options_.script << "\n";
        return kScriptError;
    }
    // Read in pieces up to one piece over the cap, so a larger script is refused without being held whole
    // and a small one costs no buffer of the cap's size.
    std::string text;
    std::array<char, 1 << 16> piece;
    while (text.size() <= kMaxScriptBytes) {
        in.read(piece.data(), std::streamsize(piece.size()));
        if (in.gcount() <= 0) break;
        text.append(piece.data(), size_t(in.gcount()));
    }
    if (text.size() > kMaxScriptBytes) {
        err_ << "zarva: the script " << options_.script << " is larger than " << kMaxScriptBytes
             << " bytes\n";
        return kScriptError;
    }
    auto commands = parseScript(text, {options_.script});
    if (!commands) {
        err_ << commands.error() << "\n";
        return kScriptError;
    }
    return run(*commands);
}

// Must run before the first play(), since play() may launch the game and the engine has to be
// configured by then.
bool Runner::begin() {
    if (!options_.dataDir.empty()) {
        configureEngine(options_, true);
        return true;
    }
    // Never fall back to the player's own data folder.
    err_ << "zarva: cannot make a temporary data folder; give one with --data-dir DIR\n";
    return false;
}

int Runner::play(const ScriptCommand& c) {
    // Language, seed and clock at the top of a script hold from the game's very start.
    const bool prologue = c.kind == Kind::Lang || c.kind == Kind::Seed || c.kind == Kind::Clock;
    if (!prologue && !launch()) return kScriptError;
    if (c.kind == Kind::Quit) return kQuit;
    const int code = exec(c);
    // The game ended (its exit, the back key's): it is told once, as the window tells it when it closes.
    if (!endTold_ && eng::engine().director().ended()) {
        endTold_ = true;
        if (eng::AppDelegate* app = eng::appDelegate()) app->onEnd();
    }
    return code;
}

int Runner::run(const std::vector<ScriptCommand>& commands) {
    if (!begin()) return kScriptError;
    for (const auto& c : commands) {
        const int code = play(c);
        if (code == kQuit) break;
        if (code != kOk) return code;
    }
    return launch() ? kOk : kScriptError;
}

int Runner::runStream(std::istream& in) {
    // A program playing the game line by line (a route planner) reads each `dump -` before it sends more.
    if (!begin()) return kScriptError;
    std::string line;
    for (int number = 1; boundedLine(in, line); ++number) {
        if (line.size() > kMaxScriptLine) {
            err_ << options_.script << ":" << number << ": line longer than " << kMaxScriptLine << " bytes\n";
            return kScriptError;
        }
        auto commands = parseScript(line, {options_.script, number});
        if (!commands) {
            err_ << commands.error() << "\n";
            return kScriptError;
        }
        for (const ScriptCommand& c : *commands) {
            const int code = play(c);
            if (code == kQuit) return kOk;
            if (code != kOk) return code;
        }
    }
    return launch() ? kOk : kScriptError;
}

int Runner::exec(const ScriptCommand& c) {
    eng::Engine& e = eng::engine();
    eng::TouchDispatcher& touches = e.touches();
    const NativeEntries& entries = host_->entries();
    auto call = [](const auto& fn, auto... args) {
        if (fn) fn(args...);
    };
    // Checks in a row read one dump: nothing runs between them.
    if (c.kind != Kind::Expect) expectDump_.reset();
    switch (c.kind) {
        case Kind::Frames:
            frames(c.count);
            break;
        case Kind::Down:
            focus_.hide();
            touches.began(kFinger, {c.x, c.y});
            break;
        case Kind::Move:
            touches.moved(kFinger, {c.x, c.y});
            break;
        case Kind::Up:
            touches.ended(kFinger, {c.x, c.y});
            break;
        case Kind::Cancel:
            touches.cancelled(kFinger);
            break;
        case Kind::Tap:
            focus_.hide();
            touches.began(kFinger, {c.x, c.y});
            frames(1);
            touches.ended(kFinger, {c.x, c.y});
            frames(1);
            break;
        case Kind::KeyBack:
            e.director().backKey();
            break;
        case Kind::KeyDir:
            if (!(c.on && focus_.direction(c.dir))) e.input.setHeld(c.dir, c.on);
            break;
        case Kind::KeyConfirm:
            focus_.confirm();
            break;
        case Kind::KeyFocus:
            focus_.focusKey();
            break;
        case Kind::AppBackground:
        case Kind::AppForeground:
            if (eng::AppDelegate* app = eng::appDelegate()) {
                c.kind == Kind::AppBackground ? app->onBackground() : app->onForeground();
            } else {
                e.device.log("app: no application to tell");
            }
            break;
        case Kind::HostExit:
            call(entries.exitGame);
            break;
        case Kind::HostReward:
            call(entries.takeReword);
            break;
        case Kind::HostMovieError:
            call(entries.setMovieError, static_cast<int>(c.count));
            break;
        case Kind::HostReview:
            call(entries.jniSetReviewCnt, static_cast<int>(c.count));
            break;
        case Kind::HostInstall:
            host_->setInstallAnswer(static_cast<int>(c.count));
            break;
        case Kind::HostContextLost:
            // As a phone's host re-creates its surface: a new context, then the start entry again.
            if (gles_) gles_->loseContext();
            call(entries.init, kSurfaceW, kSurfaceH);
            break;
        case Kind::Lang:
            e.device.setLanguage(c.text);
            break;
        case Kind::Clock:
            e.device.fixClock(c.number);
            break;
        case Kind::Seed:
            e.device.seed(c.seed);
            break;
        case Kind::Dump: {
            if (c.text == "-") {
                std::cout << dump().write() << std::flush;
                break;
            }
            std::ofstream out(c.text, std::ios::binary | std::ios::trunc);
            out << dump().write();
            if (!out.flush()) return fail(c, "cannot write the dump " + c.text, kScriptError);
            break;
        }
        case Kind::Shot: {
            if (!offscreen_) offscreen_ = offscreenRenderer(kSurfaceW, kSurfaceH);
            // The focus highlight too, as the window draws it once a key has been used.
            FocusRenderer withFocus(*offscreen_, focus_);
            e.director().render(withFocus);
            eng::Image img;
            if (!offscreen_->readPixels(img))
                return fail(c, "the off-screen renderer gave no picture (see the log)", kScriptError);
            if (auto st = eng::savePng(img, c.text); !st) return fail(c, st.error, kScriptError);
            break;
        }
        case Kind::Expect: {
            Json scratch;
            if (!expectDump_) expectDump_ = dump();
            const Json* actual = lookup(*expectDump_, c.path, scratch);
            std::string why;
            if (!actual) {
                return fail(c,
                            "expect " + c.text + " " + c.opText + " " + c.expected.writeCompact() +
                                ": no such value in the dump",
                            kExpectFailed);
            }
            if (!compare(*actual, c.op, c.expected, why)) {
                return fail(c,
                            "expect " + c.text + " " + c.opText + " " + c.expected.writeCompact() +
                                " failed: actual " + actual->writeCompact() +
                                (why.empty() ? "" : " (" + why + ")"),
                            kExpectFailed);
            }
            break;
        }
        case Kind::Quit:
            break;
    }
    return kOk;
}

}  // namespace host
