// The libcurl backend against a real server on 127.0.0.1: statuses, refused connections, stalls, resets,
// hostile answers (endless, declared huge, encoded, dripping), files, shutdown.
#include "engine/curl/curl_http.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "data_util.h"
#include "engine/engine.h"
#include "loopback.h"

namespace eng {
namespace {

using namespace std::chrono_literals;

// A small HTTP server for one test, on 127.0.0.1 only. Every connection gets its own thread; the server
// stops accepting after 20 s or 16 connections, and no connection is held longer than 10 s.
class LocalServer {
  public:
    LocalServer() {
        listener_ = testing_http::listenOnLoopback(16, port_);
        acceptor_ = std::thread([this] { acceptLoop(); });
    }
    ~LocalServer() {
        stop_ = true;
        acceptor_.join();
        for (std::thread& t : connections_) t.join();
        close(listener_);
    }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    int requestsSeen() const { return seen_; }

  private:
    void acceptLoop() {
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (!stop_ && std::chrono::steady_clock::now() < deadline && connections_.size() < 16) {
            pollfd p{listener_, POLLIN, 0};
            if (poll(&p, 1, 50) <= 0) continue;
            int fd = accept(listener_, nullptr, nullptr);
            if (fd >= 0) connections_.emplace_back([this, fd] { serve(fd); });
        }
    }

    enum class Peer { Sent, Gone, Quiet };  // Quiet: nothing within the time, or the server is stopping

    // Waits up to `ms` for the peer to send something (kept in `into`) or hang up.
    Peer waitPeer(int fd, int ms, std::string* into = nullptr) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!stop_ && std::chrono::steady_clock::now() < deadline) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 20) <= 0) continue;
            char buf[1024];
            ssize_t n = recv(fd, buf, sizeof buf, 0);
            if (n <= 0) return Peer::Gone;
            if (into) into->append(buf, size_t(n));
            return Peer::Sent;
        }
        return Peer::Quiet;
    }

    bool send(int fd, const std::string& s) {
        return ::send(fd, s.data(), s.size(), MSG_NOSIGNAL) == ssize_t(s.size());
    }

    void serve(int fd) {
        std::string request;
        while (request.find("\r\n\r\n") == std::string::npos) {
            if (waitPeer(fd, 5000, &request) != Peer::Sent) {
                close(fd);  // no whole request came
                return;
            }
        }
        std::string path = request.substr(4, request.find(' ', 4) - 4);  // "GET /path HTTP/1.1"
        ++seen_;
        auto head = [](const char* status, size_t length) {
            return std::string("HTTP/1.1 ") + status + "\r\nContent-Length: " + std::to_string(length) +
                   "\r\nConnection: close\r\n\r\n";
        };
        if (path == "/ok") {
            send(fd, head("200 OK", 5) + "hello");
        } else if (path == "/missing") {
            send(fd, head("404 Not Found", 4) + "nope");
        } else if (path == "/stall") {
            send(fd, head("200 OK", 100) + "partial");
            waitPeer(fd, 10000);  // until the client gives up
        } else if (path == "/reset") {
            send(fd, head("200 OK", 100) + "partial");
            linger hard{1, 0};  // close with a reset, not an orderly end
            setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
        } else if (path == "/to-file") {
            send(fd, "HTTP/1.1 302 Found\r\nLocation: file:///etc/hostname\r\nContent-Length: 0\r\n\r\n");
        } else if (path == "/endless") {  // no length, bytes until the client hangs up (at most 10 s)
            const auto until = std::chrono::steady_clock::now() + 10s;
            bool open = send(fd, "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n");
            while (open && !stop_ && std::chrono::steady_clock::now() < until)
                open = send(fd, std::string(16384, 'x'));
        } else if (path == "/declared-huge") {
            send(fd, head("200 OK", size_t(3) << 30) + "xxxx");
            waitPeer(fd, 10000);
        } else if (path == "/gzip") {  // an encoding nobody asked for: a bomb would be just as small
            send(fd, "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: 5\r\n\r\nhello");
        } else if (path == "/drip") {  // a byte every 100 ms: never quiet for the read timeout
            bool open = send(fd, head("200 OK", 1000));
            for (int i = 0; open && i < 100 && waitPeer(fd, 100) == Peer::Quiet; ++i) open = send(fd, "x");
        }
        close(fd);
    }

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> seen_{0};
    std::thread acceptor_;
    std::vector<std::thread> connections_;  // acceptor thread only, joined after it ends
};

// Gathers answers by request name, counting how often each was answered.
class Answers {
  public:
    std::function<void(HttpResponse)> to(const std::string& name) {
        return [this, name](HttpResponse r) {
            std::lock_guard lock(mu_);
            calls_[name]++;
            got_[name] = std::move(r);
            changed_.notify_all();
        };
    }
    // Waits (at most 15 s, a bound for a hung test) until `n` answers have come.
    bool wait(size_t n) {
        std::unique_lock lock(mu_);
        return changed_.wait_for(lock, 15s, [&] { return got_.size() >= n; });
    }
    HttpResponse get(const std::string& name) {
        std::lock_guard lock(mu_);
        return got_[name];
    }
    int calls(const std::string& name) {
        std::lock_guard lock(mu_);
        return calls_[name];
    }

  private:
    std::mutex mu_;
    std::condition_variable changed_;
    std::map<std::string, HttpResponse> got_;
    std::map<std::string, int> calls_;
};

HttpRequest request(const std::string& url, int readTimeoutMs = 10000) {
    HttpRequest r;
    r.url = url;
    r.connectTimeoutMs = 5000;
    r.readTimeoutMs = readTimeoutMs;
    return r;
}

HttpRequest limited(const std::string& url, int readMs, int totalMs, size_t maxBody) {
    HttpRequest r = request(url, readMs);
    r.totalTimeoutMs = totalMs;
    r.maxBodyBytes = maxBody;
    return r;
}

// Ordinary and hostile answers side by side: every failure hands over no body and logs one line.
TEST(CurlHttpThread, ServerAnswersSideBySide) {
    LocalServer server;
    auto http = makeCurlHttp();
    Answers answers;
    constexpr size_t kCap = 4 << 20;
    struct Case {
        const char* path;
        HttpRequest req;  // timeouts and cap; the rest get time to spare on a busy machine
        int status;
        const char* body;   // "" for a failure
        const char* error;  // part of the failure's line, "" for a success
    } cases[] = {
        {"/ok", limited("/ok", 10000, 30000, kCap), 200, "hello", ""},
        {"/missing", limited("/missing", 10000, 30000, kCap), 404, "", "HTTP 404"},  // not 2xx
        // No byte for the read timeout: the part that came is dropped.
        {"/stall", limited("/stall", 300, 30000, kCap), 200, "", "no data for 300 ms"},
        {"/reset", limited("/reset", 10000, 30000, kCap), 200, "", "reset"},     // never a success
        {"/to-file", limited("/to-file", 10000, 30000, kCap), 302, "", "file"},  // not to the local disk
        {"/endless", limited("/endless", 10000, 30000, 65536), 200, "", "body over 65536 bytes"},
        {"/declared-huge", limited("/declared-huge", 10000, 30000, kCap), 200, "", "body over 4194304 bytes"},
        {"/gzip", limited("/gzip", 10000, 30000, kCap), 200, "", "unrequested Content-Encoding gzip"},
        {"/drip", limited("/drip", 10000, 600, kCap), 200, "", "not done within 600 ms"},
    };
    const size_t logBefore = device().recentLog().size();
    for (Case& c : cases) {
        c.req.url = server.url(c.path);
        http->start(c.req, answers.to(c.path));
    }
    ASSERT_TRUE(answers.wait(std::size(cases)));
    std::vector<std::string> log = device().recentLog();
    log.erase(log.begin(), log.begin() + std::min(logBefore, log.size()));
    for (const Case& c : cases) {
        HttpResponse r = answers.get(c.path);
        const bool ok = *c.error == 0;
        EXPECT_EQ(r.ok, ok) << c.path << ": " << r.error;
        EXPECT_EQ(r.status, c.status) << c.path;
        EXPECT_EQ(r.body, c.body) << c.path;
        EXPECT_NE(r.error.find(c.error), std::string::npos) << c.path << ": " << r.error;
        EXPECT_EQ(std::count(log.begin(), log.end(), "http: " + r.error), ok ? 0 : 1) << c.path;
        EXPECT_EQ(answers.calls(c.path), 1) << c.path;
    }
}

TEST(CurlHttpThread, RefusedConnectionIsAFailure) {
    // A bound socket that never listens: connecting to its port is refused.
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    auto http = makeCurlHttp();
    Answers answers;
    http->start(request("http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/"),
                answers.to("refused"));
    ASSERT_TRUE(answers.wait(1));
    close(fd);
    HttpResponse r = answers.get("refused");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.status, 0);
    EXPECT_FALSE(r.error.empty());
}

TEST(CurlHttpThread, FileUrls) {
    testutil::TempDir dir;
    dir.write("settings.plist", "<plist/>");
    auto http = makeCurlHttp();
    Answers answers;
    http->start(request("file://" + dir.file("settings.plist")), answers.to("readable"));
    http->start(request("file://" + dir.file("absent.plist")), answers.to("missing"));
    ASSERT_TRUE(answers.wait(2));
    EXPECT_TRUE(answers.get("readable").ok) << answers.get("readable").error;
    EXPECT_EQ(answers.get("readable").body, "<plist/>");
    EXPECT_FALSE(answers.get("missing").ok);
    EXPECT_TRUE(answers.get("missing").body.empty());
}

// A named pipe, a folder, a file over the cap, an encoded climb out of the folder or another host: each is
// refused at once with one line, and the worker goes on answering.
TEST(CurlHttpThread, FileUrlsThatAreNoPlainFileAreRefusedWithoutBlocking) {
    testutil::TempDir dir;
    ASSERT_EQ(mkfifo(dir.file("pipe.plist").c_str(), 0600), 0);
    dir.write("big.png", std::string(100, 'x'));
    dir.write("a b.plist", "spaced");
    auto http = makeCurlHttp();
    Answers answers;
    const struct {
        const char* name;
        std::string url;
        const char* error;
    } cases[] = {
        {"pipe", "file://" + dir.file("pipe.plist"), "not a regular file"},
        {"folder", "file://" + dir.path(), "not a regular file"},
        {"big", "file://" + dir.file("big.png"), "body over 10 bytes"},
        {"climb", "file://" + dir.path() + "/%2e%2e/%2e%2e/etc/passwd", "not a file address"},
        {"remote", "file://example.org" + dir.path() + "/a%20b.plist", "not a file address"},
    };
    for (const auto& c : cases) http->start(limited(c.url, 1000, 7000, 10), answers.to(c.name));
    http->start(request("file://localhost" + dir.path() + "/a%20b.plist"), answers.to("encoded"));
    ASSERT_TRUE(answers.wait(6));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(answers.get(c.name).ok);
        EXPECT_NE(answers.get(c.name).error.find(c.error), std::string::npos) << answers.get(c.name).error;
        EXPECT_EQ(answers.calls(c.name), 1);
    }
    EXPECT_EQ(answers.get("encoded").body, "spaced");
}

TEST(CurlHttpThread, ShutdownAnswersEveryPendingRequestOnce) {
    LocalServer server;
    Answers answers;
    {
        auto http = makeCurlHttp();
        http->start(request(server.url("/stall"), 60000), answers.to("stalled"));
        // Wait (bounded) until the transfer is under way at the server.
        for (int i = 0; i < 500 && server.requestsSeen() == 0; ++i) std::this_thread::sleep_for(10ms);
        ASSERT_EQ(server.requestsSeen(), 1);
        http->start(request(server.url("/ok")), answers.to("queued"));
    }
    ASSERT_TRUE(answers.wait(2));
    for (const char* name : {"stalled", "queued"}) {
        EXPECT_EQ(answers.calls(name), 1) << name;
        HttpResponse r = answers.get(name);
        EXPECT_TRUE(r.ok || r.body.empty()) << name;
    }
    EXPECT_FALSE(answers.get("stalled").ok);
    EXPECT_NE(answers.get("stalled").error.find("cancelled"), std::string::npos)
        << answers.get("stalled").error;
}

}  // namespace
}  // namespace eng
