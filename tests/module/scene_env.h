// Test environment for screens and buttons: the state environment plus pictures, frames, touches and a
// record of the commands sent to the host.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/layer.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "engine/touch.h"
#include "module/state/state_env.h"

class SceneTest : public StateTest {
  protected:
    // The engine is new after a restart: hook and pictures are set up again.
    void restart() override {
        StateTest::restart();
        eng::device().setMessageBoxHook([this](const std::string& title, const std::string& msg) {
            commands.push_back(title + "|" + msg);
        });
        for (const std::string& name : pictures_) makePicture(name);
    }

    // A plain 40 × 20-point picture, known both as a sheet frame and as an image file.
    void addPicture(const std::string& name) {
        pictures_.push_back(name);
        makePicture(name);
    }
    void addPictures(std::initializer_list<const char*> names) {
        for (const char* n : names) addPicture(n);
    }

    static void makePicture(const std::string& name, int w = 40, int h = 20) {
        float scale = eng::engine().director().contentScaleFactor();
        int pw = int(w * scale), ph = int(h * scale);
        eng::Image img;
        img.width = pw;
        img.height = ph;
        img.rgba.assign(size_t(pw) * ph * 4, 255);
        auto tex = eng::make<eng::Texture>(img, name);
        eng::engine().textures().add(name, tex);
        auto frame = eng::make<eng::SpriteFrame>();
        frame->texture = tex;
        frame->rect = {{0, 0}, {float(pw), float(ph)}};
        frame->originalSize = frame->rect.size;
        frame->name = name;
        eng::engine().frames().add(name, frame);
    }
    static eng::Director& director() { return eng::engine().director(); }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) director().step();
    }
    static void seconds(float s) { frames(int(s * 60 + 0.5f)); }

    // Taps the centre of `node` (began and ended at the same place).
    static void tap(const eng::Node* node) {
        eng::Size s = node->contentSize();
        tapAt(node->convertToWorldSpace({s.width / 2, s.height / 2}));
    }
    static void tapAt(eng::Vec2 p) {
        eng::engine().touches().began(1, p);
        eng::engine().touches().ended(1, p);
    }

    // The first node below `root` (depth first) for which `match` holds.
    template <class T>
    static T* find(
        eng::Node* root, const std::function<bool(T*)>& match = [](T*) { return true; }) {
        if (!root) return nullptr;
        if (auto* t = dynamic_cast<T*>(root); t && match(t)) return t;
        for (const auto& c : root->children())
            if (T* hit = find<T>(c.get(), match)) return hit;
        return nullptr;
    }
    static eng::Node* running() { return director().runningScene(); }
    // Class name of the running scene's top layer.
    static std::string screen() {
        eng::Scene* s = director().runningScene();
        return s && !s->children().empty() ? s->children().front()->className() : "";
    }

    std::vector<std::string> commands;  // "title|message" of every message box

  private:
    std::vector<std::string> pictures_;
};
