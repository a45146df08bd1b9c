// URL checks and process start through posix_spawnp.
#include "host/url.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "engine/engine.h"
#include "platform/MakerServer.h"

// Decides which URLs may be opened and starts other programs without going through a shell. Both
// URL checks finish with the same character test. spawnDetached() builds on spawnProcess() and
// also reaps the child; a direct caller of spawnProcess() has to wait for the pid itself.
extern char** environ;

namespace host {

namespace {

// Only `s` is folded to lower case, so `prefix` must already be lower case.
bool startsWithNoCase(const std::string& s, const char* prefix) {
    size_t n = std::strlen(prefix);
    if (s.size() < n) return false;
    for (size_t i = 0; i < n; ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// The characters RFC 3986 allows in a URL, plus '%' for escapes.
bool urlChar(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    // strchr also matches the terminating zero of its list, so '\0' has to be ruled out
    // separately.
    return std::strchr("-._~:/?#[]@!$&'()*+,;=%", c) != nullptr && c != '\0';
}

// Nothing but URL characters, and no single quote.
bool plainUrl(const std::string& url) {
    for (char c : url) {
        if (!urlChar(c) || c == '\'') return false;
    }
    return true;
}

}  // namespace

bool isOpenableUrl(const std::string& url) {
    size_t rest;
    if (startsWithNoCase(url, "https://"))
        rest = 8;
    else if (startsWithNoCase(url, "http://"))
        rest = 7;
    else
        return false;
    if (rest >= url.size() || url[rest] == '/' || url[rest] == '?' || url[rest] == '#')
        return false;  // no host
    return plainUrl(url);
}

bool isShippedMakerPage(const std::string& url) {
    const std::string server = MakerServer::address();
    // The added "/" stops a sibling folder whose name merely begins the same, such as web2 beside
    // web. When the address is not a file URL, nothing is accepted.
    if (server.rfind("file://", 0) != 0 || url.rfind(server + "/", 0) != 0) return false;
    return url.find("..") == std::string::npos && plainUrl(url);
}

pid_t spawnProcess(const std::vector<std::string>& argv) {
    if (argv.empty()) return -1;
    std::vector<char*> args;
    // These pointers borrow the strings of `argv`, which stay alive and unchanged until the spawn
    // call returns.
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&fa, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    // Looks the program up in PATH and returns an error number rather than setting errno.
    int rc = posix_spawnp(&pid, args[0], &fa, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    return rc == 0 ? pid : -1;
}

bool spawnDetached(const std::vector<std::string>& argv) {
    pid_t pid = spawnProcess(argv);
    if (pid < 0) {
        eng::device().log("host: could not start " + (argv.empty() ? std::string("nothing") : argv[0]));
        return false;
    }
    // Reaped on its own thread so a browser that stays open leaves no zombie and blocks nothing.
    std::thread([pid] {
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

}  // namespace host
