// Flow-test helper: runs the zarva executable headless on a script in a fresh folder and reads its dumps
// back.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/json.h"

extern char** environ;

namespace flows {

// The title's Start button, tapped at its centre in design points (from the layout and its picture size).
inline const std::string kTapStart = "tap 160 153\n";

inline std::string readText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The strings of the dump's array `member` ("texts", "layers"); none when the dump has no such member.
inline std::vector<std::string> strings(const host::Json& dump, const char* member) {
    std::vector<std::string> out;
    if (const host::Json* t = dump.find(member))
        for (const host::Json& s : t->items()) out.push_back(s.asString());
    return out;
}

inline bool has(const std::vector<std::string>& all, const std::string& s) {
    return std::find(all.begin(), all.end(), s) != all.end();
}

// One run of `zarva --headless --script script.txt --data-dir data [args...]` inside its own temporary folder
// (the current directory of the run, so relative dump and shot names land there). The folder and the data
// folder persist across run() calls of the same object, so a test can run a second script on the same save.
class ScriptRun {
  public:
    ScriptRun() {
        static std::atomic<int> counter{0};
        dir_ = std::filesystem::temp_directory_path() /
               ("zarva-flow-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "data");
    }
    ~ScriptRun() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    ScriptRun(const ScriptRun&) = delete;
    ScriptRun& operator=(const ScriptRun&) = delete;

    // Runs the script text, from its file or (`fromStdin`) as `--script -` on standard input; returns the
    // exit code (-1 when zarva could not be started or crashed).
    int run(const std::string& script, const std::vector<std::string>& extraArgs = {},
            bool fromStdin = false) {
        std::ofstream(dir_ / "script.txt", std::ios::binary) << script;
        std::vector<std::string> argv = {exe_,         "--headless",
                                         "--script",   fromStdin ? "-" : "script.txt",
                                         "--data-dir", (dir_ / "data").string()};
        argv.insert(argv.end(), extraArgs.begin(), extraArgs.end());
        std::vector<char*> args;
        for (auto& a : argv) args.push_back(a.data());
        args.push_back(nullptr);
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_addchdir_np(&fa, dir_.c_str());
        posix_spawn_file_actions_addopen(&fa, STDIN_FILENO, (dir_ / "script.txt").c_str(), O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&fa, STDOUT_FILENO, (dir_ / "stdout.txt").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&fa, STDERR_FILENO, (dir_ / "stderr.txt").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = -1;
        const int rc = posix_spawn(&pid, exe_.c_str(), &fa, nullptr, args.data(), environ);
        posix_spawn_file_actions_destroy(&fa);
        if (rc != 0) return -1;
        int status = 0;
        if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
        return WEXITSTATUS(status);
    }

    // Runs another copy of zarva (an installed tree's) from now on.
    void setExecutable(std::string exe) { exe_ = std::move(exe); }

    std::string out() const { return readText(dir_ / "stdout.txt"); }
    std::string err() const { return readText(dir_ / "stderr.txt"); }
    const std::filesystem::path& dir() const { return dir_; }
    std::filesystem::path dataDir() const { return dir_ / "data"; }

    // The dump a script wrote with "dump NAME"; a test failure (and null) when it is missing or unreadable.
    host::Json dump(const std::string& name) const {
        const auto path = dir_ / name;
        if (!std::filesystem::exists(path)) {
            ADD_FAILURE() << "no dump " << name << "; stderr:\n" << err();
            return {};
        }
        auto j = host::parseJson(readText(path));
        if (!j) {
            ADD_FAILURE() << name << ": " << j.error();
            return {};
        }
        return *j;
    }

  private:
    std::filesystem::path dir_;
    std::string exe_ = ZARVA_EXE;
};

}  // namespace flows
