// HTTP facade: backends finish requests on any thread; results wait in a locked queue for the main thread.
#include "engine/http.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>

namespace eng {

// Lives as long as any backend callback still holds it, so a late answer after the Http is gone is harmless.
struct Http::Shared {
    std::mutex mu;
    std::condition_variable answered;                    // a result joined `done`
    std::deque<std::pair<unsigned, HttpResponse>> done;  // finished, not yet delivered
    // Main-thread side only: callbacks by request id, so game objects are never destroyed on a worker.
    std::map<unsigned, HttpCallback> waiting;
    unsigned nextId = 1;
};

void NullHttpBackend::start(const HttpRequest&, std::function<void(HttpResponse)> done) {
    HttpResponse r;
    r.error = "network is off";
    done(std::move(r));
}

Http::Http() : backend_(std::make_unique<NullHttpBackend>()), shared_(std::make_shared<Shared>()) {}

Http::~Http() {
    // The backend goes first: it may join its workers, which still post into the shared queue.
    backend_.reset();
}

void Http::setBackend(std::unique_ptr<HttpBackend> b) {
    backend_ = b ? std::move(b) : std::make_unique<NullHttpBackend>();
}

void Http::get(const HttpRequest& req, HttpCallback cb) {
    unsigned id = shared_->nextId++;
    shared_->waiting[id] = std::move(cb);
    std::weak_ptr<Shared> weak = shared_;
    backend_->start(req, [weak, id](HttpResponse r) {
        if (auto s = weak.lock()) {
            {
                std::lock_guard<std::mutex> g(s->mu);
                s->done.emplace_back(id, std::move(r));
            }
            s->answered.notify_all();
        }
    });
}

void Http::poll() {
    {
        // Nearly every frame has no answer: spare it the empty deque's allocation.
        std::lock_guard<std::mutex> g(shared_->mu);
        if (shared_->done.empty()) return;
    }
    std::deque<std::pair<unsigned, HttpResponse>> ready;
    {
        std::lock_guard<std::mutex> g(shared_->mu);
        ready.swap(shared_->done);
    }
    for (auto& [id, response] : ready) {
        auto it = shared_->waiting.find(id);
        if (it == shared_->waiting.end()) continue;
        HttpCallback cb = std::move(it->second);
        shared_->waiting.erase(it);
        if (cb) cb(response);
    }
}

int Http::pending() const {
    return static_cast<int>(shared_->waiting.size());
}

bool Http::waitForAnswers(int maxMs) {
    // `waiting` is only touched on this (the main) thread; every id in `done` is still in it until poll().
    const size_t started = shared_->waiting.size();
    std::unique_lock<std::mutex> g(shared_->mu);
    return shared_->answered.wait_for(g, std::chrono::milliseconds(maxMs),
                                      [&] { return shared_->done.size() >= started; });
}

}  // namespace eng
