// Writes a window session as a runner script: the seed, clock and language first, then every input at its
// frame.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>

namespace host {

class Recorder {
  public:
    // False (and one log line) when the file cannot be written.
    bool open(const std::string& path, uint64_t seed, double clock, const std::string& lang);
    // `line` happened after `step` host steps; "frames N" lines fill the gaps. Flushed at once, so a crash
    // still leaves a script that replays up to it.
    void at(uint64_t step, const std::string& line);
    // The session ended after `step` steps.
    void finish(uint64_t step);

    // Design points written so that reading them back gives the same float.
    static std::string point(float x, float y);

  private:
    std::ofstream out_;
    uint64_t written_ = 0;  // steps already covered by frames lines
};

}  // namespace host
