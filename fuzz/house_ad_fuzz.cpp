// Fuzz target: the house ad's handling of the maker's server's answers. The input, cut at a line "====",
// is the body of the settings answer and then of the picture answer; the ad runs until it shows or gives up.
#include <cstdint>
#include <algorithm>
#include <memory>
#include <string>

#include "engine/director.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/http.h"
#include "engine/scene.h"
#include "fuzz_files.h"
#include "platform/MakerServer.h"
#include "platform/MyInterLayer.h"
#include "state/GameManager.h"

namespace {

// Answers each request at once with the next body (the last one again when they run out).
class CannedHttp : public eng::HttpBackend {
  public:
    explicit CannedHttp(std::vector<std::string> bodies) : bodies_(std::move(bodies)) {}  // at least one
    void start(const eng::HttpRequest& req, std::function<void(eng::HttpResponse)> done) override {
        eng::HttpResponse r;
        std::string body = bodies_[std::min(next_++, bodies_.size() - 1)];
        if (body.size() <= req.maxBodyBytes) {
            r = {true, 200, std::move(body), ""};
        } else {
            r.error = "the answer is longer than asked for";  // as the real client stops
        }
        done(std::move(r));
    }

  private:
    std::vector<std::string> bodies_;
    size_t next_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    GameManager::resetForTests();
    eng::resetEngine();
    eng::device().setQuiet(true);
    eng::device().setLanguage("en");
    eng::files().setWritableDir(fuzz::scratch());
    eng::engine().http().setBackend(std::make_unique<CannedHttp>(fuzz::splitParts(data, size)));
    MakerServer::setOverride("http://maker.example");
    eng::Director& director = eng::engine().director();
    auto scene = eng::Scene::create();
    director.runScene(scene);
    director.step();
    scene->addChild(MyInterLayer::create());
    // Past the seven-second give-up: by then the ad has shown or left.
    for (int i = 0; i < 8 * 60; ++i) director.step();
    MakerServer::setOverride("");
    GameManager::resetForTests();
    eng::resetEngine();
    return 0;
}
