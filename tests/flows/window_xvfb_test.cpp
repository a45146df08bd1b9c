// The real game window on a virtual X display: it opens, draws the title screen, and quits cleanly on
// SIGTERM.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>

#include <chrono>
#include <optional>
#include <thread>

#include "engine/image.h"
#include "flows/runner_util.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

bool onPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty() && access((fs::path(dir) / name).c_str(), X_OK) == 0) return true;
    return false;
}

// This process's environment with some variables set (or replaced).
std::vector<std::string> environWith(const std::vector<std::pair<std::string, std::string>>& set) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string kv = *e;
        const std::string key = kv.substr(0, kv.find('='));
        if (std::none_of(set.begin(), set.end(), [&](const auto& s) { return s.first == key; }))
            env.push_back(kv);
    }
    for (const auto& [k, v] : set) env.push_back(k + "=" + v);
    return env;
}

// A started process, ended (SIGTERM, then SIGKILL) however the test leaves, so no stray server or game
// survives.
class Child {
  public:
    Child() = default;
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() { stop(); }

    // Output goes to `log`; `closeFd` (the parent's end of a pipe) is not handed down.
    bool start(const std::vector<std::string>& argv, const std::vector<std::string>& env, const fs::path& cwd,
               const fs::path& log, int closeFd = -1) {
        std::vector<std::string> a = argv, e = env;
        std::vector<char*> args, envp;
        for (auto& s : a) args.push_back(s.data());
        for (auto& s : e) envp.push_back(s.data());
        args.push_back(nullptr);
        envp.push_back(nullptr);
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_addchdir_np(&fa, cwd.c_str());
        posix_spawn_file_actions_addopen(&fa, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&fa, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                         0644);
        posix_spawn_file_actions_adddup2(&fa, STDOUT_FILENO, STDERR_FILENO);
        if (closeFd >= 0) posix_spawn_file_actions_addclose(&fa, closeFd);
        const int rc = posix_spawnp(&pid_, args[0], &fa, nullptr, args.data(), envp.data());
        posix_spawn_file_actions_destroy(&fa);
        if (rc != 0) pid_ = -1;
        return rc == 0;
    }

    // Waits at most `limit` for the process to end: its wait status, or nothing while it still runs.
    std::optional<int> wait(Clock::duration limit) {
        const auto until = Clock::now() + limit;
        while (pid_ > 0) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return status;
            }
            if (Clock::now() >= until) break;
            std::this_thread::sleep_for(20ms);
        }
        return std::nullopt;
    }

    void signal(int sig) {
        if (pid_ > 0) kill(pid_, sig);
    }

    void stop() {
        if (pid_ <= 0) return;
        signal(SIGTERM);
        if (!wait(5s)) {
            signal(SIGKILL);
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }

  private:
    pid_t pid_ = -1;
};

// Starts Xvfb on a display number it picks itself and returns ":N" once the server accepts clients; "" on
// failure.
std::string startXvfb(Child& server, const fs::path& dir) {
    int fds[2];
    if (pipe(fds) != 0) return "";
    const bool started = server.start({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                                       "720x1240x24", "-nolisten", "tcp", "-br"},
                                      environWith({}), dir, dir / "xvfb.txt", fds[0]);
    close(fds[1]);
    std::string number;
    const auto until = Clock::now() + 15s;
    pollfd p{fds[0], POLLIN, 0};
    while (started && Clock::now() < until && poll(&p, 1, 200) >= 0) {
        if (!(p.revents & (POLLIN | POLLHUP))) continue;
        char c = 0;
        if (read(fds[0], &c, 1) != 1 || c == '\n') break;
        number += c;
    }
    close(fds[0]);
    return number.empty() ? "" : ":" + number;
}

struct Coverage {
    double lit = 0;   // share of the screen that is not black
    double blue = 0;  // share that is plainly blue: only the title's "FREE MODE" and share buttons are
};

Coverage measure(const eng::Image& img) {
    size_t lit = 0, blue = 0;
    for (size_t i = 0; i + 3 < img.rgba.size(); i += 4) {
        const int r = img.rgba[i], g = img.rgba[i + 1], b = img.rgba[i + 2];
        lit += std::max({r, g, b}) > 24;
        blue += b > r + 60 && b > g + 20;
    }
    const double all = double(img.rgba.size() / 4);
    return all > 0 ? Coverage{double(lit) / all, double(blue) / all} : Coverage{};
}

}  // namespace

// The window opened with `extra` options draws the title and quits on SIGTERM; its log is returned.
std::string opensDrawsTheTitleAndQuits(const std::vector<std::string>& extra) {
    std::string log;
    [&] {
        if (!onPath("Xvfb") || !onPath("import"))
            GTEST_SKIP() << "needs Xvfb and ImageMagick's import on PATH (scripts/setup installs them)";
        flows::ScriptRun run;  // only for its folders
        Child server;          // declared first so the game is ended before its display goes away
        const std::string display = startXvfb(server, run.dir());
        ASSERT_FALSE(display.empty()) << "Xvfb did not start:\n" << flows::readText(run.dir() / "xvfb.txt");

        // X11's own libraries leave allocations behind at exit; this test is about the window, so leak
        // checking is off for the game here (the headless tests check the game's own memory).
        const char* asan = std::getenv("ASAN_OPTIONS");
        const auto gameEnv =
            environWith({{"DISPLAY", display},
                         {"SDL_VIDEODRIVER", "x11"},
                         {"SDL_AUDIODRIVER", "dummy"},
                         {"LIBGL_ALWAYS_SOFTWARE", "1"},
                         {"ASAN_OPTIONS", std::string(asan ? asan : "") + ":detect_leaks=0"}});
        Child game;
        std::vector<std::string> args = {ZARVA_EXE, "--data-dir", run.dataDir().string(), "--mute"};
        args.insert(args.end(), extra.begin(), extra.end());
        const fs::path gameLog = run.dir() / "zarva.txt";
        ASSERT_TRUE(game.start(args, gameEnv, run.dir(), gameLog));

        const std::string shot = (run.dir() / "screen.png").string();
        Coverage seen;
        bool drawn = false;
        for (const auto until = Clock::now() + 20s; !drawn && Clock::now() < until;) {
            if (auto status = game.wait(200ms))
                FAIL() << "zarva ended early (" << *status << "):\n" << flows::readText(gameLog);
            Child grab;
            if (!grab.start({"import", "-display", display, "-window", "root", shot}, environWith({}),
                            run.dir(), run.dir() / "import.txt"))
                continue;
            const auto status = grab.wait(10s);
            if (!status || !WIFEXITED(*status) || WEXITSTATUS(*status) != 0) continue;
            if (auto img = eng::loadImage(shot)) {
                seen = measure(*img);
                drawn = seen.lit > 0.4 && seen.blue > 0.01;
            }
        }
        ASSERT_TRUE(drawn) << "no title screen on " << display << ": lit " << seen.lit << ", blue "
                           << seen.blue << "\nzarva:\n"
                           << flows::readText(gameLog) << "\nimport:\n"
                           << flows::readText(run.dir() / "import.txt");

        // SDL turns SIGTERM into a quit event: the game leaves by its own way and writes its window size
        // back.
        game.signal(SIGTERM);
        const auto status = game.wait(10s);
        ASSERT_TRUE(status) << "zarva did not quit on SIGTERM";
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status << "\n"
                                                                     << flows::readText(gameLog);
        const std::string settings = flows::readText(run.dataDir() / "host-settings.plist");
        EXPECT_NE(settings.find("windowWidth"), std::string::npos) << settings;
        log = flows::readText(gameLog);
    }();
    return log;
}

TEST(WindowXvfb, OpensDrawsTheTitleAndQuitsOnSigterm) {
    opensDrawsTheTitleAndQuits({});
}

TEST(WindowXvfb, DrawsWithGlEsThroughSdl) {
    const std::string log = opensDrawsTheTitleAndQuits({"--renderer", "gl"});
    EXPECT_EQ(log.find("GL ES drawing is not available"), std::string::npos) << log;
}
