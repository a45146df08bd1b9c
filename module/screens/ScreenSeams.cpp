// The menus' seams. Scenes not built yet stand in as an empty layer under the class name they will have.
#include "screens/ScreenSeams.h"

#include "engine/engine.h"
#include "engine/layer.h"
#include "game/GameSceneLayer.h"
#include "screens/TitleSceneLayer.h"

namespace {

// An empty layer named like the screen that will take its place, so flows and dumps read the same.
// The back key leads back to the title, so a player who wanders in is not stuck on a black screen.
class PendingLayer : public eng::Layer {
  public:
    explicit PendingLayer(const char* name) : name_(name) {}
    const char* className() const override { return name_; }
    void onEnter() override {
        eng::Layer::onEnter();
        setBackKeyEnabled(true);
    }
    void onExit() override {
        setBackKeyEnabled(false);
        eng::Layer::onExit();
    }
    void onBackKey() override {
        setBackKeyEnabled(false);
        TitleSceneLayer::fadeTo(TitleSceneLayer::scene(), 2.0f);
    }

  private:
    const char* name_;
};

eng::Ptr<eng::Scene> pendingScene(const char* name) {
    eng::logf("%s is not part of this build yet", name);
    auto scene = eng::Scene::create();
    scene->addChild(eng::make<PendingLayer>(name));
    return scene;
}

}  // namespace

namespace seams {

eng::Ptr<eng::Scene> gameScene() {
    return GameSceneLayer::scene();
}
eng::Ptr<eng::Scene> freeScene() {
    return pendingScene("FreeSceneLayer");
}
void openCollection(eng::Node*) {}
float collectionPoint() {
    return 0;
}
void addHouseAd(eng::Node*) {}

std::string makerUrl(const std::string& path) {
    return eng::settings().getString("MAKER_SERVER", "https://zarva-dungeon.example") + path;
}

}  // namespace seams
