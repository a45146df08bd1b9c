// Engine set-up from the command line.
#include "host/launch.h"

#include <filesystem>

#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/http.h"
#include "platform/MakerServer.h"

namespace host {

namespace {

// The resource root of an installed game, found from the executable's own place so that a moved or
// unpacked tree still works; empty when this executable is not in an installed tree.
std::string installedContent() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return "";
    const std::filesystem::path root = (exe.parent_path() / ZARVA_INSTALLED_CONTENT).lexically_normal();
    return std::filesystem::is_directory(root / "map-2x", ec) ? root.string() : "";
}

}  // namespace

std::vector<std::string> resourceRoots(const Options& o) {
    std::vector<std::string> roots;
    if (!o.resources.empty()) roots.push_back(o.resources);
    // An installed game uses its own tree only, never the build or source tree it was made from.
    if (std::string installed = installedContent(); !installed.empty()) {
        roots.push_back(installed);
        return roots;
    }
    for (const char* r : {ZARVA_BUILD_CONTENT, ZARVA_SOURCE_CONTENT}) {
        std::error_code ec;
        if (std::filesystem::is_directory(r, ec)) roots.push_back(r);
    }
    return roots;
}

void configureEngine(const Options& o, bool headless) {
    eng::Engine& e = eng::engine();
    // A zip archive is read in place (one line when it is not one); anything else is no root at all.
    if (!o.resources.empty() && !std::filesystem::is_directory(o.resources) &&
        !std::filesystem::is_regular_file(o.resources)) {
        e.device.log("resources: " + o.resources +
                     " is not a folder or a zip archive; using the shipped content");
    }
    e.files.setRoots(resourceRoots(o));
    if (!o.dataDir.empty()) e.files.setWritableDir(o.dataDir);
    e.device.setLanguage(!o.lang.empty() ? o.lang : headless ? "en" : eng::Device::languageFromLocale());
    if (o.seed) e.device.seed(*o.seed);
    if (o.clock)
        e.device.fixClock(*o.clock);
    else if (headless)
        e.device.fixClock(kHeadlessClock);
    e.audio().setMuted(o.mute);
    MakerServer::setOverride(o.makerServer);
}

bool networkOn(const Options& o, bool headless) {
    return (!headless && o.record.empty()) || !o.makerServer.empty();
}

void awaitAnswers(const Options& o, bool headless) {
    constexpr int kLongestWaitMs = 60000;
    if ((headless || !o.record.empty()) && !o.makerServer.empty() &&
        !eng::engine().http().waitForAnswers(kLongestWaitMs))
        eng::device().log("an HTTP request is still unanswered after 60 s; going on");
}

}  // namespace host
