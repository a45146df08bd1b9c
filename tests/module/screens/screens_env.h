// Test world for the panels over the title and the game: the scene environment with every picture they
// draw, a running stand-in screen to open them over, and a game scene that is registered but not built.
#pragma once

#include "enemies/Enemy.h"
#include "engine/label.h"
#include "game/GameSceneLayer.h"
#include "module/scene_env.h"
#include "objects/SDObject.h"
#include "ui/SpriteBtn.h"

class PanelTest : public SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        addPictures({"closeBtn.png", "button4.png", "backBtn2.png", "pageBtn.png", "logo_mini.png",
                     "sword_g.png", "sword_r.png", "mapItem.png", "hachi.png", "kippu_db.png", "kippu_o.png",
                     "kippu_g.png", "kippu_h.png", "boots.png", "shavel.png", "drop_col.png", "crystal.png"});
        eng::device().setLanguage("en");
        showScreen();
    }
    // A running scene holding one plain layer to open panels over (again after a restart).
    void showScreen() {
        auto scene = eng::Scene::create();
        auto screen = eng::Layer::create();
        screen_ = screen.get();
        scene->addChild(screen);
        director().runScene(scene);
        frames(1);
    }
    void TearDown() override {
        game_ = nullptr;
        SceneTest::TearDown();
    }

    // A game scene as the panels see it: registered in the progress state, with its map view, minimap and
    // map, but never entered (no map file is loaded).
    GameSceneLayer* fakeGame() {
        game_ = eng::make<GameSceneLayer>();
        gm()->gameScene = game_.get();
        game_->mapLayer = keep(eng::Layer::create());
        game_->miniMapLayer = nullptr;
        map_ = eng::TileMap::create(eng::TmxMap{});
        game_->tileMap = map_.get();
        mapChild_ = eng::Node::create();
        map_->addChild(mapChild_);
        return game_.get();
    }
    eng::Node* mapChild() const { return mapChild_.get(); }

    // Visible label texts below `root`, in tree order.
    static std::vector<std::string> texts(eng::Node* root) {
        std::vector<std::string> out;
        collect(root, out);
        return out;
    }
    template <class T>
    static T* byText(eng::Node* root, const std::string& text) {
        return find<T>(root, [&](T* l) { return l->string() == text; });
    }
    template <class T>
    T* keep(eng::Ptr<T> node) {
        kept_.push_back(node);
        return node.get();
    }

    eng::Layer* screen_ = nullptr;

  private:
    static void collect(eng::Node* n, std::vector<std::string>& out) {
        if (!n->isVisible()) return;
        if (auto* l = dynamic_cast<eng::Label*>(n)) out.push_back(l->string());
        for (const auto& c : n->children()) collect(c.get(), out);
    }
    eng::Ptr<GameSceneLayer> game_;
    eng::Ptr<eng::TileMap> map_;
    eng::Ptr<eng::Node> mapChild_;
    std::vector<eng::Ptr<eng::Node>> kept_;
};
