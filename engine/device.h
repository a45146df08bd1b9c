// Device services: language, the message-box hook to the host, log lines, wall clock and random numbers.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <vector>

namespace eng {

class Device {
  public:
    // "ja", "en", ... (two letters). Set from --lang, else from the locale (a phone's host: its BCP-47 tag).
    const std::string& language() const { return language_; }
    void setLanguage(const std::string& lang) { language_ = lang; }
    static std::string languageFromLocale();
    // The language of a locale name, POSIX ("ja_JP.UTF-8") or BCP-47 ("ja-JP"); "en" when it names none.
    static std::string languageFromTag(const std::string& tag);

    // The module's only channel to the host: a command title and its message.
    using MessageBoxHook = std::function<void(const std::string& title, const std::string& message)>;
    void setMessageBoxHook(MessageBoxHook hook) { hook_ = std::move(hook); }
    void messageBox(const std::string& title, const std::string& message);

    // Log lines: kept (the last 200) for dumps, then handed to the host's sink, or written to stderr
    // when no sink is set and not quiet. Thread-safe.
    void log(const std::string& line);
    std::vector<std::string> recentLog() const;
    void setQuiet(bool quiet) { quiet_ = quiet; }
    // Where a host's platform log takes every line (a phone's log, a desktop log file); null: stderr. The
    // sink runs on the thread that logs, outside the log's lock, so it may log itself.
    using LogSink = std::function<void(const std::string& line)>;
    void setLogSink(LogSink sink);

    // Wall clock in seconds. Real time unless fixed; a fixed clock advances only with frames.
    double now() const;
    // now() in whole seconds, held within +-2^53 so any clock (a fixed one can be anything) converts safely.
    int64_t nowSeconds() const;
    void fixClock(double seconds);
    bool clockFixed() const { return clockFixed_; }
    void advanceClock(double seconds);  // called once per frame by the director

    // Random numbers from one seeded generator.
    void seed(uint64_t s) { rng_.seed(s); }
    // Seeded from the wall clock's whole seconds, as a scene or an ad draw starts.
    void seedFromClock() { seed(uint64_t(nowSeconds())); }
    int randInt(int lo, int hi);  // inclusive
    double rand01();

  private:
    std::string language_ = "en";
    MessageBoxHook hook_;
    mutable std::mutex logMu_;
    std::deque<std::string> log_;
    std::shared_ptr<const LogSink>
        sink_;                        // under logMu_; a copy is called, so a new one may be set meanwhile
    std::atomic<bool> quiet_{false};  // set from the host while other threads may log
    bool clockFixed_ = false;
    double clock_ = 0;
    std::mt19937_64 rng_{1};
};

// printf-style helper onto the device log.
void logf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

}  // namespace eng
