// Loading the desktop's modules by name from the executable's own place, and the lazy HTTP backend.
#include "host/modules.h"

#include <dlfcn.h>

#include <filesystem>
#include <iostream>
#include <map>
#include <mutex>

#include "engine/engine.h"
#include "engine/http.h"

namespace host {

namespace {

// A module is looked for beside the executable (a build tree), then where an installed tree keeps it.
std::vector<std::filesystem::path> candidates(const std::string& file) {
    // A failed read of the link gives an empty list, so moduleSymbol tries no file and reports the
    // module as not found. The build tree comes first in the list, so a module lying beside the
    // executable wins over an installed one.
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    return {exe.parent_path() / file,
            (exe.parent_path() / ZARVA_INSTALLED_MODULES / file).lexically_normal()};
}

// Stands in for the real backend from the start, so that callers hold one object whether or not
// the module ever loads. Each request is passed on to backend_ once that exists.
class LazyHttp : public eng::HttpBackend {
  public:
    // Http::get calls it on the main thread only.
    void start(const eng::HttpRequest& req, std::function<void(eng::HttpResponse)> done) override {
        if (!tried_) {
            // Set before the load is tried, so a failure is final for this object: later requests
            // go straight to the error answer below, without another search or log line.
            tried_ = true;
            std::string why;
            if (auto make = reinterpret_cast<MakeHttp>(moduleSymbol("http", kMakeHttp, why))) {
                backend_.reset(make());
            } else {
                eng::device().log("http: " + why + "; every request fails");
            }
        }
        if (backend_) return backend_->start(req, std::move(done));
        // The callback is called even without a backend, and before start returns, so a caller
        // waiting for its answer still gets one.
        eng::HttpResponse failed;
        failed.error = "no HTTP client";
        done(std::move(failed));
    }

  private:
    bool tried_ = false;
    std::unique_ptr<eng::HttpBackend> backend_;
};

}  // namespace

void* moduleSymbol(const std::string& name, const char* symbol, std::string& why) {
    static std::mutex lock;
    static std::map<std::string, void*> loaded;  // never closed: their threads and objects outlive callers
    const std::lock_guard<std::mutex> hold(lock);
    const std::string file = "zarva-" + name + ".so";
    // A reference into the map, so the dlopen below fills the cache directly. A failed load leaves
    // the entry null, and the next call for that name searches again.
    void*& handle = loaded[name];
    if (!handle) {
        std::string tried;
        for (const std::filesystem::path& path : candidates(file)) {
            std::error_code ec;
            if (!std::filesystem::is_regular_file(path, ec)) continue;
            if ((handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL))) break;
            tried = dlerror();
        }
        if (!handle) {
            why = tried.empty() ? "no module " + file + " beside the executable or in its installed tree"
                                : tried;
            return nullptr;
        }
    }
    // A missing symbol leaves the module loaded and cached; only this lookup fails.
    void* found = dlsym(handle, symbol);
    if (!found) why = file + " has no " + symbol;
    return found;
}

int runWindow(const Options& options, const NativeEntries& entries) {
    std::string why;
    auto run = reinterpret_cast<WindowRun>(moduleSymbol("window", kWindowRun, why));
    if (!run) {
        std::cerr << "zarva: cannot open a window: " << why << "\n";
        return 1;
    }
    return run(&options, &entries);
}

std::unique_ptr<eng::HttpBackend> lazyNetwork() {
    return std::make_unique<LazyHttp>();
}

}  // namespace host
