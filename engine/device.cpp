// Device services: locale language, the message-box hook, the log ring, the clock and the random generator.
#include "engine/device.h"

#include <chrono>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "engine/engine.h"

namespace eng {

namespace {
constexpr size_t kLogKeep = 200;  // lines kept for dumps
}

// The first of the three that is set and not empty decides alone, even if it names no language:
// LC_ALL=C with LANG=fr_FR gives "en", not "fr".
std::string Device::languageFromLocale() {
    // The same precedence the C library uses for message catalogues.
    const char* value = nullptr;
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (v && v[0]) {
            value = v;
            break;
        }
    }
    return value ? languageFromTag(value) : "en";
}

std::string Device::languageFromTag(const std::string& tag) {
    std::string lang;
    for (char c : tag) {
        // Only the part before the first separator counts, so "pt_BR.UTF-8" gives "pt".
        if (c == '_' || c == '-' || c == '.' || c == '@') break;
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c < 'a' || c > 'z') return "en";
        lang += c;
    }
    // "C" and "POSIX" name no language; real codes have two or three letters.
    if (lang.size() < 2 || lang.size() > 3 || lang == "posix") return "en";
    return lang;
}

void Device::messageBox(const std::string& title, const std::string& message) {
    if (hook_) {
        hook_(title, message);
    } else {
        log("messageBox (no host): " + title + ": " + message);
    }
}

void Device::log(const std::string& line) {
    std::shared_ptr<const LogSink> sink;
    {
        std::lock_guard<std::mutex> g(logMu_);
        log_.push_back(line);
        while (log_.size() > kLogKeep) log_.pop_front();
        // The shared copy keeps the sink alive if another thread replaces it meanwhile. It is
        // called after the lock is released, so a sink may itself log, read the ring or set
        // another sink without deadlocking on logMu_.
        sink = sink_;
        if (!sink && !quiet_) std::fprintf(stderr, "%s\n", line.c_str());
    }
    if (sink) (*sink)(line);
}

void Device::setLogSink(LogSink sink) {
    std::lock_guard<std::mutex> g(logMu_);
    // An empty function is stored as null, which sends log() back to stderr unless quiet_ is set.
    sink_ = sink ? std::make_shared<const LogSink>(std::move(sink)) : nullptr;
}

std::vector<std::string> Device::recentLog() const {
    std::lock_guard<std::mutex> g(logMu_);
    return {log_.begin(), log_.end()};
}

double Device::now() const {
    if (clockFixed_) return clock_;
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

int64_t Device::nowSeconds() const {
    constexpr double kLimit = 9007199254740992.0;  // 2^53: whole numbers up to here are exact doubles
    const double t = now();
    if (t >= kLimit) return int64_t(kLimit);
    if (!(t > -kLimit)) return -int64_t(kLimit);  // a NaN too
    // Floor rather than a plain cast, which rounds towards zero: -0.5 becomes -1, so seconds keep
    // equal length across zero.
    return int64_t(std::floor(t));
}

void Device::fixClock(double seconds) {
    clockFixed_ = true;
    clock_ = seconds;
}

void Device::advanceClock(double seconds) {
    if (clockFixed_) clock_ += seconds;
}

int Device::randInt(int lo, int hi) {
    // The distribution requires lo <= hi. Both ends can come up: randInt(6, 1) draws from 1 to 6.
    if (lo > hi) std::swap(lo, hi);
    return std::uniform_int_distribution<int>(lo, hi)(rng_);
}

double Device::rand01() {
    return std::uniform_real_distribution<double>(0.0, 1.0)(rng_);
}

void logf(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    va_list again;
    // The measuring pass uses up `ap`, so the writing pass needs its own copy, taken before it.
    va_copy(again, ap);
    int n = std::vsnprintf(nullptr, 0, fmt, ap);
    va_end(ap);
    std::string line(n > 0 ? static_cast<size_t>(n) : 0, '\0');
    // The count leaves out the terminating NUL, hence the + 1: it lands on the string's own
    // terminator. If formatting fails, n is negative and an empty line is logged.
    if (n > 0) std::vsnprintf(line.data(), line.size() + 1, fmt, again);
    va_end(again);
    device().log(line);
}

}  // namespace eng
