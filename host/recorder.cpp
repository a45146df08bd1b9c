// Session recording in the runner's script language.
#include "host/recorder.h"

#include <charconv>

#include "engine/engine.h"

namespace host {

namespace {
// Gives the shortest text that reads back as the same double. A stream's default six digits would
// turn the clock 1767225600 into 1.76723e+09.
std::string shortest(double v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}
}  // namespace

// After a failed open the file is not open, so at() and finish() do nothing and callers need not
// check again.
bool Recorder::open(const std::string& path, uint64_t seed, double clock, const std::string& lang) {
    out_.open(path, std::ios::binary | std::ios::trunc);
    if (!out_) {
        eng::device().log("record: cannot write " + path);
        return false;
    }
    out_ << "# zarva session; replay with: zarva --headless --script " << path << "\n"
         << "seed " << seed << "\nclock " << shortest(clock) << "\nlang " << lang << "\n";
    out_.flush();
    return true;
}

void Recorder::at(uint64_t step, const std::string& line) {
    if (!out_.is_open()) return;
    // Turns absolute steps into waits: with 100 written, step 130 gives "frames 30". Several
    // inputs on one step share a single wait.
    if (step > written_) {
        out_ << "frames " << (step - written_) << "\n";
        written_ = step;
    }
    out_ << line << "\n";
    // Flushed line by line so that a session that ends abruptly keeps its inputs so far.
    out_.flush();
}

void Recorder::finish(uint64_t step) {
    if (!out_.is_open()) return;
    // Keeps the time that passed after the last input.
    if (step > written_) out_ << "frames " << (step - written_) << "\n";
    written_ = step;
    out_.close();
}

// Formats as float, so 0.1f is written as 0.1 and not with the extra digits of its double value.
std::string Recorder::point(float x, float y) {
    char bx[32], by[32];
    auto rx = std::to_chars(bx, bx + sizeof bx, x);
    auto ry = std::to_chars(by, by + sizeof by, y);
    return std::string(bx, rx.ptr) + " " + std::string(by, ry.ptr);
}

}  // namespace host
