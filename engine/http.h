// HTTP GET with timeouts: requests run on a backend's worker, results are delivered on the main thread.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace eng {

struct HttpResponse {
    bool ok = false;    // a complete 2xx body (or a readable file:// file)
    int status = 0;     // HTTP status, 0 when none was received
    std::string body;   // empty unless ok
    std::string error;  // one line when !ok
};

struct HttpRequest {
    std::string url;
    int connectTimeoutMs = 5000;
    int readTimeoutMs = 10000;   // no byte for this long ends the request as a failure
    int totalTimeoutMs = 30000;  // the whole request, however steadily bytes come; 0 = no deadline
    // A body longer than this ends the request as a failure. The default fits a picture; a small
    // settings file should ask for less.
    size_t maxBodyBytes = 4 << 20;
};

using HttpCallback = std::function<void(const HttpResponse&)>;

class HttpBackend {
  public:
    virtual ~HttpBackend() = default;
    // Start the request; call `done` exactly once, from any thread.
    virtual void start(const HttpRequest& req, std::function<void(HttpResponse)> done) = 0;
};

// Answers every request with a failure ("network is off").
class NullHttpBackend : public HttpBackend {
  public:
    void start(const HttpRequest& req, std::function<void(HttpResponse)> done) override;
};

class Http {
  public:
    Http();
    ~Http();
    void setBackend(std::unique_ptr<HttpBackend> b);
    // The callback runs on the main thread, at the start of a later frame (poll()).
    void get(const HttpRequest& req, HttpCallback cb);
    // Delivers finished results; the director calls it at the start of each frame.
    void poll();
    int pending() const;
    // Blocks until every request started has its answer queued for the next poll(), or `maxMs` passed;
    // true when none is still in flight. A headless run waits here so answers land on a fixed frame.
    bool waitForAnswers(int maxMs);

  private:
    std::unique_ptr<HttpBackend> backend_;
    struct Shared;
    std::shared_ptr<Shared> shared_;
};

}  // namespace eng
