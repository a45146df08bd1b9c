// libcurl HTTP backend: GETs on one worker thread (transfers run side by side), with connect, read and
// total timeouts and a body cap.
#pragma once

#include <memory>

#include "engine/http.h"

namespace eng {

class CurlHttpBackend : public HttpBackend {
  public:
    CurlHttpBackend();
    // Stops the worker: transfers under way and requests not yet started are answered as failures.
    ~CurlHttpBackend() override;
    CurlHttpBackend(const CurlHttpBackend&) = delete;
    CurlHttpBackend& operator=(const CurlHttpBackend&) = delete;

    // http, https and file URLs; `done` runs once, on the worker thread.
    void start(const HttpRequest& req, std::function<void(HttpResponse)> done) override;

  private:
    struct Worker;
    std::unique_ptr<Worker> worker_;
};

std::unique_ptr<HttpBackend> makeCurlHttp();

}  // namespace eng
