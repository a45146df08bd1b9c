// libcurl HTTP backend: GETs on one worker thread (transfers run side by side), with connect, read and
// total timeouts and a body cap.
#include "engine/curl/curl_http.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/device.h"
#include "engine/files.h"

namespace eng {

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kPollMs = 50;  // how often stalled transfers are looked at while nothing arrives

struct Job {
    HttpRequest req;
    std::function<void(HttpResponse)> done;
};

HttpResponse failure(int status, std::string error) {
    HttpResponse r;
    r.status = status;
    r.error = std::move(error);
    return r;
}

}  // namespace

struct CurlHttpBackend::Worker {
    // One transfer in the multi handle.
    struct Transfer {
        Job job;
        CURL* easy = nullptr;
        std::string body;
        bool connected = false;      // the read timeout runs from here; before, the connect timeout rules
        Clock::time_point started;   // the total deadline runs from here
        Clock::time_point lastByte;  // last sign of life from the server
        std::string refused;         // why a callback stopped the transfer, when one did
        char error[CURL_ERROR_SIZE] = {};
    };

    std::mutex mu;
    std::condition_variable wake;
    std::deque<Job> queue;  // guarded by mu
    bool stopping = false;  // guarded by mu
    CURLM* multi = nullptr;
    std::map<CURL*, std::unique_ptr<Transfer>> active;  // worker thread only
    std::thread thread;

    static std::string tooLong(const Transfer& t) {
        return "body over " + std::to_string(t.job.req.maxBodyBytes) + " bytes";
    }
    static size_t onBody(char* data, size_t size, size_t n, void* user) {
        auto* t = static_cast<Transfer*>(user);
        if (size * n > t->job.req.maxBodyBytes - t->body.size()) {
            t->refused = tooLong(*t);
            return 0;  // curl ends the transfer with a write error
        }
        t->body.append(data, size * n);
        t->lastByte = Clock::now();
        return size * n;
    }
    // We ask for no content encoding, so an encoded body is one we cannot read (and a way to hand us a
    // small bomb): refused at its header.
    static size_t onHeader(char* data, size_t size, size_t n, void* user) {
        auto* t = static_cast<Transfer*>(user);
        t->lastByte = Clock::now();
        std::string_view line(data, size * n);
        constexpr std::string_view name = "content-encoding:";
        if (line.size() > name.size() &&
            std::equal(name.begin(), name.end(), line.begin(),
                       [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); })) {
            std::string_view value = line.substr(name.size());
            while (!value.empty() && std::isspace(static_cast<unsigned char>(value.front())))
                value.remove_prefix(1);
            while (!value.empty() && std::isspace(static_cast<unsigned char>(value.back())))
                value.remove_suffix(1);
            if (!value.empty() && value != "identity") {
                t->refused = "unrequested Content-Encoding " + std::string(value);
                return 0;
            }
        }
        return size * n;
    }
    static int onConnected(void* user, char*, char*, int, int) {
        auto* t = static_cast<Transfer*>(user);
        t->connected = true;
        t->lastByte = Clock::now();
        return CURL_PREREQFUNC_OK;
    }

    // A file:// address is read here rather than by curl, whose file reader opens and reads without any
    // timeout: a named pipe would hold the worker, and every request after it, for good. Opened without
    // blocking, a regular file only, refused over the body cap before it is read.
    static HttpResponse readLocal(const HttpRequest& req) {
        const std::string what = "GET " + req.url + ": ";
        // curl's own reading of the address: a host other than this one is refused there.
        CURLU* u = curl_url();
        char* path = nullptr;
        const bool parsed = u && curl_url_set(u, CURLUPART_URL, req.url.c_str(), 0) == CURLUE_OK &&
                            curl_url_get(u, CURLUPART_PATH, &path, CURLU_URLDECODE) == CURLUE_OK;
        const std::string file = path ? path : "";
        curl_free(path);
        curl_url_cleanup(u);
        HttpResponse r;
        // Dot segments are gone from the address before it is decoded: an encoded one must not climb out.
        const bool climbs = file.find("/../") != std::string::npos ||
                            (file.size() >= 3 && file.compare(file.size() - 3, 3, "/..") == 0);
        if (!parsed || file.empty() || climbs)
            r.error = what + "not a file address";
        else if (Files::Read got = Files::read(file, req.maxBodyBytes)) {
            r.ok = true;
            r.body = std::move(got.bytes);
            return r;
        } else {
            r.error = what + (got.failure == Files::ReadFailure::missing   ? "no such file"
                              : got.failure == Files::ReadFailure::notFile ? "not a regular file"
                              : got.failure == Files::ReadFailure::tooLarge
                                  ? "body over " + std::to_string(req.maxBodyBytes) + " bytes"
                                  : "cannot be read");
        }
        logf("http: %s", r.error.c_str());
        return r;
    }

    void add(Job job) {
        if (job.req.url.size() >= 5 &&
            std::equal(job.req.url.begin(), job.req.url.begin() + 5, "file:", [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) == b;
            })) {
            job.done(readLocal(job.req));
            return;
        }
        auto t = std::make_unique<Transfer>();
        t->job = std::move(job);
        CURL* e = t->easy = curl_easy_init();
        if (!e) {
            t->job.done(failure(0, "GET " + t->job.req.url + ": cannot start a transfer"));
            return;
        }
        curl_easy_setopt(e, CURLOPT_URL, t->job.req.url.c_str());
        curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->error);
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        // Remote answers may redirect, but never into the local disk (file:// is read by readLocal).
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
        // A declared length over the cap is refused before any body byte is read.
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(t->job.req.maxBodyBytes));
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, long(std::max(t->job.req.connectTimeoutMs, 1)));
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, onBody);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
        curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, onHeader);
        curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
        curl_easy_setopt(e, CURLOPT_PREREQFUNCTION, onConnected);
        curl_easy_setopt(e, CURLOPT_PREREQDATA, t.get());
        t->started = t->lastByte = Clock::now();
        if (curl_multi_add_handle(multi, e) != CURLM_OK) {
            curl_easy_cleanup(e);
            t->job.done(failure(0, "GET " + t->job.req.url + ": cannot start a transfer"));
            return;
        }
        active[e] = std::move(t);
    }

    // Ends a transfer and answers it: a body is handed over only when it arrived whole with a 2xx status.
    void finish(CURL* e, CURLcode rc, const std::string& why = "") {
        auto it = active.find(e);
        std::unique_ptr<Transfer> t = std::move(it->second);
        active.erase(it);
        long status = 0;
        curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
        curl_multi_remove_handle(multi, e);
        curl_easy_cleanup(e);

        HttpResponse r;
        r.status = int(status);
        const std::string what = "GET " + t->job.req.url + ": ";
        if (!why.empty())
            r.error = what + why;
        else if (!t->refused.empty())
            r.error = what + t->refused;
        else if (rc == CURLE_FILESIZE_EXCEEDED)
            r.error = what + tooLong(*t);
        else if (rc != CURLE_OK)
            r.error = what + (t->error[0] ? t->error : curl_easy_strerror(rc));
        else if (status < 200 || status > 299)
            r.error = what + "HTTP " + std::to_string(status);
        else
            r.ok = true;
        if (r.ok)
            r.body = std::move(t->body);
        else
            logf("http: %s", r.error.c_str());
        t->job.done(std::move(r));
    }

    // Ends transfers that went quiet for their read timeout or ran past their total deadline.
    void dropStalled() {
        const auto now = Clock::now();
        std::vector<std::pair<CURL*, std::string>> late;
        for (auto& [e, t] : active) {
            const int quiet = t->job.req.readTimeoutMs, total = t->job.req.totalTimeoutMs;
            if (total > 0 && now - t->started > std::chrono::milliseconds(total))
                late.push_back({e, "not done within " + std::to_string(total) + " ms"});
            else if (t->connected && quiet > 0 && now - t->lastByte > std::chrono::milliseconds(quiet))
                late.push_back({e, "no data for " + std::to_string(quiet) + " ms"});
        }
        // Whatever part of the body came is dropped with the transfer.
        for (auto& [e, why] : late) finish(e, CURLE_OPERATION_TIMEDOUT, why);
    }

    void run() {
        for (;;) {
            std::deque<Job> fresh;
            {
                std::unique_lock lock(mu);
                if (active.empty()) wake.wait(lock, [&] { return stopping || !queue.empty(); });
                if (stopping) break;
                fresh.swap(queue);
            }
            for (Job& j : fresh) add(std::move(j));
            int running = 0;
            curl_multi_perform(multi, &running);
            int left = 0;
            while (CURLMsg* m = curl_multi_info_read(multi, &left))
                if (m->msg == CURLMSG_DONE) finish(m->easy_handle, m->data.result);
            dropStalled();
            if (!active.empty()) curl_multi_poll(multi, nullptr, 0, kPollMs, nullptr);
        }
        // Shutting down: everything still open is answered, once.
        while (!active.empty()) finish(active.begin()->first, CURLE_ABORTED_BY_CALLBACK, "cancelled");
        std::deque<Job> rest;
        {
            std::lock_guard lock(mu);
            rest.swap(queue);
        }
        for (Job& j : rest) j.done(failure(0, "GET " + j.req.url + ": cancelled"));
    }
};

CurlHttpBackend::CurlHttpBackend() : worker_(std::make_unique<Worker>()) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    worker_->multi = curl_multi_init();
    if (!worker_->multi) logf("http: libcurl cannot start; every request will fail");
    if (worker_->multi) worker_->thread = std::thread([w = worker_.get()] { w->run(); });
}

CurlHttpBackend::~CurlHttpBackend() {
    if (worker_->thread.joinable()) {
        {
            std::lock_guard lock(worker_->mu);
            worker_->stopping = true;
        }
        worker_->wake.notify_one();
        curl_multi_wakeup(worker_->multi);
        worker_->thread.join();
    }
    if (worker_->multi) curl_multi_cleanup(worker_->multi);
    curl_global_cleanup();
}

void CurlHttpBackend::start(const HttpRequest& req, std::function<void(HttpResponse)> done) {
    if (!worker_->thread.joinable()) {
        done(failure(0, "GET " + req.url + ": no HTTP client"));
        return;
    }
    {
        std::lock_guard lock(worker_->mu);
        worker_->queue.push_back({req, std::move(done)});
    }
    worker_->wake.notify_one();
    curl_multi_wakeup(worker_->multi);
}

std::unique_ptr<HttpBackend> makeCurlHttp() {
    return std::make_unique<CurlHttpBackend>();
}

}  // namespace eng
