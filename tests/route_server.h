// A small HTTP server for one test, on 127.0.0.1 only, answering each path from a table of routes: a body
// (or a stream of a given size), a status, a redirect, a delay, or a hold until the test releases it.
// It accepts for at most 30 s and never holds a connection longer than 10 s.
#pragma once

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "loopback.h"

namespace testing_http {

struct Route {
    int status = 200;
    std::string body;
    size_t streamBytes = 0;  // > 0: send this many bytes of filler instead of `body`
    std::string location;    // a redirect (status 302) to this address
    int delayMs = 0;         // wait before answering
    bool hold = false;       // answer only once release() is called
};

class RouteServer {
  public:
    RouteServer() {
        listener_ = listenOnLoopback(64, port_);
        acceptor_ = std::thread([this] { acceptLoop(); });
    }
    ~RouteServer() {
        stop_ = true;
        release();
        acceptor_.join();
        for (std::thread& t : connections_) t.join();
        close(listener_);
    }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }

    // A held route holds until the next release().
    void set(const std::string& path, Route r) {
        std::lock_guard<std::mutex> g(mu_);
        if (r.hold) released_ = false;
        routes_[path] = std::move(r);
    }
    void release() {
        {
            std::lock_guard<std::mutex> g(mu_);
            released_ = true;
        }
        cv_.notify_all();
    }
    int hits(const std::string& path) const {
        std::lock_guard<std::mutex> g(mu_);
        auto it = hits_.find(path);
        return it == hits_.end() ? 0 : it->second;
    }

  private:
    void acceptLoop() {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!stop_ && std::chrono::steady_clock::now() < until) {
            pollfd p{listener_, POLLIN, 0};
            if (poll(&p, 1, 20) <= 0) continue;
            const int fd = accept(listener_, nullptr, nullptr);
            if (fd >= 0) connections_.emplace_back([this, fd] { answer(fd); });
        }
    }

    static bool sendAll(int fd, const std::string& s) {
        return ::send(fd, s.data(), s.size(), MSG_NOSIGNAL) == ssize_t(s.size());
    }

    void answer(int fd) {
        std::string request;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (request.find("\r\n\r\n") == std::string::npos && std::chrono::steady_clock::now() < until) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 20) <= 0) continue;
            char buf[1024];
            const ssize_t n = recv(fd, buf, sizeof buf, 0);
            if (n <= 0) break;
            request.append(buf, size_t(n));
        }
        const size_t sp = request.find(' ', 4);
        const std::string path =
            request.size() > 4 && sp != std::string::npos ? request.substr(4, sp - 4) : "";
        Route r;
        bool known;
        {
            std::lock_guard<std::mutex> g(mu_);
            ++hits_[path];
            auto it = routes_.find(path);
            known = it != routes_.end();
            if (known) r = it->second;
        }
        if (!known) r = Route{404, "not here"};
        if (r.hold) {
            std::unique_lock<std::mutex> g(mu_);
            cv_.wait_for(g, std::chrono::seconds(10), [&] { return released_; });
        }
        if (r.delayMs) std::this_thread::sleep_for(std::chrono::milliseconds(std::min(r.delayMs, 10000)));
        const size_t length = r.streamBytes ? r.streamBytes : r.body.size();
        std::string head = "HTTP/1.1 " + std::to_string(r.location.empty() ? r.status : 302) + " X\r\n";
        if (!r.location.empty()) head += "Location: " + r.location + "\r\n";
        head += "Content-Length: " + std::to_string(length) + "\r\nConnection: close\r\n\r\n";
        bool open = sendAll(fd, head);
        if (r.streamBytes) {
            const std::string chunk(65536, 'x');
            for (size_t sent = 0; open && !stop_ && sent < r.streamBytes; sent += chunk.size())
                open = sendAll(fd, chunk.substr(0, std::min(chunk.size(), r.streamBytes - sent)));
        } else if (open) {
            sendAll(fd, r.body);
        }
        close(fd);
    }

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    mutable std::mutex mu_;
    std::condition_variable cv_;
    bool released_ = false;
    std::map<std::string, Route> routes_;
    std::map<std::string, int> hits_;
    std::thread acceptor_;
    std::vector<std::thread> connections_;  // acceptor thread only, joined after it ends
};

}  // namespace testing_http
